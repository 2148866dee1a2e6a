#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/foundation/url_connection.h"
#include "platform/foundation/url_protocol.h"

namespace zelvo {

class ZVWebViewProtocol;

// Hears of the page requests ZVWebViewProtocol serves, to show how far a page has loaded. Both
// are told to every delegate.
class WebViewProtocolDelegate {
 public:
  virtual ~WebViewProtocolDelegate() = default;
  virtual void webViewProtocolDidReceiveNewRequest(ZVWebViewProtocol& protocol, const platform::HttpRequest& request,
                                                   std::int64_t totalRequestCount) = 0;
  virtual void webViewProtocolDidFinishedForRequest(ZVWebViewProtocol& protocol, const platform::HttpRequest& request,
                                                    std::int64_t finishedCount, std::int64_t totalCount) = 0;
};

// A URL protocol for page loads: it takes every request but its own and the ad clicks, gives
// them the app's request headers, counts the requests taken and those answered for the
// delegates, and answers a file request whose file is missing from the web bundle. Nothing
// registers it.
class ZVWebViewProtocol : public platform::NSURLProtocol,
                          public platform::NSURLConnectionDataDelegate,
                          public std::enable_shared_from_this<ZVWebViewProtocol> {
 public:
  using NSURLProtocol::NSURLProtocol;
  using NSURLProtocol::startLoading;

  // The class side; both note the address among the requests taken.
  bool canInitWithRequest(const platform::HttpRequest& request) const override;
  platform::HttpRequest canonicalRequestForRequest(const platform::HttpRequest& request) const override;

  void startLoading() override;
  // Tells the delegates the request is over, then cancels the connection, so the client hears
  // nothing after.
  void stopLoading() override;

  // Held weakly: a delegate that has gone is skipped. Nothing removes the screens that add
  // themselves.
  static void addStaticDelegate(const std::weak_ptr<WebViewProtocolDelegate>& delegate);
  static void removeStaticDelegate(const std::shared_ptr<WebViewProtocolDelegate>& delegate);
  static void accessDelegates(const std::function<void(WebViewProtocolDelegate&)>& visit);
  // The counts start again from nothing.
  static void wipeOutCounter();

  const std::shared_ptr<platform::NSURLConnection>& connection() const { return connection_; }

  void connectionDidReceiveResponse(platform::NSURLConnection& connection,
                                    const platform::NSURLResponse& response) override;
  void connectionDidReceiveData(platform::NSURLConnection& connection, const std::string& data) override;
  void connectionDidFinishLoading(platform::NSURLConnection& connection) override;
  void connectionDidFailWithError(platform::NSURLConnection& connection, const platform::NSError& error) override;

 private:
  void noteFinished(const platform::NSURLConnection& connection);

  std::shared_ptr<platform::NSURLConnection> connection_;
};

}  // namespace zelvo
