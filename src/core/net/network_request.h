#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/foundation/error.h"
#include "platform/foundation/http_session_manager.h"
#include "platform/foundation/life_token.h"
#include "src/core/net/server_reply.h"
#include "src/core/net/zv_url.h"

namespace zelvo {

using platform::HTTPRequestOperation;
using platform::NSError;

// Receives the outcome of one NetworkRequest call; an operation left as it is does nothing.
class NetworkRequestHandler {
 public:
  virtual ~NetworkRequestHandler() = default;
  virtual void onSuccess(const nlohmann::json& reply, std::int64_t statusCode,
                         const HTTPRequestOperation& operation) {}
  // The reply is the parsed body of a failed reply when it had one, else null.
  virtual void onFailure(const nlohmann::json& reply, std::int64_t statusCode, const NSError& error,
                         const HTTPRequestOperation& operation) {}
  // How the client hands over the judged reply: to onSuccess or onFailure unless a handler
  // takes it whole.
  virtual void onReply(const ServerReply& reply, const HTTPRequestOperation& operation);
};

// The handler every caller passes: one callback with the reply (null when none), the HTTP status
// (0 when no response arrived) and the error (none on success). Made with `judged`, it hands the
// whole judged reply instead: the form stores use, which give their callers a typed result.
class NetworkHandler : public NetworkRequestHandler {
 public:
  using Callback = std::function<void(const nlohmann::json& reply, std::int64_t statusCode,
                                      const std::optional<NSError>& error)>;

  static std::shared_ptr<NetworkHandler> block(Callback callback);
  static std::shared_ptr<NetworkHandler> judged(ServerReplyHandler handler);
  explicit NetworkHandler(Callback callback) : callback_(std::move(callback)) {}

  void onSuccess(const nlohmann::json& reply, std::int64_t statusCode,
                 const HTTPRequestOperation& operation) override;
  void onFailure(const nlohmann::json& reply, std::int64_t statusCode, const NSError& error,
                 const HTTPRequestOperation& operation) override;
  void onReply(const ServerReply& reply, const HTTPRequestOperation& operation) override;

 private:
  Callback callback_;
  ServerReplyHandler judged_;
};

// Told when a request starts (3), succeeds (0) or fails (1).
class NetworkHost {
 public:
  virtual ~NetworkHost() = default;
  virtual void onRequestStatusChanged(std::int64_t status) = 0;
};

// The endpoint-record HTTP client. One fresh client object per request: 10 s time-out, the seven
// request headers, the shared cookies, a JSON reply reader. Handlers are called on the main
// thread, exactly once per request; a null handler makes the request fire and be forgotten.
//   NetworkRequest::defaultRequest().get(ZVUrl::api("/users/info"), NetworkHandler::block(
//       [](const nlohmann::json& reply, std::int64_t status, const auto& error) { ... }));
class NetworkRequest {
 public:
  using Handler = std::shared_ptr<NetworkRequestHandler>;
  using Host = std::shared_ptr<NetworkHost>;
  using Record = std::shared_ptr<URL>;

  // Making it starts the reachability watch, which posts "network_connection_status_changed"
  // with {"status": 0, 1 or 2} as the notification's object on every change.
  static NetworkRequest& defaultRequest();
  // The last reachability status: 2 until the watch first reports.
  static std::int64_t getConnectionStatus();

  NetworkRequest();
  ~NetworkRequest();

  std::shared_ptr<platform::HTTPSessionManager> getManager() const;

  // By the record's request method; -1 raises "illegal", a number beyond 6 does nothing.
  void request(const Record& url, const Handler& handler, const Host& host = nullptr);

  // GET, HEAD and DELETE send the parameters in the query, the others in the body.
  void get(const Record& url, const Handler& handler, const Host& host = nullptr);
  void post(const Record& url, const Handler& handler, const Host& host = nullptr);
  void put(const Record& url, const Handler& handler, const Host& host = nullptr);
  void del(const Record& url, const Handler& handler, const Host& host = nullptr);
  void head(const Record& url, const Handler& handler, const Host& host = nullptr);
  void patch(const Record& url, const Handler& handler, const Host& host = nullptr);
  // POST with the parameters in the body and again in the query.
  void weirdPost(const Record& url, const Handler& handler, const Host& host = nullptr);

 private:
  void send(platform::HttpMethod method, const std::string& address, const URL& url, const Handler& handler,
            const Host& host);

  std::int64_t connectionStatus_ = 2;
  platform::LifeToken life_;
};

// The query weirdPost adds: "key=value" pairs in key order, each value escaped like a form value,
// so text from the user cannot add parameters. Empty for anything but a non-empty object.
std::string weirdPostQuery(const nlohmann::json& params);

}  // namespace zelvo
