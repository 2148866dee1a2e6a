#include "src/core/net/server_reply.h"

#include "platform/foundation/json_values.h"
#include "platform/foundation/log.h"

namespace zelvo {

namespace {

const nlohmann::json& absent() {
  static const nlohmann::json null;
  return null;
}

bool bodySays200(const nlohmann::json& body) {
  const auto status = body.is_object() ? body.find("status") : body.end();
  return status != body.end() && platform::intValue(*status) == 200;
}

// How a request that was not accepted ended, in words that hold nothing the server sent but
// numbers: an error's own text may quote the body.
std::string endingForLog(const ServerReply& reply) {
  const std::string http = "HTTP " + std::to_string(reply.statusCode);
  switch (reply.outcome()) {
    case ReplyOutcome::Accepted:
      return "accepted";
    case ReplyOutcome::Refused: {
      if (reply.statusCode != 200) return "refused, " + http;
      const auto& status = reply.field("status");
      return "refused, status " + platform::stringValue(status).value_or("of another type");
    }
    case ReplyOutcome::InvalidData:
      return "unreadable reply, " + http;
    case ReplyOutcome::NetworkFailure:
      return "failed, " + (reply.statusCode ? http : "no response") + " (" + reply.error->domain + " " +
             std::to_string(reply.error->code) + ")";
  }
  return {};
}

// A readable 200 reply without a "status" comes from a route that does not speak it (the
// knowledge points, other platforms' addresses): its callers read it as it is, so it is no news.
bool worthLogging(const ServerReply& reply) {
  switch (reply.outcome()) {
    case ReplyOutcome::Accepted:
      return false;
    case ReplyOutcome::Refused:
      return reply.statusCode != 200 || (reply.body.is_object() && reply.body.contains("status"));
    case ReplyOutcome::InvalidData:
    case ReplyOutcome::NetworkFailure:
      return true;
  }
  return true;
}

}  // namespace

ReplyOutcome ServerReply::outcome() const {
  if (error) return statusCode == 200 ? ReplyOutcome::InvalidData : ReplyOutcome::NetworkFailure;
  if (statusCode != 200 || !bodySays200(body)) return ReplyOutcome::Refused;
  return ReplyOutcome::Accepted;
}

const nlohmann::json& ServerReply::field(std::string_view key) const {
  if (!body.is_object()) return absent();
  const auto member = body.find(key);
  return member == body.end() ? absent() : *member;
}

std::optional<std::string> ServerReply::reason() const {
  const auto& text = field("reason");
  if (!text.is_string()) return std::nullopt;
  return platform::stringValue(text);
}

ServerReply ServerReply::of(const platform::HTTPRequestOperation& operation,
                            const std::optional<platform::NSError>& error) {
  auto status = operation.statusCode();
  if (!error && status == 0) status = 200;
  return {status, operation.responseObject, error};
}

void sendForServerReply(const platform::HTTPSessionManager& manager, platform::HttpRequest request,
                        JudgedReplyHandler handler) {
  // Held once for both outcomes: copies of the ending then cost a count, not a copy of the handler.
  auto shared = std::make_shared<const JudgedReplyHandler>(std::move(handler));
  auto finish = [shared](const platform::HTTPRequestOperation& operation,
                         const std::optional<platform::NSError>& error) {
    const auto reply = ServerReply::of(operation, error);
    if (worthLogging(reply)) {
      platform::writeLog(platform::LogLevel::Warning, "net",
                         std::string(platform::httpMethodName(operation.request.method)) + " " +
                             platform::addressForLog(operation.request.url) + ": " + endingForLog(reply));
    }
    if (*shared) (*shared)(operation, reply);
  };
  manager.send(
      std::move(request),
      [finish](const platform::HTTPRequestOperation& operation, const nlohmann::json&) {
        finish(operation, std::nullopt);
      },
      [finish](const platform::HTTPRequestOperation& operation, const platform::NSError& error) {
        finish(operation, error);
      });
}

}  // namespace zelvo
