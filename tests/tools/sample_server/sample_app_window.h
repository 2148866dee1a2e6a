#pragma once

#include <functional>
#include <memory>

#include "src/frame/zelvo_app_delegate.h"
#include "src/frame/zv_sliding_menu_window.h"
#include "tests/support/screens/app_screen_test.h"
#include "tests/support/ui/window_test.h"
#include "tools/sample_server/sample_server.h"

namespace zelvo::testkit {

// The app's delegate and window on a fresh data root, with the sample server as every host:
// the pages are driven as a student would, the server answering as the README's.
class SampleAppWindowTest : public ScreenFixtureOn<WindowTest> {
 protected:
  SampleAppWindowTest();
  ~SampleAppWindowTest() override;

  const nlohmann::json& accounts() const { return server.content().accounts; }
  std::string smsCode() const { return accounts()["sms_code"]; }

  // Serves the requests and lets the clock run until the condition holds.
  bool reach(const std::function<bool()>& condition);

  sample::SampleServer server;
  std::shared_ptr<ZelvoAppDelegate> delegate;
  std::shared_ptr<ZVSlidingMenuWindow> appWindow;
};

}  // namespace zelvo::testkit
