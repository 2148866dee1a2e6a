#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/foundation/error.h"
#include "platform/foundation/http_session_manager.h"
#include "src/core/net/server_reply.h"

namespace zelvo {

using platform::HTTPRequestOperation;
using platform::NSError;

// Receives the outcome of one AsyncAPI call.
class BaseAsyncJsonHandler {
 public:
  virtual ~BaseAsyncJsonHandler() = default;
  virtual void onSuccess(const HTTPRequestOperation& operation, const nlohmann::json& reply) = 0;
  virtual void onFailure(const HTTPRequestOperation& operation, const NSError& error) = 0;
  // How the client hands over the judged reply: to onSuccess or onFailure unless a handler
  // takes it whole.
  virtual void onReply(const HTTPRequestOperation& operation, const ServerReply& reply);
};

// Sorts the judged reply four ways; a callback left empty is skipped:
// - REST success: status 200 with a readable body (the reply, null for an empty body), accepted
//   or refused by its "status";
// - REST failure: another 2xx status with a readable body;
// - invalid data: status 200 with a body that is not JSON or of a type not accepted;
// - HTTP failure: everything else (4xx, 5xx, 2xx unreadable, status 0 when no response came).
// Or, made with `judged`, hands the whole reply to one handler: the form stores use, which read
// the reply and give their callers a typed result.
//   AsyncAPI::getByApi("/exer/daily", params, false, ZelvoAsyncJsonHandler::judged(
//       [](const ServerReply& reply) { if (reply.accepted()) ... }));
class ZelvoAsyncJsonHandler : public BaseAsyncJsonHandler {
 public:
  using RESTSuccess = std::function<void(const nlohmann::json& reply)>;
  using RESTFailure = std::function<void(std::int64_t statusCode, const nlohmann::json& reply)>;
  using InvalidData = std::function<void(std::int64_t statusCode, const NSError& error)>;
  using HTTPFailure = std::function<void(std::int64_t statusCode, const NSError& error)>;

  ZelvoAsyncJsonHandler() = default;
  ZelvoAsyncJsonHandler(RESTSuccess onRESTSuccess, RESTFailure onRESTFailure);
  ZelvoAsyncJsonHandler(RESTSuccess onRESTSuccess, RESTFailure onRESTFailure, InvalidData onInvalidData,
                        HTTPFailure onHTTPFailure);
  static std::shared_ptr<ZelvoAsyncJsonHandler> judged(ServerReplyHandler handler);

  const RESTSuccess& onRESTSuccessBlock() const { return onRESTSuccess_; }
  void setOnRESTSuccessBlock(RESTSuccess block) { onRESTSuccess_ = std::move(block); }
  const RESTFailure& onRESTFailureBlock() const { return onRESTFailure_; }
  void setOnRESTFailureBlock(RESTFailure block) { onRESTFailure_ = std::move(block); }
  const InvalidData& onInvalidDataBlock() const { return onInvalidData_; }
  void setOnInvalidDataBlock(InvalidData block) { onInvalidData_ = std::move(block); }
  const HTTPFailure& onHTTPFailureBlock() const { return onHTTPFailure_; }
  void setOnHTTPFailureBlock(HTTPFailure block) { onHTTPFailure_ = std::move(block); }

  void onSuccess(const HTTPRequestOperation& operation, const nlohmann::json& reply) override;
  void onFailure(const HTTPRequestOperation& operation, const NSError& error) override;
  void onReply(const HTTPRequestOperation& operation, const ServerReply& reply) override;
  // The same without the operation: how a store that judged a reply first hands it on to the
  // handler its caller gave.
  void receive(const ServerReply& reply);

 private:
  ServerReplyHandler judged_;
  RESTSuccess onRESTSuccess_;
  RESTFailure onRESTFailure_;
  InvalidData onInvalidData_;
  HTTPFailure onHTTPFailure_;
};

// The path-based HTTP client: a path below the API base (or the CDN API base when useCDN is
// set), or a full address, with a parameter object. Each request gets a fresh client object (10 s
// time-out, the seven request headers, form-encoded parameters, the shared cookies); GET and
// DELETE send the parameters in the query, POST and PUT in the body. The handler runs on the main
// thread; a null handler makes the request fire and be forgotten.
class AsyncAPI {
 public:
  using Handler = std::shared_ptr<BaseAsyncJsonHandler>;

  static std::shared_ptr<platform::HTTPSessionManager> getManager();

  // Full addresses; the flag is taken and not used.
  static void put(const std::string& url, const nlohmann::json& params, const Handler& handler);
  static void put(const std::string& url, const nlohmann::json& params, bool useCDN, const Handler& handler);
  static void get(const std::string& url, const nlohmann::json& params, const Handler& handler);
  static void get(const std::string& url, const nlohmann::json& params, bool useCDN, const Handler& handler);
  static void post(const std::string& url, const nlohmann::json& params, const Handler& handler);
  static void post(const std::string& url, const nlohmann::json& params, bool useCDN, const Handler& handler);
  static void del(const std::string& url, const nlohmann::json& params, const Handler& handler);
  static void del(const std::string& url, const nlohmann::json& params, bool useCDN, const Handler& handler);

  // Paths, appended unchanged to the base the flag chooses.
  static void getByApi(const std::string& path, const nlohmann::json& params, bool useCDN,
                       const Handler& handler);
  static void postByApi(const std::string& path, const nlohmann::json& params, bool useCDN,
                        const Handler& handler);
  static void putByApi(const std::string& path, const nlohmann::json& params, bool useCDN,
                       const Handler& handler);
  static void delByApi(const std::string& path, const nlohmann::json& params, bool useCDN,
                       const Handler& handler);

 private:
  static void send(platform::HttpMethod method, const std::string& url, const nlohmann::json& params,
                   const Handler& handler);
  static std::string base(bool useCDN);
};

}  // namespace zelvo
