#pragma once

#include <memory>

#include "platform/ui/view.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"
#include "tests/support/app_test.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo::testkit {

// AppTest with a visible key window of the screen's size, to put views and screens in.
class WindowTest : public AppTest {
 protected:
  WindowTest();
  ~WindowTest() override;

  platform::UIWindow& window() { return *window_; }
  // Adds the view to the window and runs the layout pass.
  void show(const std::shared_ptr<platform::UIView>& view);
  // Makes the controller the window's root (so it appears) and runs the layout pass.
  void showRoot(const std::shared_ptr<platform::UIViewController>& controller);

 private:
  std::shared_ptr<platform::UIWindow> window_;
};

}  // namespace zelvo::testkit
