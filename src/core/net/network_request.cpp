/*
 * Sends one HTTP request per endpoint record and routes the judged reply back. The public methods
 * pick the HTTP method and address, and send does the rest: it tells the host, prepares a new
 * manager, and passes the reply to the handler's onReply. That splits into onSuccess and
 * onFailure, unless a judged handler takes the reply whole. The shared instance also holds the
 * last reachability status.
 */
#include "src/core/net/network_request.h"

#include "platform/foundation/exception.h"
#include "platform/foundation/http_form.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/reachability.h"
#include "platform/foundation/shared_instance.h"
#include "src/core/net/api_manager.h"

namespace zelvo {

using platform::HttpMethod;

std::shared_ptr<NetworkHandler> NetworkHandler::block(Callback callback) {
  return std::make_shared<NetworkHandler>(std::move(callback));
}

std::shared_ptr<NetworkHandler> NetworkHandler::judged(ServerReplyHandler handler) {
  // The callback stays empty, since onReply hands everything to judged_ before either callback
  // path is reached.
  auto made = std::make_shared<NetworkHandler>(nullptr);
  made->judged_ = std::move(handler);
  return made;
}

void NetworkRequestHandler::onReply(const ServerReply& reply, const HTTPRequestOperation& operation) {
  if (reply.succeeded()) {
    onSuccess(reply.body, reply.statusCode, operation);
  } else {
    // Dereferencing the error relies on each reply that did not succeed carrying one.
    onFailure(reply.body, reply.statusCode, *reply.error, operation);
  }
}

void NetworkHandler::onReply(const ServerReply& reply, const HTTPRequestOperation& operation) {
  if (judged_) return judged_(reply);
  NetworkRequestHandler::onReply(reply, operation);
}

void NetworkHandler::onSuccess(const nlohmann::json& reply, std::int64_t statusCode,
                               const HTTPRequestOperation&) {
  // A success without a status is passed on as 200, which leaves 0 to mean that no response
  // arrived.
  if (callback_) callback_(reply, statusCode == 0 ? 200 : statusCode, std::nullopt);
}

void NetworkHandler::onFailure(const nlohmann::json& reply, std::int64_t statusCode, const NSError& error,
                               const HTTPRequestOperation&) {
  if (callback_) callback_(reply, statusCode, error);
}

// Joins the pairs with "&": {"b": "2", "a": "x&y"} gives "a=x%26y&b=2". The escaped "&" stays part
// of the value.
std::string weirdPostQuery(const nlohmann::json& params) {
  std::string query;
  if (!params.is_object()) return query;
  for (auto& [key, value] : params.items()) {
    if (!query.empty()) query += '&';
    query += key + "=" + platform::formEscape(platform::formValueText(value));
  }
  return query;
}

NetworkRequest& NetworkRequest::defaultRequest() {
  static platform::SharedInstance<NetworkRequest> shared;
  return shared.get();
}

// Asking for the status makes the shared instance if there is none yet, and so starts the watch;
// that first call can return the initial 2.
std::int64_t NetworkRequest::getConnectionStatus() { return defaultRequest().connectionStatus_; }

NetworkRequest::NetworkRequest() {
  auto& monitor = platform::NetworkReachabilityManager::sharedManager();
  // The monitor is shared and can outlive this object, so the block checks the life token before
  // it touches any member.
  monitor.setReachabilityStatusChangeBlock([this, life = life_.token()](auto status) {
    if (life.expired()) return;
    // Stored before posting, so an observer that reads this object's status sees the new value.
    connectionStatus_ = status;
    platform::NSNotificationCenter::defaultCenter().postNotificationName("network_connection_status_changed",
                                                                         {{"status", status}});
  });
  // Started after the block is set, so the first report is not missed.
  monitor.startMonitoring();
}

NetworkRequest::~NetworkRequest() = default;

std::shared_ptr<platform::HTTPSessionManager> NetworkRequest::getManager() const { return makeAPIManager(); }

// Only this method reads the record's own request method; get, post and the others send what their
// name says whatever the record holds.
void NetworkRequest::request(const Record& url, const Handler& handler, const Host& host) {
  if (!url) return;
  switch (url->requestMethod()) {
    case URLRequestMethodUNKNOWN:
      throw platform::NSException(
          "illegal",
          "requestmethod of url must specific method rather than just using URLRequestMethodUNKNOWN");
    case URLRequestMethodGET:
      return get(url, handler, host);
    case URLRequestMethodPOST:
      return post(url, handler, host);
    case URLRequestMethodPUT:
      return put(url, handler, host);
    case URLRequestMethodDELETE:
      return del(url, handler, host);
    case URLRequestMethodHEAD:
      return head(url, handler, host);
    case URLRequestMethodPATCH:
      return patch(url, handler, host);
    case URLRequestMethodWEIRDPOST:
      return weirdPost(url, handler, host);
    default:
      return;
  }
}

void NetworkRequest::get(const Record& url, const Handler& handler, const Host& host) {
  if (url) send(HttpMethod::Get, url->url(), *url, handler, host);
}
void NetworkRequest::post(const Record& url, const Handler& handler, const Host& host) {
  if (url) send(HttpMethod::Post, url->url(), *url, handler, host);
}
void NetworkRequest::put(const Record& url, const Handler& handler, const Host& host) {
  if (url) send(HttpMethod::Put, url->url(), *url, handler, host);
}
void NetworkRequest::del(const Record& url, const Handler& handler, const Host& host) {
  if (url) send(HttpMethod::Delete, url->url(), *url, handler, host);
}
void NetworkRequest::head(const Record& url, const Handler& handler, const Host& host) {
  if (url) send(HttpMethod::Head, url->url(), *url, handler, host);
}
void NetworkRequest::patch(const Record& url, const Handler& handler, const Host& host) {
  if (url) send(HttpMethod::Patch, url->url(), *url, handler, host);
}

void NetworkRequest::weirdPost(const Record& url, const Handler& handler, const Host& host) {
  if (!url) return;
  auto address = url->url();
  auto query = weirdPostQuery(url->params());
  // Without a query the address stays bare and this equals post.
  if (!query.empty()) address += "?" + query;
  send(HttpMethod::Post, address, *url, handler, host);
}

void NetworkRequest::send(HttpMethod method, const std::string& address, const URL& url,
                          const Handler& handler, const Host& host) {
  if (host) host->onRequestStatusChanged(3);
  auto manager = getManager();
  // The manager is new for this request, so the choice of serializer affects no other. It must be
  // set before requestWithMethod, which encodes the parameters.
  manager->setRequestSerializer(url.serializerType() == URLSerializerJSON
                                    ? platform::HTTPRequestSerializer::JSON
                                    : platform::HTTPRequestSerializer::Form);
  sendForServerReply(*manager, manager->requestWithMethod(method, address, url.params()),
                     [handler, host](const HTTPRequestOperation& operation, const ServerReply& reply) {
                       // The captured shared pointers keep handler and host alive until the reply.
                       // The handler runs first, so the host hears 0 or 1 once the result has been
                       // dealt with.
                       if (handler) handler->onReply(reply, operation);
                       if (host) host->onRequestStatusChanged(reply.succeeded() ? 0 : 1);
                     });
}

}  // namespace zelvo
