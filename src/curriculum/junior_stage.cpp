/*
 * Answers every curriculum question from one version, loaded when the stage is constructed and not
 * changed afterwards.
 */
#include "src/curriculum/junior_stage.h"

#include "platform/foundation/shared_instance.h"

namespace zelvo {

JuniorStage& JuniorStage::defaultStage() {
  static platform::SharedInstance<JuniorStage> shared;
  return shared.get();
}

JuniorStage::JuniorStage() : junior_(loadCurriculumVersion("junior")) {}

std::shared_ptr<const CurriculumTable> JuniorStage::getCoursesAndSubjects() {
  return junior_.table;
}

std::optional<std::vector<std::int64_t>> JuniorStage::getAllCourses() { return junior_.courses; }

std::shared_ptr<const nlohmann::json> JuniorStage::getSubjectsByCourses(std::int64_t course) {
  return junior_.groupsOf(course);
}

std::shared_ptr<TreeItem> JuniorStage::generateTreeForCourse(std::int64_t course) {
  // The temporary pointer from groupsOf lives until the call returns, so the raw pointer is valid
  // throughout; an unknown subject passes null.
  return buildCourseTree(junior_.groupsOf(course).get());
}

}  // namespace zelvo
