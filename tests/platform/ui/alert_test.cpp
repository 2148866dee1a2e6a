/*
 * Follows alert views from show() to dismissal and checks the order of their delegate calls, their
 * button numbering, their window and their lifetime. A recorder turns each delegate call into a
 * line of text, with the button index where there is one. Animated steps need the loop advanced by
 * the alert's animation duration before their closing call arrives.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/alert_view.h"
#include "platform/ui/application.h"
#include "tests/support/ui/window_test.h"

namespace zelvo::platform {
namespace {

using testkit::WindowTest;

// Click and dismissal lines both carry the index, so a mismatch between them would show in the
// log.
class AlertRecorder : public UIAlertViewDelegate {
 public:
  std::vector<std::string> log;
  void alertViewClickedButtonAtIndex(UIAlertView&, std::int64_t i) override { log.push_back("clicked " + std::to_string(i)); }
  void willPresentAlertView(UIAlertView&) override { log.push_back("willPresent"); }
  void didPresentAlertView(UIAlertView&) override { log.push_back("didPresent"); }
  void alertViewWillDismissWithButtonIndex(UIAlertView&, std::int64_t i) override {
    log.push_back("willDismiss " + std::to_string(i));
  }
  void alertViewDidDismissWithButtonIndex(UIAlertView&, std::int64_t i) override {
    log.push_back("didDismiss " + std::to_string(i));
  }
};

class Alerts : public WindowTest {
 protected:
  std::shared_ptr<AlertRecorder> recorder = std::make_shared<AlertRecorder>();
};

TEST_F(Alerts, ATappedButtonReportsItsIndexAndTheAlertGoes) {
  // Watches the alert without keeping it alive, so the test can tell who else does.
  std::weak_ptr<UIAlertView> weak;
  {
    auto alert = std::make_shared<UIAlertView>("提示", "确定删除你的答案?", recorder, "取消",
                                               std::vector<std::string>{"确定"});
    // With a cancel title, cancel takes index 0 and the other buttons start at 1.
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    EXPECT_EQ(alert->firstOtherButtonIndex(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "确定");
    alert->show();
    weak = alert;
  }
  ASSERT_FALSE(weak.expired());  // a shown alert keeps itself
  auto alert = weak.lock();
  EXPECT_TRUE(alert->isVisible());
  auto windows = UIApplication::sharedApplication().windows();
  // The alert sits in a window of its own, last in the list and at alert level.
  EXPECT_EQ(windows.back()->windowLevel(), UIWindowLevelAlert);
  loop().advance(kAlertAnimationDuration);
  testkit::tap(*alert->buttonViewAtIndex(1));
  // The tap reports the click and the start of the dismissal at once; didDismiss waits for the
  // animation.
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"willPresent", "didPresent", "clicked 1", "willDismiss 1"}));
  loop().advance(kAlertAnimationDuration);
  EXPECT_EQ(recorder->log.back(), "didDismiss 1");
  EXPECT_FALSE(alert->isVisible());
  // The alert's window is gone and the test's own remains.
  EXPECT_EQ(UIApplication::sharedApplication().windows().size(), 1u);
  alert.reset();
  // After dismissal the test held the last reference, so dropping it must end the alert.
  EXPECT_TRUE(weak.expired());
}

TEST_F(Alerts, DismissingFromCodeIsNoClick) {
  auto alert = std::make_shared<UIAlertView>(std::nullopt, "msg", recorder, std::nullopt,
                                             std::vector<std::string>{"a", "b", "c"});
  // Without a cancel title there is no cancel index, and the other buttons start at 0.
  EXPECT_EQ(alert->cancelButtonIndex(), -1);
  EXPECT_EQ(alert->firstOtherButtonIndex(), 0);
  alert->show();
  recorder->log.clear();
  // Unanimated, so both dismissal calls arrive before this returns, with no turn of the loop and
  // no "clicked" line.
  alert->dismissWithClickedButtonIndex(2, false);
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"willDismiss 2", "didDismiss 2"}));
  // Three buttons stack under the text.
  alert->layoutIfNeeded();
  EXPECT_LT(alert->buttonViewAtIndex(0)->frame().minY(), alert->buttonViewAtIndex(1)->frame().minY());
}

}  // namespace
}  // namespace zelvo::platform
