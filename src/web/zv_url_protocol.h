#pragma once

#include <memory>

#include "platform/foundation/url_connection.h"
#include "platform/foundation/url_protocol.h"

namespace zelvo {

// A URL protocol for file requests: while the developer setting "custom_host_for_exer" names a
// host, a web-bundle page comes from that host instead; otherwise the file answers as it is.
// Nothing registers it; whoever does must keep the pages of that host off the page bridge.
class ZVURLProtocol : public platform::NSURLProtocol,
                      public platform::NSURLConnectionDataDelegate,
                      public std::enable_shared_from_this<ZVURLProtocol> {
 public:
  using NSURLProtocol::NSURLProtocol;
  using NSURLProtocol::startLoading;

  bool canInitWithRequest(const platform::HttpRequest& request) const override;

  void startLoading() override;
  void stopLoading() override;

  const std::shared_ptr<platform::NSURLConnection>& connection() const { return connection_; }

  void connectionDidReceiveResponse(platform::NSURLConnection& connection,
                                    const platform::NSURLResponse& response) override;
  void connectionDidReceiveData(platform::NSURLConnection& connection, const std::string& data) override;
  void connectionDidFinishLoading(platform::NSURLConnection& connection) override;
  void connectionDidFailWithError(platform::NSURLConnection& connection, const platform::NSError& error) override;

 private:
  void answerFromFile();

  std::shared_ptr<platform::NSURLConnection> connection_;
};

}  // namespace zelvo
