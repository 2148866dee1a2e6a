#pragma once

#include "platform/foundation/url_protocol.h"

namespace zelvo {

// What the exercise screen registers while it works offline: it claims every web request and
// fails it at once, so nothing reaches the network and no load waits for an answer.
class OfflineURLProtocol : public platform::NSURLProtocol {
 public:
  bool canInitWithRequest(const platform::HttpRequest& request) const override;
  void startLoading(const platform::HttpRequest& request, platform::HttpClient::Completion completion) override;
};

}  // namespace zelvo
