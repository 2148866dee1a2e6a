/*
 * Passes usage events to an outbox, gated by a start that must come first. The shared instance
 * holds that started state, so one start serves every caller.
 */
#include "platform/services/usage_analytics.h"

#include "platform/foundation/shared_instance.h"
#include "platform/services/outbox.h"

namespace zelvo::platform {

namespace {
constexpr const char* kUsageAnalyticsOutbox = "usage_analytics";
}

UsageAnalytics& UsageAnalytics::sharedInstance() {
  static SharedInstance<UsageAnalytics> shared;
  return shared.get();
}

void UsageAnalytics::startWithAppkey(const std::string& appKey, int reportPolicy,
                                     const std::string& channelId) {
  // The first call wins: a later one with another key or channel neither replaces the key nor logs
  // a second start.
  if (started_) return;
  started_ = true;
  appKey_ = appKey;
  Outbox::append(kUsageAnalyticsOutbox,
                 {{"type", "start"}, {"report_policy", reportPolicy}, {"channel_id", channelId}});
}

void UsageAnalytics::event(const std::string& eventId, const nlohmann::json& attributes) {
  if (!started_) return;
  Outbox::append(kUsageAnalyticsOutbox, {{"type", "event"}, {"id", eventId}, {"attributes", attributes}});
}

}  // namespace zelvo::platform
