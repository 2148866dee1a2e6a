#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/error.h"
#include "platform/foundation/http_client.h"
#include "platform/foundation/url_response.h"

namespace zelvo::platform {

class NSURLProtocol;

// What one loading of a protocol tells, in this order: a response, data, then the end or a
// failure.
class NSURLProtocolClient {
 public:
  virtual ~NSURLProtocolClient() = default;
  virtual void URLProtocolDidReceiveResponse(NSURLProtocol& protocol, const NSURLResponse& response,
                                             NSURLCacheStoragePolicy policy) {}
  virtual void URLProtocolDidLoadData(NSURLProtocol& protocol, const std::string& data) {}
  virtual void URLProtocolDidFinishLoading(NSURLProtocol& protocol) {}
  virtual void URLProtocolDidFailWithError(NSURLProtocol& protocol, const NSError& error) {}
};

// Something that serves requests in place of the network. Registered, it answers for its class:
// the HTTP client asks it about every request before sending and hands it those it claims. Made
// for one request with a client, it is one loading of that request.
class NSURLProtocol {
 public:
  NSURLProtocol() = default;
  // The client is held weakly: a loading whose client has gone tells nobody.
  NSURLProtocol(HttpRequest request, std::weak_ptr<NSURLProtocolClient> client);
  virtual ~NSURLProtocol() = default;

  virtual bool canInitWithRequest(const HttpRequest& request) const = 0;
  virtual HttpRequest canonicalRequestForRequest(const HttpRequest& request) const { return request; }
  // Serves a claimed request for the HTTP client; the completion may run at once, the client
  // delivers it on a later turn of the loop as it does every reply. By default the request is
  // not supported.
  virtual void startLoading(const HttpRequest& request, HttpClient::Completion completion);

  // The loading this object was made for.
  virtual void startLoading() {}
  virtual void stopLoading() {}
  const HttpRequest& request() const { return request_; }
  std::shared_ptr<NSURLProtocolClient> client() const { return client_.lock(); }

  // A note a protocol keeps on a request, never sent: how it tells its own requests apart.
  static std::optional<std::string> propertyForKey(const std::string& key, const HttpRequest& request);
  static void setPropertyForKey(const std::string& value, const std::string& key, HttpRequest& request);

  // A protocol registered later is asked first; registering one twice asks it once.
  static void registerClass(const std::shared_ptr<NSURLProtocol>& protocol);
  static void unregisterClass(const std::shared_ptr<NSURLProtocol>& protocol);
  // The first registered protocol that claims the request; nullptr when none does.
  static std::shared_ptr<NSURLProtocol> claim(const HttpRequest& request);
  static std::vector<std::shared_ptr<NSURLProtocol>> registeredClasses();

 private:
  HttpRequest request_;
  std::weak_ptr<NSURLProtocolClient> client_;
};

}  // namespace zelvo::platform
