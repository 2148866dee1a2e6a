/*
 * Sends one GET for the banners and hands a good reply's messages to the caller; otherwise `done`
 * is not called, so the caller gets no sign of a failure.
 */
#include "src/practice/stream_banners.h"

#include "src/core/net/network_request.h"

namespace zelvo {

void fetchStreamBanners(const std::string& stageText, std::function<void(const nlohmann::json& messages)> done) {
  NetworkRequest::defaultRequest().get(
      ZVUrl::api("/stream/top", {{"sender", "a_" + stageText + "zhai"}}),
      NetworkHandler::judged([done = std::move(done)](const ServerReply& reply) {
        const bool holdsThem = reply.body.is_object() && reply.body.contains("messages");
        if (reply.answered() && holdsThem && done) done(reply.field("messages"));
      }));
}

}  // namespace zelvo
