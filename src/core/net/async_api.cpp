/*
 * Sends REST requests and hands each reply to the matching callback. The verb methods all end in
 * send, which makes a client object, issues the request and passes the judged reply to the
 * handler's onReply. The Api variants first put a base address before the path. A
 * ZelvoAsyncJsonHandler either gives the whole reply to a single function or sorts it by outcome
 * into separate callbacks, and callbacks that were not given are skipped.
 */
#include "src/core/net/async_api.h"

#include "platform/foundation/deployment_settings.h"
#include "src/core/net/api_manager.h"
#include "src/core/net/host_provider.h"

namespace zelvo {

using platform::HttpMethod;

ZelvoAsyncJsonHandler::ZelvoAsyncJsonHandler(RESTSuccess onRESTSuccess, RESTFailure onRESTFailure)
    : onRESTSuccess_(std::move(onRESTSuccess)), onRESTFailure_(std::move(onRESTFailure)) {}

// Delegates to the two-callback constructor and then fills in the other two. With the shorter
// constructor those stay empty, so invalid data and network failures pass without a call.
ZelvoAsyncJsonHandler::ZelvoAsyncJsonHandler(RESTSuccess onRESTSuccess, RESTFailure onRESTFailure,
                                             InvalidData onInvalidData, HTTPFailure onHTTPFailure)
    : ZelvoAsyncJsonHandler(std::move(onRESTSuccess), std::move(onRESTFailure)) {
  onInvalidData_ = std::move(onInvalidData);
  onHTTPFailure_ = std::move(onHTTPFailure);
}

// Makes a handler whose single function receives each reply whole. The separate callbacks stay
// unset, as receive returns before it looks at them.
std::shared_ptr<ZelvoAsyncJsonHandler> ZelvoAsyncJsonHandler::judged(ServerReplyHandler handler) {
  auto made = std::make_shared<ZelvoAsyncJsonHandler>();
  made->judged_ = std::move(handler);
  return made;
}

// Splits a judged reply for handlers that override onSuccess and onFailure. The failure branch
// dereferences error, so a reply that did not succeed must carry one.
void BaseAsyncJsonHandler::onReply(const HTTPRequestOperation& operation, const ServerReply& reply) {
  if (reply.succeeded()) {
    onSuccess(operation, reply.body);
  } else {
    onFailure(operation, *reply.error);
  }
}

// The body passed in is ignored; the reply is judged again from the operation, so this entry point
// yields the same kind of ServerReply as onFailure does.
void ZelvoAsyncJsonHandler::onSuccess(const HTTPRequestOperation& operation, const nlohmann::json&) {
  onReply(operation, ServerReply::of(operation, std::nullopt));
}

void ZelvoAsyncJsonHandler::onFailure(const HTTPRequestOperation& operation, const NSError& error) {
  onReply(operation, ServerReply::of(operation, error));
}

// This override is needed: onSuccess and onFailure above call onReply, and the base version would
// call them again, going round without end.
void ZelvoAsyncJsonHandler::onReply(const HTTPRequestOperation&, const ServerReply& reply) { receive(reply); }

void ZelvoAsyncJsonHandler::receive(const ServerReply& reply) {
  if (judged_) return judged_(reply);
  switch (reply.outcome()) {
    case ReplyOutcome::Accepted:
    case ReplyOutcome::Refused:
      // The outcome does not choose between these two callbacks; answered() does. The failure
      // callback also gets the status code, which the success callback does not.
      if (reply.answered()) {
        if (onRESTSuccess_) onRESTSuccess_(reply.body);
      } else if (onRESTFailure_) {
        onRESTFailure_(reply.statusCode, reply.body);
      }
      break;
    case ReplyOutcome::InvalidData:
      // The status is passed as a fixed 200, not taken from the reply: here the request itself
      // went through and only its data could not be used.
      if (onInvalidData_) onInvalidData_(200, *reply.error);
      break;
    case ReplyOutcome::NetworkFailure:
      if (onHTTPFailure_) onHTTPFailure_(reply.statusCode, *reply.error);
      break;
  }
}

std::shared_ptr<platform::HTTPSessionManager> AsyncAPI::getManager() { return makeAPIManager(); }

void AsyncAPI::send(HttpMethod method, const std::string& url, const nlohmann::json& params,
                    const Handler& handler) {
  // A new client object for each request, so it carries the time-out in force now.
  const auto manager = getManager();
  sendForServerReply(*manager, manager->requestWithMethod(method, url, params),
                     [handler](const HTTPRequestOperation& operation, const ServerReply& reply) {
                       if (handler) handler->onReply(operation, reply);
                     });
}

// The CDN base is used as configured, while the normal one gets "/api/v1" added. No separator is
// inserted before the path, so it must bring its own slash: "/items" becomes host +
// "/api/v1/items".
std::string AsyncAPI::base(bool useCDN) {
  return useCDN ? platform::DeploymentSettings::current().cdnApiBase()
                : HostProvider::globalHost() + "/api/v1";
}

void AsyncAPI::put(const std::string& url, const nlohmann::json& params, const Handler& handler) {
  put(url, params, false, handler);
}
// The unnamed flag has no effect, since the URL is already complete; the CDN choice is made
// earlier, in base(). The other verbs follow the same pattern.
void AsyncAPI::put(const std::string& url, const nlohmann::json& params, bool, const Handler& handler) {
  send(HttpMethod::Put, url, params, handler);
}
void AsyncAPI::get(const std::string& url, const nlohmann::json& params, const Handler& handler) {
  get(url, params, false, handler);
}
void AsyncAPI::get(const std::string& url, const nlohmann::json& params, bool, const Handler& handler) {
  send(HttpMethod::Get, url, params, handler);
}
void AsyncAPI::post(const std::string& url, const nlohmann::json& params, const Handler& handler) {
  post(url, params, false, handler);
}
void AsyncAPI::post(const std::string& url, const nlohmann::json& params, bool, const Handler& handler) {
  send(HttpMethod::Post, url, params, handler);
}
void AsyncAPI::del(const std::string& url, const nlohmann::json& params, const Handler& handler) {
  del(url, params, false, handler);
}
void AsyncAPI::del(const std::string& url, const nlohmann::json& params, bool, const Handler& handler) {
  send(HttpMethod::Delete, url, params, handler);
}

// Here useCDN does count, as it selects the base address. The four Api methods differ only in the
// verb they forward to.
void AsyncAPI::getByApi(const std::string& path, const nlohmann::json& params, bool useCDN,
                        const Handler& handler) {
  get(base(useCDN) + path, params, useCDN, handler);
}
void AsyncAPI::postByApi(const std::string& path, const nlohmann::json& params, bool useCDN,
                         const Handler& handler) {
  post(base(useCDN) + path, params, useCDN, handler);
}
void AsyncAPI::putByApi(const std::string& path, const nlohmann::json& params, bool useCDN,
                        const Handler& handler) {
  put(base(useCDN) + path, params, useCDN, handler);
}
void AsyncAPI::delByApi(const std::string& path, const nlohmann::json& params, bool useCDN,
                        const Handler& handler) {
  del(base(useCDN) + path, params, useCDN, handler);
}

}  // namespace zelvo
