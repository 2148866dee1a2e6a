#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace zelvo::platform {

// Stand-in of the usage-analytics client. Once started, each event goes to the
// "usage_analytics" outbox as it is sent; events before the start are dropped, as the service
// has nowhere to send them.
class UsageAnalytics {
 public:
  static UsageAnalytics& sharedInstance();

  // Starts the service once; a later call changes nothing. The app key is kept, never written
  // out.
  void startWithAppkey(const std::string& appKey, int reportPolicy, const std::string& channelId);
  bool started() const { return started_; }
  const std::string& appKey() const { return appKey_; }

  // The client's own crash reporting, on unless switched off.
  bool crashReportEnabled() const { return crashReportEnabled_; }
  void setCrashReportEnabled(bool on) { crashReportEnabled_ = on; }

  // An event with its id and a dictionary of attributes.
  void event(const std::string& eventId, const nlohmann::json& attributes);

 private:
  bool started_ = false;
  std::string appKey_;
  bool crashReportEnabled_ = true;
};

}  // namespace zelvo::platform
