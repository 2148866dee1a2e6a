/*
 * Answers curriculum queries for senior school from one of three versions of a single loaded
 * table. Each query reads the stored subject category again, so a changed category takes effect at
 * the next call with no reset. The two divided versions are derived from the undivided one and
 * kept, and a category without a version gives an empty result.
 */
#include "src/curriculum/senior_stage.h"

#include "platform/foundation/shared_instance.h"
#include "src/core/model/zelvo_user_defaults.h"

namespace zelvo {

namespace {
constexpr std::int64_t kMathematics = 1;
}

SeniorStage& SeniorStage::defaultStage() {
  static platform::SharedInstance<SeniorStage> shared;
  return shared.get();
}

SeniorStage::SeniorStage() : undivided_(loadCurriculumVersion("senior")) {}

// Science drops history, politics and geography; arts drops physics, chemistry and biology and
// has a mathematics of its own.
const CurriculumVersion* SeniorStage::versionForCategory(std::int32_t category) const {
  switch (category) {
    case 0:
      if (!arts_) {
        // The mathematics groups are swapped on the filtered copy, so undivided_ keeps its own for
        // categories 1 and 2.
        arts_ = undivided_.without({5, 6, 16})
                    .replacingGroups(kMathematics, loadCurriculumMember("senior_arts_shuxue"));
      }
      // Points into the member, which is not rebuilt once filled, so the pointer holds as long as
      // this object.
      return &*arts_;
    case 1:
      if (!science_) science_ = undivided_.without({13, 14, 15});
      return &*science_;
    case 2:
      return &undivided_;
    default:
      return nullptr;
  }
}

const CurriculumVersion* SeniorStage::currentVersion() const {
  return versionForCategory(ZelvoUserDefaults::getSubjectCategory());
}

std::shared_ptr<const CurriculumTable> SeniorStage::getCoursesAndSubjects() {
  const auto* version = currentVersion();
  return version ? version->table : nullptr;
}

std::optional<std::vector<std::int64_t>> SeniorStage::getAllCourses() {
  const auto* version = currentVersion();
  if (!version) {
    return std::nullopt;
  }
  return version->courses;
}

std::shared_ptr<const nlohmann::json> SeniorStage::getSubjectsByCourses(std::int64_t course) {
  const auto* version = currentVersion();
  return version ? version->groupsOf(course) : nullptr;
}

std::shared_ptr<TreeItem> SeniorStage::generateTreeForCourse(std::int64_t course) {
  // The temporary shared pointer lives until the call returns, which keeps the groups alive while
  // the tree is built.
  return buildCourseTree(getSubjectsByCourses(course).get());
}

}  // namespace zelvo
