#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/application.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"

namespace zelvo::bench {

// The app as a student runs it, in this process: a fresh data root, the sample server as every
// host (a process of its own, from the build folder, so its content weighs on neither side), the
// app launched by its own delegate. The server ends and the data root goes with this object.
class AppOnSampleServer {
 public:
  AppOnSampleServer();
  ~AppOnSampleServer();
  AppOnSampleServer(const AppOnSampleServer&) = delete;
  AppOnSampleServer& operator=(const AppOnSampleServer&) = delete;

  // The server and the data root are ready.
  bool ready() const { return !baseURL_.empty(); }
  // Launches the app and waits for its first screen; false when it did not come.
  bool launch();
  // The README's code login, as the login page finishes it with the server's reply, up to the
  // study tab.
  bool logIn();

 private:
  std::string home_;
  int serverId_ = -1;
  std::string baseURL_;
};

// The loop served until the condition holds, a frame drawn after each turn as a display would;
// with the manual clock, time moves on in 16 ms steps while the condition waits. False when it
// did not hold within a minute (of real time).
bool reach(const std::function<bool()>& condition);

// The window's root screen.
std::shared_ptr<platform::UIViewController> rootScreen();

// The screen of a class on show: the root, what it holds or presents, and theirs.
template <typename Controller>
std::shared_ptr<Controller> findShown(const std::shared_ptr<platform::UIViewController>& from) {
  if (!from) return nullptr;
  if (auto found = std::dynamic_pointer_cast<Controller>(from)) return found;
  for (const auto& child : from->childViewControllers()) {
    if (auto found = findShown<Controller>(child)) return found;
  }
  return findShown<Controller>(from->presentedViewController());
}

}  // namespace zelvo::bench
