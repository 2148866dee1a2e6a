#pragma once

#include <cstdint>
#include <optional>

#include "src/curriculum/curriculum_tables.h"
#include "src/curriculum/i_stage.h"

namespace zelvo {

// The built-in senior-school curriculum in three versions, chosen at every query by the stored
// subject category: 0 arts, 1 science, 2 undivided. Any other category has no table.
class SeniorStage : public IStage {
 public:
  static SeniorStage& defaultStage();

  SeniorStage();

  std::shared_ptr<const CurriculumTable> getCoursesAndSubjects() override;
  std::optional<std::vector<std::int64_t>> getAllCourses() override;
  std::shared_ptr<const nlohmann::json> getSubjectsByCourses(std::int64_t course) override;
  std::shared_ptr<TreeItem> generateTreeForCourse(std::int64_t course) override;

  // The version of a subject category; nullptr outside 0 to 2.
  const CurriculumVersion* versionForCategory(std::int32_t category) const;

 private:
  const CurriculumVersion* currentVersion() const;

  CurriculumVersion undivided_;
  // Made from the undivided one when first asked for: a student reads one category at a time.
  mutable std::optional<CurriculumVersion> science_;
  mutable std::optional<CurriculumVersion> arts_;
};

}  // namespace zelvo
