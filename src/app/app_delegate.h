#pragma once

#include <cstdint>

#include "src/frame/zelvo_app_delegate.h"
#include "src/outside/sns_gate_way_delegate.h"

namespace zelvo {

// The delegate class the process entry names: it makes the configuration before launch ends,
// then runs the launch sequence, which starts the services of every subsystem, registers the
// outside platforms the deployment has keys for, and shows the window with its first screen.
class AppDelegate : public ZelvoAppDelegate, public SnsGateWayDelegate {
 public:
  bool applicationWillFinishLaunchingWithOptions(platform::UIApplication& application,
                                                 const platform::UIApplicationLaunchOptions& launchOptions) override;
  bool applicationDidFinishLaunchingWithOptions(platform::UIApplication& application,
                                                const platform::UIApplicationLaunchOptions& launchOptions) override;

  void switchToRequestLoginType(std::int32_t type) override { setRequestLoginType(type); }
  OAuth getSpecificOAuthForType(std::int32_t type) override;
};

}  // namespace zelvo
