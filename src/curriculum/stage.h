#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "src/core/model/stage_number.h"
#include "src/curriculum/i_stage.h"

namespace zelvo {

// The current school stage, read once from the user defaults and the one place it changes. It
// answers the curriculum queries from the table object of the stage held at each call.
class Stage : public IStage {
 public:
  static Stage& defaultStage();

  Stage();

  std::int32_t currentZelvoStage() const { return currentZelvoStage_; }
  // Tells the listeners of key 1 while the old stage is still held, then stores and saves.
  void setCurrentZelvoStage(std::int32_t stage);

  // "chuzhong" for 0, "gaozhong" for 1 and 2, nothing for any other number.
  std::optional<std::string> getCurrentStageString() const;
  static std::optional<std::string> stageString(std::int32_t stage);

  // The junior table object for 0, the senior one for 1 and 2, nullptr for any other number.
  IStage* getCurrentStage() const;
  std::shared_ptr<const CurriculumTable> getCoursesAndSubjects() override;
  std::optional<std::vector<std::int64_t>> getAllCourses() override;
  std::shared_ptr<const nlohmann::json> getSubjectsByCourses(std::int64_t course) override;
  std::shared_ptr<TreeItem> generateTreeForCourse(std::int64_t course) override;

 private:
  std::int32_t currentZelvoStage_;
};

}  // namespace zelvo
