#include "tools/sample_server/json_fields.h"
#include "tools/sample_server/sample_routes.h"

namespace zelvo::sample {

namespace {

using nlohmann::json;

constexpr std::int64_t kDaySeconds = 24 * 60 * 60;

// The content's messages as the server sends them: times counted back from the server's start
// (seconds for the message, milliseconds inside a Q&A message), addresses made absolute.
json messagesAsSent(const SampleContext& context) {
  const std::int64_t start = nowMs() / 1000;
  json messages = json::array();
  std::int64_t order = 0;
  for (auto message : context.content.messages) {
    if (!message.is_object()) continue;
    // Messages of one day keep the content's order.
    const std::int64_t time = start - integerAt(message, "days_ago") * kDaySeconds + order++;
    message.erase("days_ago");
    message["timestamp"] = time;
    json& content = objectSlot(message, "content");
    if (content.contains("avatar_url")) content["avatar_url"] = context.hosts.picture(textAt(content, "avatar_url"));
    if (content.contains("link")) content["link"] = context.hosts.page(textAt(content, "link"));
    if (textAt(message, "type") == "wenda") content["timestamp"] = time * 1000;
    messages.push_back(message);
  }
  return messages;
}

bool namesType(const std::string& types, const std::string& type) {
  std::size_t start = 0;
  while (start <= types.size()) {
    auto end = types.find('|', start);
    if (end == std::string::npos) end = types.size();
    if (types.compare(start, end - start, type) == 0) return true;
    start = end + 1;
  }
  return false;
}

// "/message/get": the messages of the "types" newer than "timestamp".
fake::FakeReply pull(const json& messages, SampleCall& call) {
  const std::string types = call.param("types");
  if (types.empty()) return refusal(400, "缺少消息类型");
  if (!call.param("timestamp").empty() && !call.integerParam("timestamp")) {
    return refusal(400, "timestamp 不是整数");
  }
  const std::int64_t since = call.integerParam("timestamp").value_or(0);
  json found = json::array();
  for (auto& message : messages) {
    if (namesType(types, textAt(message, "type")) && integerAt(message, "timestamp") > since) {
      found.push_back(message);
    }
  }
  return jsonReply({{"status", 200}, {"messages", found}});
}

}  // namespace

void addMessageRoutes(SampleRoutes& routes, const SampleContext& context) {
  routes.api("/message/get",
             [messages = messagesAsSent(context)](SampleCall& call) { return pull(messages, call); },
             true);
  // The server keeps no read marks: the app's own store is what a list shows.
  routes.api("/message/confirm", [](SampleCall&) { return jsonReply({{"status", 200}}); }, true);
}

}  // namespace zelvo::sample
