/*
 * Holds the current school stage and passes curriculum queries on to the junior or senior table
 * object. The stage is loaded from the user defaults at construction, and setCurrentZelvoStage
 * keeps the held and the stored value in step. For a stage number without a table object the
 * queries return null or nullopt.
 */
#include "src/curriculum/stage.h"

#include "platform/foundation/shared_instance.h"
#include "src/core/model/user_data_proxy.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/curriculum/junior_stage.h"
#include "src/curriculum/senior_stage.h"

namespace zelvo {

namespace {
constexpr int kStageChangeKey = 1;
}

Stage& Stage::defaultStage() {
  static platform::SharedInstance<Stage> shared;
  return shared.get();
}

// The defaults are not read again, so a value written there by another route does not change the
// stage held here.
Stage::Stage() : currentZelvoStage_(ZelvoUserDefaults::getStage()) {}

void Stage::setCurrentZelvoStage(std::int32_t stage) {
  if (stage != currentZelvoStage_) {
    // Must come before the assignment below, since the old value is passed from the field. Setting
    // the same stage again announces nothing but is still saved.
    UserDataProxy::defaultProxy().announceChange(kStageChangeKey, stage, currentZelvoStage_);
  }
  currentZelvoStage_ = stage;
  ZelvoUserDefaults::setStage(stage);
}

std::optional<std::string> Stage::getCurrentStageString() const {
  return stageString(currentZelvoStage_);
}

std::optional<std::string> Stage::stageString(std::int32_t stage) { return stageText(stage); }

IStage* Stage::getCurrentStage() const {
  switch (currentZelvoStage_) {
    case StageJunior:
      return &JuniorStage::defaultStage();
    case StageSenior:
    // The default stage shares the senior tables.
    case StageDefault:
      return &SeniorStage::defaultStage();
    default:
      return nullptr;
  }
}

std::shared_ptr<const CurriculumTable> Stage::getCoursesAndSubjects() {
  auto* stage = getCurrentStage();
  return stage ? stage->getCoursesAndSubjects() : nullptr;
}

std::optional<std::vector<std::int64_t>> Stage::getAllCourses() {
  auto* stage = getCurrentStage();
  return stage ? stage->getAllCourses() : std::nullopt;
}

std::shared_ptr<const nlohmann::json> Stage::getSubjectsByCourses(std::int64_t course) {
  auto* stage = getCurrentStage();
  return stage ? stage->getSubjectsByCourses(course) : nullptr;
}

std::shared_ptr<TreeItem> Stage::generateTreeForCourse(std::int64_t course) {
  auto* stage = getCurrentStage();
  return stage ? stage->generateTreeForCourse(course) : nullptr;
}

}  // namespace zelvo
