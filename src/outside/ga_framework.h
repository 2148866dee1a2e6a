#pragma once

#include "src/outside/stats_protocol.h"

namespace zelvo {

// The analytics tool over the web-analytics service.
class GAFrameWork : public StatsProtocol {
 public:
  // The shared tool, made on the first call; making it starts the service.
  static GAFrameWork& frameworkInit();

  GAFrameWork();

  void sendEventWithCategory(const std::string& category, const std::string& action,
                             const std::string& label) override;
  void sendEventWithCategory(const std::string& category, const std::string& action,
                             const std::string& label, const nlohmann::json& value) override;
  void sendSocialEventWithNetworkType(std::int32_t networkType, const std::string& action,
                                      const std::string& target) override;
  void reportError(const std::string& description) override;
  void reportFatal() override;
};

}  // namespace zelvo
