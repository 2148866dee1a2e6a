#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace zelvo::platform {

// The records a web-analytics tracker sends.
struct WebAnalyticsRecords {
  static nlohmann::json event(const std::string& category, const std::string& action,
                              const std::string& label, std::int64_t value);
  static nlohmann::json social(const std::string& network, const std::string& action,
                               const std::string& target);
  static nlohmann::json exception(const std::string& description, bool fatal);
};

// One tracker of the web-analytics service. What it sends goes to the "web_analytics" outbox.
class WebAnalyticsTracker {
 public:
  explicit WebAnalyticsTracker(std::string trackingId) : trackingId_(std::move(trackingId)) {}

  const std::string& trackingId() const { return trackingId_; }
  void send(const nlohmann::json& record);

 private:
  std::string trackingId_;
};

// Stand-in of the web-analytics client. Records are written to the outbox as they are sent;
// the dispatch interval is kept as the service's setting.
class WebAnalytics {
 public:
  static WebAnalytics& sharedInstance();

  bool trackUncaughtExceptions() const { return trackUncaughtExceptions_; }
  void setTrackUncaughtExceptions(bool on) { trackUncaughtExceptions_ = on; }
  double dispatchInterval() const { return dispatchInterval_; }
  void setDispatchInterval(double seconds) { dispatchInterval_ = seconds; }

  // Starts a tracker: the service's start line goes to the outbox, and the first tracker made
  // becomes the default one. The tracking id is kept, never written out.
  std::shared_ptr<WebAnalyticsTracker> trackerWithTrackingId(const std::string& trackingId);
  std::shared_ptr<WebAnalyticsTracker> defaultTracker() const { return defaultTracker_; }

 private:
  bool trackUncaughtExceptions_ = false;
  double dispatchInterval_ = 120;
  std::shared_ptr<WebAnalyticsTracker> defaultTracker_;
};

}  // namespace zelvo::platform
