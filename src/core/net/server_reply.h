#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/error.h"
#include "platform/foundation/http_session_manager.h"

namespace zelvo {

// What an answered request came to, sorted the way every caller sorts it.
enum class ReplyOutcome {
  Accepted,        // status 200, a readable body whose "status" reads as 200
  Refused,         // readable, but another 2xx status or a body "status" other than 200
  InvalidData,     // status 200 with a body that cannot be read
  NetworkFailure,  // anything else: no response, 3xx to 5xx, another 2xx that cannot be read
};

// The reply of one request, judged in one place: both API clients build it when a request ends
// and feed their handlers from it.
struct ServerReply {
  std::int64_t statusCode = 0;             // 0 when no response arrived
  nlohmann::json body;                     // the read body; null when it gave none
  std::optional<platform::NSError> error;  // why the transfer failed; none when it went through

  ReplyOutcome outcome() const;
  // A 2xx status and a readable body (an empty one included).
  bool succeeded() const { return !error; }
  // Succeeded with status 200, whatever the body's own "status" says: the REST success of the
  // path client.
  bool answered() const { return succeeded() && statusCode == 200; }
  // Answered, and the body's "status" reads as 200: the server took the request.
  bool accepted() const { return outcome() == ReplyOutcome::Accepted; }

  // A member of the body; null when the body is no object or lacks it. Read what it holds with
  // the JSON readings (platform/foundation/json_values.h) or after a type check.
  const nlohmann::json& field(std::string_view key) const;
  // The body's "reason" when it is a text: what the server tells the person.
  std::optional<std::string> reason() const;

  // The reply of a finished operation; `error` is what the reply reader found. A transfer that
  // went through without a status reads as 200.
  static ServerReply of(const platform::HTTPRequestOperation& operation,
                        const std::optional<platform::NSError>& error);
};

using ServerReplyHandler = std::function<void(const ServerReply& reply)>;
using JudgedReplyHandler =
    std::function<void(const platform::HTTPRequestOperation& operation, const ServerReply& reply)>;

// Sends the request with the client object and hands on the judged reply, on the main thread.
// A request that was not accepted leaves one log line: its method, its address without the
// query, and how it ended.
void sendForServerReply(const platform::HTTPSessionManager& manager, platform::HttpRequest request,
                        JudgedReplyHandler handler);

}  // namespace zelvo
