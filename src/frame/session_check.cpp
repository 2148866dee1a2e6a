/*
 * Holds one replaceable check and, on activation, runs it with a fresh handler whose success block
 * moves the session's values from the reply into the app.
 */
#include "src/frame/session_check.h"

#include "platform/foundation/json_values.h"
#include "platform/services/push_service.h"
#include "src/core/model/zelvo_user_defaults.h"

namespace zelvo {

namespace {

using nlohmann::json;

// A function-local static, so install may run from another file's static initialiser.
SessionCheck::Check& installed() {
  static SessionCheck::Check check;
  return check;
}

std::optional<std::string> textOf(const json& reply, const char* key) {
  auto found = reply.find(key);
  return found == reply.end() ? std::nullopt : platform::stringValue(*found);
}

void takeSession(const json& reply) {
  if (!reply.is_object() || !reply.contains("status") || platform::intValue(platform::fieldOf(reply, "status")) != 200) return;
  // The two fields are taken independently: a reply with only "code" sets the alias and leaves the
  // stored token alone.
  if (auto token = textOf(reply, "uptoken")) ZelvoUserDefaults::setQiniuUpToken(token);
  if (auto code = textOf(reply, "code")) platform::PushService::sharedInstance().setAlias(*code);
}

}  // namespace

bool SessionCheck::install(Check check) {
  installed() = std::move(check);
  return true;
}

void SessionCheck::runOnActivation() {
  if (!installed() || !ZelvoUserDefaults::isLogin()) return;
  auto handler = std::make_shared<ZelvoAsyncJsonHandler>();
  handler->setOnRESTSuccessBlock(takeSession);
  installed()(handler);
}

}  // namespace zelvo
