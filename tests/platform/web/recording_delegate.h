/*
 * Keeps what a page host reports in public vectors, in order of arrival, so a test can wait for a
 * size or count and then read the values. It clears nothing between loads: counts run over the
 * delegate's whole life unless a test empties a vector itself.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/web/page_host.h"

namespace zelvo::testkit {

// Records what a page host reports; a test may decide navigations and answer messages.
struct RecordingDelegate : platform::PageHostDelegate {
  struct Message {
    nlohmann::json data;
    // Kept with the data so that a test can still answer after the callback has returned.
    platform::BridgeReply reply;
  };

  // Left empty, it allows every navigation.
  std::function<bool(const platform::WebNavigation&)> decide;
  // Left empty, messages are recorded and get no answer.
  std::function<void(const nlohmann::json&, platform::BridgeReply)> onMessage;

  std::vector<platform::WebNavigation> offered;
  std::vector<std::string> events;  // "start", "finish", "fail" in order
  // One entry for each "fail" in events, in the same order.
  std::vector<platform::WebLoadError> failures;
  std::vector<Message> messages;
  std::vector<double> pulls;  // past the bottom
  std::vector<double> topPulls;

  int count(const std::string& event) const;

  bool pageHostShouldStartNavigation(platform::PageHost&,
                                     const platform::WebNavigation& navigation) override;
  void pageHostDidStartLoad(platform::PageHost&) override { events.push_back("start"); }
  void pageHostDidFinishLoad(platform::PageHost&) override { events.push_back("finish"); }
  void pageHostDidFailLoad(platform::PageHost&, const platform::WebLoadError& error) override;
  void pageHostDidReceiveMessage(platform::PageHost&, const nlohmann::json& data,
                                 platform::BridgeReply reply) override;
  void pageHostDidPullPastBottom(platform::PageHost&, double distance) override {
    pulls.push_back(distance);
  }
  void pageHostDidPullPastTop(platform::PageHost&, double distance) override {
    topPulls.push_back(distance);
  }
};

}  // namespace zelvo::testkit
