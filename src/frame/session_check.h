#pragma once

#include <functional>
#include <memory>

#include "src/core/net/async_api.h"

namespace zelvo {

// Posted when the server has ended the session a check asked about; the application's delegate,
// which owns the roots, then shows the login page.
inline constexpr const char* kSessionDidEndNotification = "zelvo_did_end_session";

// The session check of the account subsystem, which the application delegate runs at each
// activation but cannot name: the account subsystem installs it here.
class SessionCheck {
 public:
  using Check = std::function<void(const std::shared_ptr<ZelvoAsyncJsonHandler>& handler)>;

  // Replaces the installed check. Returns true so it can seed a static.
  static bool install(Check check);
  // While "is_login" is YES, runs the installed check with a handler that, for a reply whose
  // "status" is 200, stores its "uptoken" as the upload token and makes its "code" the push
  // alias. Nothing else of the outcome is heard; nothing runs while no check is installed.
  static void runOnActivation();
};

}  // namespace zelvo
