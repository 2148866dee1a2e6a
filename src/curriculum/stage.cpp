#include "src/curriculum/stage.h"

#include "platform/foundation/shared_instance.h"
#include "src/core/user_data_proxy.h"
#include "src/core/zelvo_user_defaults.h"

namespace zelvo {

namespace {
constexpr int kStageChangeKey = 1;
}

Stage& Stage::defaultStage() {
  static platform::SharedInstance<Stage> shared;
  return shared.get();
}

Stage::Stage() : currentZelvoStage_(ZelvoUserDefaults::getStage()) {}

void Stage::setCurrentZelvoStage(std::int32_t stage) {
  if (stage != currentZelvoStage_) {
    UserDataProxy::defaultProxy().announceChange(kStageChangeKey, stage, currentZelvoStage_);
  }
  currentZelvoStage_ = stage;
  ZelvoUserDefaults::setStage(stage);
}

std::optional<std::string> Stage::getCurrentStageString() const {
  return stageString(currentZelvoStage_);
}

std::optional<std::string> Stage::stageString(std::int32_t stage) {
  switch (stage) {
    case StageJunior:
      return "chuzhong";
    case StageSenior:
    case StageDefault:
      return "gaozhong";
    default:
      return std::nullopt;
  }
}

}  // namespace zelvo
