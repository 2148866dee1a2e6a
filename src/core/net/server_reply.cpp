#include "src/core/net/server_reply.h"

#include "src/core/net/api_manager.h"
#include "src/core/net/async_api.h"

namespace zelvo {

bool ServerReply::accepted() const { return succeeded() && isStatus200(body); }

ServerReply ServerReply::of(const platform::HTTPRequestOperation& operation,
                            const std::optional<platform::NSError>& error) {
  return {operation.statusCode(), operation.responseObject, error};
}

void requestServerReply(platform::HttpMethod method, const std::string& url,
                        const nlohmann::json& params, ServerReplyHandler handler) {
  makeAPIManager()->send(
      method, url, params,
      [handler](const platform::HTTPRequestOperation& operation, const nlohmann::json&) {
        if (handler) handler(ServerReply::of(operation, std::nullopt));
      },
      [handler](const platform::HTTPRequestOperation& operation, const platform::NSError& error) {
        if (handler) handler(ServerReply::of(operation, error));
      });
}

}  // namespace zelvo
