/*
 * Drives RollDownMenu alone and RollDown on a window, with a clock the tests advance by hand.
 * RollDown puts a clipping container and two covers on the key window and slides the menu down
 * inside the container over 0.3 seconds. Tapping an entry reports its position and leaves the menu
 * open, while tapping either cover starts the roll-up. Delegate calls and completion blocks go
 * into one log, so their relative order can be compared as a list of strings.
 */
#include "src/controls/roll_down.h"

#include <gtest/gtest.h>

#include "platform/ui/application.h"
#include "tests/controls/popup_fixture.h"

namespace zelvo {
namespace {

using platform::CGPoint;
using platform::CGRect;
using testkit::CallLog;

// Each title ends in its own index, so a row's text shows which entry it was built from.
std::vector<RollItem> entries(int count) {
  std::vector<RollItem> items;
  for (int i = 0; i < count; ++i) items.emplace_back("shuxue_item", std::string("科目") + std::to_string(i));
  return items;
}

// Tests also add "block" to this log from completion blocks, which places a block among the
// delegate calls in true order.
class RollDownRecorder : public RollDownDelegate, public CallLog {
 public:
  void onRollDown(RollDown&, std::int64_t position) override { add("click" + std::to_string(position)); }
  void rollDownWillDismiss(RollDown&) override { add("willDismiss"); }
  void rollDownDidDismiss(RollDown&) override { add("didDismiss"); }
};

class MenuRecorder : public RollDownMenuDelegate, public CallLog {
 public:
  void rollDownMenu(RollDownMenu&, std::int64_t position) override { add("menu" + std::to_string(position)); }
};

using RollDownMenuTest = testkit::PopupTest;

// With two columns, row i sits at x = (i % 2) * 100 and y = (i / 2) * 40. Three entries need two
// lines, so the height is 80; in a single column they need three, so it is 120.
TEST_F(RollDownMenuTest, RowsFillOneOrTwoColumns) {
  struct Case {
    int count;
    bool singleRow;
    std::size_t row;
    CGRect rowFrame;
    double menuHeight;
  } cases[] = {
      {3, false, 1, CGRect::make(100, 0, 100, 40), 80},  // rows 0 and 1 share the first line
      {3, false, 2, CGRect::make(0, 40, 100, 40), 80},   // row 2 alone on the left of the second
      {4, false, 3, CGRect::make(100, 40, 100, 40), 80},
      {3, true, 2, CGRect::make(0, 80, 200, 40), 120},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + (c.singleRow ? " single" : " double"));
    // The height of 1 passed here is replaced by lines times row height, while the origin and
    // width are kept.
    RollDownMenu menu(entries(c.count), CGRect::make(5, 7, 200, 1), 40, RollDownMenuItemStyleGrey, c.singleRow);
    EXPECT_EQ(menu.frame(), CGRect::make(5, 7, 200, c.menuHeight));
    ASSERT_EQ(menu.subviews().size(), static_cast<std::size_t>(c.count));
    EXPECT_EQ(menu.row(c.row).frame(), c.rowFrame);
    EXPECT_EQ(menu.row(c.row).positionInRollDownMenu(), static_cast<std::int64_t>(c.row));
    EXPECT_EQ(menu.row(c.row).style(), RollDownMenuItemStyleGrey);
    EXPECT_EQ(*menu.row(c.row).label()->text(), "科目" + std::to_string(c.row));
  }
  // With no entries there are no lines to count and the menu stays one point high, not zero.
  RollDownMenu empty({}, CGRect::make(0, 0, 200, 1), 40);
  EXPECT_EQ(empty.frame(), CGRect::make(0, 0, 200, 1));
  EXPECT_TRUE(empty.subviews().empty());
}

// Marking a row clears the one marked before: after 4 and then 2, only row 2 is marked.
TEST_F(RollDownMenuTest, AtMostOneRowIsMarked) {
  RollDownMenu menu(entries(5), CGRect::make(0, 0, 200, 1), 40);
  auto marked = [&] {
    std::vector<bool> rows;
    for (std::size_t i = 0; i < 5; ++i) rows.push_back(menu.row(i).isSelected());
    return rows;
  };
  menu.setSelected(true, 4);
  menu.setSelected(true, 2);
  EXPECT_EQ(marked(), (std::vector<bool>{false, false, true, false, false}));
  EXPECT_EQ(argb(menu.row(2).label()->textColor()), 0xFF0099FEu);
  menu.setSelected(false, 2);
  EXPECT_EQ(marked(), std::vector<bool>(5, false));
  menu.setSelected(true, 1);
  // No row has position -1, yet the mark on row 1 goes, so this call serves to clear the
  // selection.
  menu.setSelected(true, -1);
  EXPECT_EQ(marked(), std::vector<bool>(5, false));
}

// The fixture owns the recorder, so it outlives the RollDown objects local to a test. The
// completions counter belongs to the opening animation; dismissal takes its own block.
class RollDownTest : public testkit::PopupTest {
 protected:
  std::shared_ptr<RollDownRecorder> recorder = std::make_shared<RollDownRecorder>();
  int completions = 0;
  std::shared_ptr<RollDown> open(int count, CGPoint anchor = {0, 64}) {
    return RollDown::makeWithAnchorPoint(anchor, entries(count), 50, recorder, [this] { ++completions; });
  }
  // Gives the top edge of the menu as drawn at this moment. The presentation position is the
  // layer's centre, so half the height comes off: a centre at -50 with height 100 gives -100. The
  // view's own frame would not do, since it holds the final place from the start.
  static double shownMenuY(const RollDown& rollDown) {
    const auto& layer = rollDown.rollDownMenu()->layer();
    return std::get<CGPoint>(layer.presentationValueForKey("position")).y - rollDown.rollDownMenu()->bounds().midY();
  }
};

TEST_F(RollDownTest, RollsDownUnderTheAnchorBetweenTwoClearCovers) {
  auto rollDown = open(3, {0, 64});
  auto& container = *rollDown->rollDownMenuContainer();
  // Three entries in two columns make two lines of 50, hence the height of 100. The bottom cover
  // then starts at 64 + 100 = 164 and takes the remaining 503 of the window's 667 points.
  EXPECT_EQ(container.frame(), CGRect::make(0, 64, 375, 100));
  EXPECT_TRUE(container.clipsToBounds());
  EXPECT_EQ(rollDown->rollDownMenu()->frame(), CGRect::make(0, 0, 375, 100));
  EXPECT_EQ(argb(rollDown->rollDownMenu()->backgroundColor()), 0xFFFFFFFFu);
  EXPECT_EQ(rollDown->rollDownMenuTopCover()->frame(), CGRect::make(0, 0, 375, 64));
  EXPECT_EQ(rollDown->rollDownMenuBottomCover()->frame(), CGRect::make(0, 164, 375, 503));
  EXPECT_EQ(rollDown->rollDownMenuBottomCover()->backgroundColor(), std::nullopt);
  // The covers lie above the container, on top of the window.
  auto& views = window().subviews();
  ASSERT_GE(views.size(), 3u);
  EXPECT_EQ(views[views.size() - 3].get(), &container);
  EXPECT_EQ(views.back(), rollDown->rollDownMenuBottomCover());

  // The slide starts one full menu height above the container, where clipping hides it. The
  // completion block must wait for the end of the slide, so it is still uncalled halfway at 0.15
  // seconds.
  EXPECT_DOUBLE_EQ(shownMenuY(*rollDown), -100);
  loop().advance(0.15);
  EXPECT_GT(shownMenuY(*rollDown), -100);
  EXPECT_LT(shownMenuY(*rollDown), 0);
  EXPECT_EQ(completions, 0);
  loop().advance(0.15);
  EXPECT_DOUBLE_EQ(shownMenuY(*rollDown), 0);
  EXPECT_EQ(completions, 1);
}

TEST_F(RollDownTest, AnEntryTapIsReportedAndACoverTapRollsItUp) {
  auto menuRecorder = std::make_shared<MenuRecorder>();
  auto rollDown = open(4);
  loop().advance(0.3);
  testkit::tap(rollDown->rollDownMenu()->row(3));
  testkit::tap(rollDown->rollDownMenu()->row(0));
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"click3", "click0"}));
  EXPECT_TRUE(isOnWindow(*rollDown->rollDownMenu()));

  // The first point lies on the top cover, which ends at y = 64, and the second on the bottom
  // cover, which starts at 164. The menu opened before the loop is still up, but the newer covers
  // lie above it and take the tap.
  for (CGPoint point : {CGPoint{200, 30}, CGPoint{200, 400}}) {
    SCOPED_TRACE(point.y);
    auto again = open(4);
    loop().advance(0.3);
    // Empties the log, so that what follows comes from the cover tap alone.
    recorder->take();
    testkit::tap(window(), point);
    // willDismiss is sent at the tap itself; didDismiss waits until the 0.3 second roll-up is over
    // and the views are off the window.
    EXPECT_EQ(recorder->take(), (std::vector<std::string>{"willDismiss"}));
    loop().advance(0.15);
    EXPECT_LT(shownMenuY(*again), 0);
    EXPECT_TRUE(isOnWindow(*again->rollDownMenuContainer()));
    loop().advance(0.15);
    EXPECT_EQ(recorder->take(), (std::vector<std::string>{"didDismiss"}));
    for (platform::UIView* view : std::initializer_list<platform::UIView*>{again->rollDownMenu().get(), again->rollDownMenuContainer().get(),
                       again->rollDownMenuTopCover().get(), again->rollDownMenuBottomCover().get()}) {
      EXPECT_EQ(view->superview(), nullptr);
    }
  }
}

