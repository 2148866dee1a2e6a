/*
 * Tests small helpers that tie touches to callbacks, other views or attached data. Taps are
 * simulated on a window, and the handlers write to local counters or lists. Several tests then
 * drop an owner, a receiving view or a callback object and tap again, which shows whose lifetime
 * keeps the connection working.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/control.h"
#include "platform/ui/gestures.h"
#include "src/controls/touch_pass_through_view.h"
#include "src/controls/ui_control_callback.h"
#include "src/controls/ui_data_gesture_recognizer.h"
#include "src/controls/zv_switch.h"
#include "src/controls/zv_table_view.h"
#include "tests/support/ui/window_test.h"

namespace zelvo {
namespace {

using platform::CGPoint;
using platform::CGRect;
using platform::UIControl;
using platform::UIView;

class GestureHelpers : public testkit::WindowTest {};

TEST_F(GestureHelpers, TheDataRecogniserReplacesEveryOtherAndCarriesItsData) {
  auto cover = std::make_shared<UIView>(CGRect::make(0, 0, 375, 667));
  // Interaction starts disabled so the later check can show that attaching the recognizer turns it
  // on; a plain view without it would not receive the tap.
  cover->setUserInteractionEnabled(false);
  cover->addGestureRecognizer(std::make_shared<platform::UISwipeGestureRecognizer>());
  cover->addGestureRecognizer(std::make_shared<platform::UILongPressGestureRecognizer>());
  show(cover);

  auto owner = std::make_shared<int>(0);
  std::vector<std::string> tapped;
  // The handler reads the data from the recognizer it is given, and any_cast throws unless the
  // stored type is exactly std::string.
  auto recognizer = UIDataGestureRecognizer::addGestureForView(
      *cover, owner, [&](UIDataGestureRecognizer& r) { tapped.push_back(std::any_cast<std::string>(r.data())); },
      std::string("row 7"));
  ASSERT_EQ(cover->gestureRecognizers().size(), 1u);
  EXPECT_EQ(cover->gestureRecognizers()[0], recognizer);
  EXPECT_TRUE(cover->isUserInteractionEnabled());
  EXPECT_EQ(recognizer->numberOfTapsRequired(), 1);

  testkit::tap(*cover);
  EXPECT_EQ(tapped, (std::vector<std::string>{"row 7"}));
  // The action belongs to its owner.
  owner.reset();
  testkit::tap(*cover);
  EXPECT_EQ(tapped.size(), 1u);
}

TEST_F(GestureHelpers, APassThroughViewHandsItsTouchesToItsReceivingView) {
  // The receiving view lies elsewhere; the pass-through strip sits above a button.
  auto receiver = std::make_shared<UIControl>(CGRect::make(100, 400, 50, 50));
  auto below = std::make_shared<UIControl>(CGRect::make(0, 100, 375, 100));
  // The strip covers the button exactly, and its inner control fills it. Shown last, it lies in
  // front, so the three counters tell which layer received a touch.
  auto strip = std::make_shared<TouchPassThroughView>(CGRect::make(0, 100, 375, 100));
  auto inner = std::make_shared<UIControl>(CGRect::make(0, 0, 375, 100));
  strip->addSubview(inner);
  show(receiver);
  show(below);
  show(strip);
  int received = 0, fellThrough = 0, innerTaps = 0;
  receiver->addTarget([&](UIControl&, platform::UIEvent*) { ++received; }, platform::UIControlEventTouchDown);
  below->addTarget([&](UIControl&, platform::UIEvent*) { ++fellThrough; }, platform::UIControlEventTouchDown);
  inner->addTarget([&](UIControl&, platform::UIEvent*) { ++innerTaps; }, platform::UIControlEventTouchDown);

  // Without a receiving view every touch falls through.
  testkit::tap(*strip);
  EXPECT_EQ(fellThrough, 1);

  strip->setPassView(receiver);
  // The touch lands at (300, 150) in the window, far from the receiver's own frame at (100, 400).
  // It still gets the touch, ahead of both the inner control and the button behind.
  EXPECT_EQ(testkit::tap(*strip, CGPoint{300, 50}), receiver);
  EXPECT_EQ(received, 1);
  EXPECT_EQ(fellThrough, 1);
  EXPECT_EQ(innerTaps, 0);
  // Outside the strip it changes nothing.
  EXPECT_EQ(window().hitTest({10, 300}, nullptr).get(), &window());

  // The receiving view is not kept alive by the strip.
  receiver->removeFromSuperview();
  receiver.reset();
  EXPECT_EQ(strip->passView(), nullptr);
  testkit::tap(*strip);
  EXPECT_EQ(fellThrough, 2);
}

TEST_F(GestureHelpers, SwitchAndTableCarryTheirDictionaries) {
  auto toggle = std::make_shared<ZVSwitch>(CGRect::make(10, 10, 51, 31));
  toggle->setExtraData({{"title", "自动关灯"}});
  show(toggle);
  std::vector<std::string> changed;
  toggle->addTarget(
      [&](UIControl& sender, platform::UIEvent*) {
        // The handler finds the dictionary through its sender, so nothing but the control has to
        // be passed along.
        changed.push_back(static_cast<ZVSwitch&>(sender).extraData()["title"].get<std::string>());
      },
      platform::UIControlEventValueChanged);
  testkit::tap(*toggle);
  EXPECT_EQ(changed, (std::vector<std::string>{"自动关灯"}));
  EXPECT_TRUE(toggle->isOn());

  ZVTableView table(CGRect::make(0, 0, 320, 480));
  EXPECT_TRUE(table.extraData().is_null());
  table.setExtraData({{"index", 2}});
  EXPECT_EQ(table.extraData()["index"], 2);
}

TEST_F(GestureHelpers, AControlCallbackRunsForItsEventsWhileItsCreatorKeepsIt) {
  auto control = std::make_shared<UIControl>(CGRect::make(0, 100, 100, 100));
  show(control);
  int calls = 0;
  auto callback = UIControlCallback::initWithControl(
      *control, [&] { ++calls; }, platform::UIControlEventTouchDown | platform::UIControlEventTouchUpInside);
  testkit::tap(*control);
  // One tap sends a touch-down and a touch-up inside, and both are in the mask, hence two calls.
  EXPECT_EQ(calls, 2);

  // An empty block silences the callback without detaching it. The new block would add 10 for each
  // event, so a count still at 2 proves that dropping the object ended the connection.
  callback->setCallbackBlock(nullptr);
  testkit::tap(*control);
  EXPECT_EQ(calls, 2);
  callback->setCallbackBlock([&] { calls += 10; });
  callback.reset();
  testkit::tap(*control);
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace zelvo
