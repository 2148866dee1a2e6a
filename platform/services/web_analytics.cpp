/*
 * Builds analytics records as JSON objects and appends them to one named outbox. Callers pass a
 * record from WebAnalyticsRecords to a tracker's send, while WebAnalytics makes the trackers and
 * writes a start line for each. The two settings are read into that start line, so they must be
 * set before the tracker is made.
 */
#include "platform/services/web_analytics.h"

#include "platform/foundation/shared_instance.h"
#include "platform/services/outbox.h"

namespace zelvo::platform {

namespace {
constexpr const char* kWebAnalyticsOutbox = "web_analytics";
}

nlohmann::json WebAnalyticsRecords::event(const std::string& category, const std::string& action,
                                          const std::string& label, std::int64_t value) {
  // Each inner pair begins with a string, so nlohmann builds an object here and not an array of
  // arrays.
  return {{"type", "event"},
          {"category", category},
          {"action", action},
          {"label", label},
          {"value", value}};
}

nlohmann::json WebAnalyticsRecords::social(const std::string& network, const std::string& action,
                                           const std::string& target) {
  return {{"type", "social"}, {"network", network}, {"action", action}, {"target", target}};
}

nlohmann::json WebAnalyticsRecords::exception(const std::string& description, bool fatal) {
  return {{"type", "exception"}, {"description", description}, {"fatal", fatal}};
}

void WebAnalyticsTracker::send(const nlohmann::json& record) { Outbox::append(kWebAnalyticsOutbox, record); }

WebAnalytics& WebAnalytics::sharedInstance() {
  static SharedInstance<WebAnalytics> shared;
  return shared.get();
}

std::shared_ptr<WebAnalyticsTracker> WebAnalytics::trackerWithTrackingId(
    const std::string& trackingId) {
  auto tracker = std::make_shared<WebAnalyticsTracker>(trackingId);
  Outbox::append(kWebAnalyticsOutbox, {{"type", "start"},
                           {"dispatch_interval", dispatchInterval_},
                           {"track_uncaught_exceptions", trackUncaughtExceptions_}});
  // Later trackers leave the default alone, and this pointer keeps the first one alive after its
  // caller lets go.
  if (!defaultTracker_) defaultTracker_ = tracker;
  return tracker;
}

}  // namespace zelvo::platform
