/*
 * Runs a third-party sign-in through SnsProxy and reduces its outcome to one code for the caller:
 * signed in, signed in with a new account, cancelled or failed.
 */
#include "src/account/bind_helper.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/json_values.h"
#include "platform/foundation/shared_instance.h"
#include "src/outside/sns_proxy.h"

namespace zelvo {

namespace {

using nlohmann::json;

platform::SharedInstance<BindHelper> sharedBinder;

constexpr const char* kBindNotifications[] = {"ZelvoDidBindWithAnonymous", "ZelvoDidBindWithQQ",
                                              "ZelvoDidBindWithWeiXin", "ZelvoDidBindWithSinaWeibo"};

// The own server's reply says "created" 1 for an account the sign-in has just made.
bool madeNewAccount(const json& reply) {
  // The object test comes first, so a reply of another shape counts as a sign-in to an existing
  // account.
  return reply.is_object() && platform::intValue(platform::fieldOf(reply, "created")) == 1;
}

}  // namespace

BindHelper& BindHelper::defaultBinder() { return sharedBinder.get(); }

BindHelper::BindHelper() {
  for (const char* name : kBindNotifications) {
    bindObservations_.push_back(platform::observeNotification(name, [](const platform::NSNotification& notification) {
      // The bind status is read and nothing follows from it.
      [[maybe_unused]] const json& status = platform::fieldOf(notification.object, "bind_status");
    }));
  }
}

// The callbacks hold their own copies of result and type, as they may run after this returns. The
// second argument of result is false after a sign-in and true after a failure or a cancel, so a
// caller that must tell those two apart reads the code.
void BindHelper::bindWithType(std::int32_t type, Result result) {
  SnsProxy::defaultSnsProxy().SSOLoginWithType(
      type, SnsHandler::initWithSuccess(
                [result, type](const json& reply) {
                  if (result) result(madeNewAccount(reply) ? kSignedInNewAccount : kSignedIn, false, type);
                },
                [result, type](std::int64_t code, const std::optional<platform::NSError>&) {
                  if (result) result(code == SnsHandler::kCancelled ? kCancelled : kFailed, true, type);
                }));
}

}  // namespace zelvo
