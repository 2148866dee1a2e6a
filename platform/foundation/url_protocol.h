#pragma once

#include <memory>
#include <vector>

#include "platform/foundation/http_client.h"

namespace zelvo::platform {

// Something that serves requests in place of the network: while registered, the HTTP client
// asks it about every request before sending and hands it those it claims.
class NSURLProtocol {
 public:
  virtual ~NSURLProtocol() = default;

  virtual bool canInitWithRequest(const HttpRequest& request) const = 0;
  virtual HttpRequest canonicalRequestForRequest(const HttpRequest& request) const { return request; }
  // Serves the claimed request; the completion may run at once, the client delivers it on a
  // later turn of the loop as it does every reply.
  virtual void startLoading(const HttpRequest& request, HttpClient::Completion completion) = 0;
  virtual void stopLoading() {}

  // A protocol registered later is asked first; registering one twice asks it once.
  static void registerClass(const std::shared_ptr<NSURLProtocol>& protocol);
  static void unregisterClass(const std::shared_ptr<NSURLProtocol>& protocol);
  // The first registered protocol that claims the request; nullptr when none does.
  static std::shared_ptr<NSURLProtocol> claim(const HttpRequest& request);
  static std::vector<std::shared_ptr<NSURLProtocol>> registeredClasses();
};

}  // namespace zelvo::platform
