#pragma once

#include <memory>
#include <string>

#include "platform/foundation/error.h"
#include "platform/foundation/http_client.h"
#include "platform/foundation/url_response.h"

namespace zelvo::platform {

class NSURLConnection;

// What a connection tells its delegate: a response, data, then the end; or a failure.
class NSURLConnectionDataDelegate {
 public:
  virtual ~NSURLConnectionDataDelegate() = default;
  virtual void connectionDidReceiveResponse(NSURLConnection& connection, const NSURLResponse& response) {}
  virtual void connectionDidReceiveData(NSURLConnection& connection, const std::string& data) {}
  virtual void connectionDidFinishLoading(NSURLConnection& connection) {}
  virtual void connectionDidFailWithError(NSURLConnection& connection, const NSError& error) {}
};

// Loads one request, a file ("file://") or HTTP through the shared HTTP client (and so through
// the registered URL protocols), and tells the delegate on later turns of the main loop. The
// delegate is held weakly, as it usually owns the connection; events stop when it goes, when the
// connection goes or once it is cancelled.
class NSURLConnection : public std::enable_shared_from_this<NSURLConnection> {
 public:
  // Starts at once.
  static std::shared_ptr<NSURLConnection> connectionWithRequest(HttpRequest request,
                                                                std::weak_ptr<NSURLConnectionDataDelegate> delegate);

  const HttpRequest& originalRequest() const { return request_; }
  // From the return on, the delegate hears nothing more of this connection.
  void cancel() { cancelled_ = true; }
  bool isCancelled() const { return cancelled_; }

  NSURLConnection(HttpRequest request, std::weak_ptr<NSURLConnectionDataDelegate> delegate);

 private:
  void start();
  void loadFile();
  void finish(const HttpResponse& reply);
  void deliver(const NSURLResponse& response, const std::string& data);
  // The delegate while the connection still tells it anything.
  std::shared_ptr<NSURLConnectionDataDelegate> listener() const;

  HttpRequest request_;
  std::weak_ptr<NSURLConnectionDataDelegate> delegate_;
  bool cancelled_ = false;
};

}  // namespace zelvo::platform
