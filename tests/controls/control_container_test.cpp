/*
 * Presses a touchable item with synthetic fingers and checks the will, did and cancel calls its
 * delegate gets together with its dimmed look. The item's own alpha changes at once while the
 * shown opacity follows over 0.2 seconds, so the tests read both and advance the loop by hand. A
 * disabled item, a delegate with the required call only and a delegate that is gone have their own
 * cases.
 */
#include "src/controls/control_container.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ui/window_test.h"

namespace zelvo {
namespace {

using platform::CGRect;
using testkit::Finger;

// Logs the calls with the item's position.
class Recorder : public ControlContainerDelegate {
 public:
  void controlContainerDidClick(ControlContainer& c) override {
    log.push_back("did" + std::to_string(c.positionForSuperView()));
  }
  void controlContainerWillClick(ControlContainer& c) override {
    log.push_back("will" + std::to_string(c.positionForSuperView()));
  }
  void controlContainerCancelClick(ControlContainer& c) override {
    log.push_back("cancel" + std::to_string(c.positionForSuperView()));
  }
  std::vector<std::string> log;
};

// Implements the required call only.
class ClickOnly : public ControlContainerDelegate {
 public:
  void controlContainerDidClick(ControlContainer&) override { ++clicks; }
  int clicks = 0;
};

class ControlContainerTest : public testkit::WindowTest {
 protected:
  ControlContainerTest() {
    // The position ends up in the log entries, as in "will3", so they also prove which item was
    // passed.
    item->setPositionForSuperView(3);
    item->setDelegate(recorder);
    show(item);
  }
  // The opacity on screen at this moment, which differs from alpha() while the look comes back.
  double shownAlpha() { return platform::layerDouble(item->layer().presentationValueForKey("opacity")); }

  std::shared_ptr<ControlContainer> item = std::make_shared<ControlContainer>(CGRect::make(20, 100, 200, 60));
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(ControlContainerTest, ThePressedLookDimsAtOnceAndComesBackOverAFifthOfASecond) {
  {
    // Making the finger already puts it down, so the dimmed look and the will call are there
    // before any move.
    Finger finger(*item);
    EXPECT_DOUBLE_EQ(item->alpha(), 0.3);
    EXPECT_DOUBLE_EQ(shownAlpha(), 0.3);
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"will3"}));
    finger.lift();
    // The click is told at once, while the look is still coming back.
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"will3", "did3"}));
  }
  // No loop time has passed since the lift: the item's alpha is back at 1, the shown one still at
  // 0.3.
  EXPECT_DOUBLE_EQ(item->alpha(), 1.0);
  EXPECT_DOUBLE_EQ(shownAlpha(), 0.3);
  loop().advance(0.1);
  EXPECT_GT(shownAlpha(), 0.3);
  EXPECT_LT(shownAlpha(), 1.0);
  loop().advance(0.1);
  EXPECT_DOUBLE_EQ(shownAlpha(), 1.0);
}

TEST_F(ControlContainerTest, DraggingOutAndLiftingCancelsTheClick) {
  Finger finger(*item, platform::CGPoint{10, 10});
  // The item is 60 high, so y 300 is well outside; the touch point follows the finger there all
  // the same.
  finger.moveTo({10, 300});
  finger.lift();
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"will3", "cancel3"}));
  EXPECT_EQ(item->currentTouchPoint(), (platform::CGPoint{10, 300}));
  loop().advance(0.2);
  EXPECT_DOUBLE_EQ(shownAlpha(), 1.0);

  // A cancelled touch comes back the same way and keeps the last point.
  recorder->log.clear();
  Finger second(*item, platform::CGPoint{50, 20});
  second.cancel();
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"will3", "cancel3"}));
  EXPECT_EQ(item->currentTouchPoint(), (platform::CGPoint{50, 20}));
  loop().advance(0.2);
  EXPECT_DOUBLE_EQ(shownAlpha(), 1.0);
}

TEST_F(ControlContainerTest, ADisabledItemStaysDimAndTellsNobodyButStillPerformsClicks) {
  item->setEnabled(false);
  EXPECT_DOUBLE_EQ(item->alpha(), 0.3);
  testkit::tap(*item);
  loop().advance(1);
  EXPECT_DOUBLE_EQ(shownAlpha(), 0.3);
  EXPECT_TRUE(recorder->log.empty());

  item->performClick();
  // A click by code has no touch behind it, so only the did call comes, without a will before it.
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"did3"}));
  EXPECT_DOUBLE_EQ(item->alpha(), 0.3);

  item->setEnabled(true);
  EXPECT_DOUBLE_EQ(item->alpha(), 1.0);
}

TEST_F(ControlContainerTest, OptionalCallsAreSkippedAndTheDelegateIsNotKeptAlive) {
  auto clickOnly = std::make_shared<ClickOnly>();
  item->setDelegate(clickOnly);
  testkit::tap(*item);
  {
    Finger finger(*item);
    finger.moveTo({10, 300});
  }
  EXPECT_EQ(clickOnly->clicks, 1);

  // This was the last owner, so the container's delegate reads as null from here on.
  clickOnly.reset();
  EXPECT_EQ(item->delegate(), nullptr);
  testkit::tap(*item);  // nobody to tell
  item->performClick();
  EXPECT_DOUBLE_EQ(item->alpha(), 1.0);
}

}  // namespace
}  // namespace zelvo
