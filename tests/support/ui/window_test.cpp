/*
 * Gives each test its own key window, made before the test body and taken down after it.
 */
#include "tests/support/ui/window_test.h"

namespace zelvo::testkit {

WindowTest::WindowTest() {
  window_ = std::make_shared<platform::UIWindow>();
  window_->makeKeyAndVisible();
}

WindowTest::~WindowTest() {
  // The root controller leaves first, while the window still exists and is visible.
  window_->setRootViewController(nullptr);
  window_->setHidden(true);
  window_.reset();
}

void WindowTest::show(const std::shared_ptr<platform::UIView>& view) {
  window_->addSubview(view);
  updateUI();
}

void WindowTest::showRoot(const std::shared_ptr<platform::UIViewController>& controller) {
  window_->setRootViewController(controller);
  updateUI();
}

}  // namespace zelvo::testkit
