#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "src/outside/stats_protocol.h"

namespace zelvo {

// Hands every analytics call to each enabled tool, in the order of their bits: 1 web
// analytics, 2 usage analytics, 4 crash reporting. A tool is started the first time its bit is
// enabled and stays started.
class AnalyticsProxy {
 public:
  static AnalyticsProxy& defaultProxy();

  // The full tool table, nothing enabled.
  AnalyticsProxy();
  explicit AnalyticsProxy(std::int32_t flags);

  std::int32_t flags() const { return flags_; }
  // Enables the tools of the set bits and starts those not started yet. Tools left out by a
  // later value stay started but hear nothing more.
  void setFlags(std::int32_t flags);
  // Tool bit to the class name of its adapter.
  const std::map<std::int32_t, std::string>& toolMap() const { return toolMap_; }

  // The shared tool of a bit, started on first use; nullptr for a bit without one.
  StatsProtocol* analyticsTool(std::int32_t bit);

  void sendEventWithCategory(const std::string& category, const std::string& action,
                             const std::string& label);
  void sendEventWithCategory(const std::string& category, const std::string& action,
                             const std::string& label, const nlohmann::json& value);
  void sendSocialEventWithNetworkType(std::int32_t networkType, const std::string& action,
                                      const std::string& target);
  void reportError(const std::string& description);
  void reportFatal();

 private:
  // Runs the action on each bit of the set that has a table slot, lowest first.
  void walk(std::int32_t bits, const std::function<void(std::int32_t bit)>& action) const;
  void forward(const std::function<void(StatsProtocol&)>& call);

  std::int32_t flags_ = 0;
  std::map<std::int32_t, std::string> toolMap_;
};

}  // namespace zelvo
