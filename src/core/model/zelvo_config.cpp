/*
 * Answers the configuration questions whose result needs more than a one-line stub. The share text
 * depends on the stored stage and the keys on the current deployment settings, both read anew on
 * each call; the rest are fixed values.
 */
#include "src/core/model/zelvo_config.h"

#include "platform/foundation/deployment_settings.h"
#include "src/core/model/stage_number.h"
#include "src/core/model/zelvo_user_defaults.h"

namespace zelvo {

std::optional<std::string> ZelvoConfig::getAppShareComment() {
  // A stage never chosen reads as 2, which is not StageJunior, so it gets the senior wording.
  const char* stage = ZelvoUserDefaults::getStage() == StageJunior ? "初中" : "高中";
  return std::string("我正在使用#泽沃") + stage +
         "#, 最迅速的抓分方法, 最有效的泽沃技巧. |点击我开始传送|";
}

std::optional<std::string> ZelvoConfig::getStandBackgroundWithType(std::int32_t type) {
  switch (type) {
    case 0:
    case 1:
      return "zelvo_icon.png";
    case 2:
      return "icon.png";
    default:
      return std::nullopt;
  }
}

std::vector<std::string> ZelvoConfig::getSplashImagesNames() {
  return {"guide_1.png", "guide_2.png", "guide_3.png"};
}

std::optional<std::string> ZelvoConfig::getAppName() { return "泽沃高中"; }

ConfigKeys ZelvoConfig::getKeys() { return platform::DeploymentSettings::current().serviceKeys(); }

}  // namespace zelvo
