/*
 * Appends each report to the delegate's vectors, and for navigations and messages then calls the
 * test's function if one is set.
 */
#include "tests/platform/web/recording_delegate.h"

#include <algorithm>

namespace zelvo::testkit {

int RecordingDelegate::count(const std::string& event) const {
  return static_cast<int>(std::count(events.begin(), events.end(), event));
}

bool RecordingDelegate::pageHostShouldStartNavigation(platform::PageHost&,
                                                      const platform::WebNavigation& navigation) {
  // Recorded before the decision, so refused navigations are listed too.
  offered.push_back(navigation);
  // With no function set, every navigation is allowed.
  return decide ? decide(navigation) : true;
}

void RecordingDelegate::pageHostDidFailLoad(platform::PageHost&,
                                            const platform::WebLoadError& error) {
  events.push_back("fail");
  failures.push_back(error);
}

void RecordingDelegate::pageHostDidReceiveMessage(platform::PageHost&, const nlohmann::json& data,
                                                  platform::BridgeReply reply) {
  // Stored first, so the handler already finds the message in the vector.
  messages.push_back({data, reply});
  if (onMessage) onMessage(data, reply);
}

}  // namespace zelvo::testkit
