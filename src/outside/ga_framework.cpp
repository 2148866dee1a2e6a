/*
 * Turns app events into web-analytics records and sends them. Each public call builds a record
 * with WebAnalyticsRecords and passes it to one helper, which asks the shared client for its
 * default tracker. The constructor sets up that same client and registers the tracking id, so
 * frameworkInit() belongs before the first event.
 */
#include "src/outside/ga_framework.h"

#include "platform/foundation/json_values.h"
#include "platform/foundation/shared_instance.h"
#include "platform/services/web_analytics.h"
#include "src/outside/service_key.h"

namespace zelvo {

using platform::WebAnalytics;
using platform::WebAnalyticsRecords;

namespace {
// The tracker is looked up again for each record. While the client has none, the record is dropped
// without an error or a retry.
void sendThroughDefaultTracker(const nlohmann::json& record) {
  if (auto tracker = WebAnalytics::sharedInstance().defaultTracker()) tracker->send(record);
}
}  // namespace

GAFrameWork& GAFrameWork::frameworkInit() {
  static platform::SharedInstance<GAFrameWork> shared;
  return shared.get();
}

GAFrameWork::GAFrameWork() {
  auto& client = WebAnalytics::sharedInstance();
  client.setTrackUncaughtExceptions(true);
  client.setDispatchInterval(300);
  client.trackerWithTrackingId(serviceKey("google_tracking_id"));
}

// The value goes in as the text "0"; the four-argument overload turns it into an integer.
void GAFrameWork::sendEventWithCategory(const std::string& category, const std::string& action,
                                        const std::string& label) {
  sendEventWithCategory(category, action, label, "0");
}

void GAFrameWork::sendEventWithCategory(const std::string& category, const std::string& action,
                                        const std::string& label, const nlohmann::json& value) {
  // The record takes an integer, so a value of another JSON type is reduced by intValue first.
  sendThroughDefaultTracker(
      WebAnalyticsRecords::event(category, action, label, platform::intValue(value)));
}

void GAFrameWork::sendSocialEventWithNetworkType(std::int32_t networkType,
                                                 const std::string& action,
                                                 const std::string& target) {
  // The network type travels as decimal text: 3 is sent as "3".
  sendThroughDefaultTracker(
      WebAnalyticsRecords::social(std::to_string(networkType), action, target));
}

void GAFrameWork::reportError(const std::string& description) {
  sendThroughDefaultTracker(WebAnalyticsRecords::exception(description, false));
}

void GAFrameWork::reportFatal() {
  sendThroughDefaultTracker(WebAnalyticsRecords::exception("", false));
}

}  // namespace zelvo