TEST_F(RollDownTest, DismissalEventsComeInOrderAndTheBlockLast) {
  auto rollDown = open(0, {40, 64});
  // An empty menu is one point high; with an anchor x the menu runs past the window's right edge.
  EXPECT_EQ(rollDown->rollDownMenuContainer()->frame(), CGRect::make(40, 64, 375, 1));
  EXPECT_EQ(testkit::frameOnScreen(*rollDown->rollDownMenu()).maxX(), 415);
  loop().advance(0.3);
  rollDown->dismissRollDownMenuWithCompletion([this] { recorder->add("block"); });
  loop().advance(0.3);
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"willDismiss", "didDismiss", "block"}));

  // Dropped while rolling up, it still leaves nothing behind.
  auto dropped = open(2);
  // Holding the container here keeps it alive after the RollDown is gone, so its superview can
  // still be checked.
  auto container = dropped->rollDownMenuContainer();
  dropped->dismissRollDownMenuWithCompletion();
  // The roll-up has only begun at this point, so removing the views must not depend on the caller
  // keeping the RollDown.
  dropped.reset();
  loop().advance(0.3);
  EXPECT_EQ(container->superview(), nullptr);
}

TEST_F(RollDownTest, WithoutAKeyWindowNothingIsShown) {
  // The key window must be cleared before open, which looks for it while building the menu.
  platform::UIApplication::sharedApplication().setKeyWindow(nullptr);
  auto rollDown = open(3);
  EXPECT_EQ(rollDown->rollDownMenu(), nullptr);
  loop().advance(1);
  // With no menu to roll up, neither the delegate nor the block is called, so a caller can't count
  // on the block for cleanup.
  rollDown->dismissRollDownMenuWithCompletion([this] { recorder->add("block"); });
  loop().advance(1);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(recorder->take().empty());
}

}  // namespace
}  // namespace zelvo
