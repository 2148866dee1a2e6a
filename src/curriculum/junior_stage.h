#pragma once

#include "src/curriculum/curriculum_tables.h"
#include "src/curriculum/i_stage.h"

namespace zelvo {

// The built-in junior-school curriculum: one table for every subject category.
class JuniorStage : public IStage {
 public:
  static JuniorStage& defaultStage();

  JuniorStage();

  std::shared_ptr<const CurriculumTable> getCoursesAndSubjects() override;
  std::optional<std::vector<std::int64_t>> getAllCourses() override;
  std::shared_ptr<const nlohmann::json> getSubjectsByCourses(std::int64_t course) override;
  std::shared_ptr<TreeItem> generateTreeForCourse(std::int64_t course) override;

 private:
  CurriculumVersion junior_;
};

}  // namespace zelvo
