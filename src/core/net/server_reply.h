#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/foundation/error.h"
#include "platform/foundation/http_session_manager.h"

namespace zelvo {

// What an answered request came to, judged in one place: the reply shape of new code.
struct ServerReply {
  std::int64_t statusCode = 0;             // 0 when no response arrived
  nlohmann::json body;                     // the read body; null when it gave none
  std::optional<platform::NSError> error;  // why the request failed; none when it went through

  // A 2xx status and a readable body (an empty one included).
  bool succeeded() const { return !error; }
  // Succeeded, and the body's "status" reads as 200: the server took the request.
  bool accepted() const;

  // The judgement of an operation the JSON client finished; `error` is what its reader found.
  static ServerReply of(const platform::HTTPRequestOperation& operation,
                        const std::optional<platform::NSError>& error);
};

using ServerReplyHandler = std::function<void(const ServerReply& reply)>;

// Sends with the app's API client (the seven request headers, its time-out, form parameters, the
// shared cookies) and hands the judged reply to the handler on the main thread. GET, HEAD and
// DELETE send the parameters in the query, the others in the body.
void requestServerReply(platform::HttpMethod method, const std::string& url,
                        const nlohmann::json& params, ServerReplyHandler handler);

}  // namespace zelvo
