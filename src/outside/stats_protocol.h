#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace zelvo {

// What an analytics tool takes. Each tool also offers `static T& frameworkInit()`, its shared
// instance, whose making starts the tool's outside service.
class StatsProtocol {
 public:
  virtual ~StatsProtocol() = default;

  virtual void sendEventWithCategory(const std::string& category, const std::string& action,
                                     const std::string& label) = 0;
  // The value is a text or a number that reads as an integer.
  virtual void sendEventWithCategory(const std::string& category, const std::string& action,
                                     const std::string& label, const nlohmann::json& value) = 0;
  // The network type is a channel number of the social gateway.
  virtual void sendSocialEventWithNetworkType(std::int32_t networkType, const std::string& action,
                                              const std::string& target) = 0;
  virtual void reportError(const std::string& description) = 0;
  virtual void reportFatal() = 0;
};

}  // namespace zelvo
