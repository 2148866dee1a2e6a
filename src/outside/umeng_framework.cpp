/*
 * Passes usage events to the analytics client, with the category as the event name and the
 * remaining arguments as attributes. The first call of frameworkInit builds the shared object, and
 * its constructor starts the client, so events should be sent through that object.
 */
#include "src/outside/umeng_framework.h"

#include "platform/foundation/shared_instance.h"
#include "platform/services/usage_analytics.h"
#include "src/outside/service_key.h"

namespace zelvo {

using platform::UsageAnalytics;

// The function-local static is set up on the first call, so the service is not started at program
// load.
UMengFrameWork& UMengFrameWork::frameworkInit() {
  static platform::SharedInstance<UMengFrameWork> shared;
  return shared.get();
}

UMengFrameWork::UMengFrameWork() {
  auto& client = UsageAnalytics::sharedInstance();
  client.startWithAppkey(serviceKey("usage_analytics_app_key"), 1, "");
  client.setCrashReportEnabled(false);
}

void UMengFrameWork::sendEventWithCategory(const std::string& category, const std::string& action,
                                           const std::string& label) {
  UsageAnalytics::sharedInstance().event(category, {{"action", action}, {"label", label}});
}

void UMengFrameWork::sendEventWithCategory(const std::string& category, const std::string& action,
                                           const std::string& label, const nlohmann::json& value) {
  // The value travels as one more attribute beside action and label, under its own key.
  nlohmann::json attributes{{"action", action}, {"label", label}};
  // An absent value adds no attribute rather than a null one.
  if (!value.is_null()) attributes["__ct__"] = value;
  UsageAnalytics::sharedInstance().event(category, attributes);
}

void UMengFrameWork::sendSocialEventWithNetworkType(std::int32_t networkType,
                                                    const std::string& action,
                                                    const std::string& target) {
  // The cast keeps ordinary channel numbers as they are, but a negative one would wrap: -1 is sent
  // as 4294967295.
  UsageAnalytics::sharedInstance().event("social",
                                         {{"network", static_cast<std::uint32_t>(networkType)},
                                          {"action", action},
                                          {"target", target}});
}

// Errors go to the web-analytics tool; this service is not told of them.
void UMengFrameWork::reportError(const std::string& description) {}

void UMengFrameWork::reportFatal() {}

}  // namespace zelvo
