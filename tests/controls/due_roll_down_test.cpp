/*
 * Drives a two-column drop-down menu on a test window whose clock is moved by hand, and checks its
 * layout, animation, reports and removal. Entry trees built here go into the menu, touches arrive
 * through the window or a row, and a recorder logs what comes back as strings. Taking the log
 * empties it, so a test that opens a menu and waits 0.3 seconds has to take the opening completion
 * away before it compares later reports. Frames hold their final values at once, while movement
 * shows in the presentation values.
 */
#include "src/controls/due_roll_down.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/graphics/text_measurer.h"
#include "platform/ui/application.h"
#include "tests/controls/popup_fixture.h"

namespace zelvo {
namespace {

using platform::CGPoint;
using platform::CGRect;
using testkit::CallLog;

// A leaf gets no child list at all instead of an empty one, so a group built with size 0 exercises
// an entry whose children were not set.
std::shared_ptr<RollTreeItem> node(const std::string& label, RollTreeItemList children = {}) {
  auto item = std::make_shared<RollTreeItem>();
  item->setContent(std::make_shared<RollItem>(std::string("shuxue_item"), label));
  if (!children.empty()) item->setChildren(std::make_shared<RollTreeItemList>(std::move(children)));
  return item;
}

// Subject groups with a number of subjects each; group g's subjects are named "g-i".
RollTreeItemList groups(std::initializer_list<int> sizes) {
  RollTreeItemList entries;
  int g = 0;
  for (int size : sizes) {
    RollTreeItemList subjects;
    for (int i = 0; i < size; ++i) subjects.push_back(node(std::to_string(g) + "-" + std::to_string(i)));
    // The long label goes to the second group, so a column width taken from the first entry alone
    // would come out too narrow in the layout test.
    entries.push_back(node(g == 1 ? "一个较长的分组名" : "分组" + std::to_string(g), std::move(subjects)));
    ++g;
  }
  return entries;
}

// Puts the menu's reports into one list, which lets a test compare their order as well as their
// content.
class DueRollDownRecorder : public DueRollDownDelegate, public CallLog {
 public:
  void dueRollDownDidClickOnPrimaryItem(DueRollDown& menu, std::int32_t position) override {
    // What the delegate sees of the secondary column when it hears of the tap.
    auto& secondary = *menu.secondaryRollDownMenu();
    bool marked = false;
    // Reading row(i) up to the subview count relies on the column holding nothing but rows. With
    // three unselected rows, a tap on position 1 logs "primary1 rows3"; a selected row would
    // append " marked".
    for (std::size_t i = 0; i < secondary.subviews().size(); ++i) marked = marked || secondary.row(i).isSelected();
    add("primary" + std::to_string(position) + " rows" + std::to_string(secondary.subviews().size()) +
        (marked ? " marked" : ""));
  }
  void dueRollDownDidClickOnSecondaryItem(DueRollDown&, std::int32_t position) override {
    add("secondary" + std::to_string(position));
  }
  void rollDownWillDismiss(DueRollDown&) override { add("willDismiss"); }
  void rollDownDidDismiss(DueRollDown&) override { add("didDismiss"); }
};

class DueRollDownTest : public testkit::PopupTest {
 protected:
  static constexpr double kRow = 43;
  // The visible height of both columns is 417 points, room for nine full rows of 43.
  static constexpr double kTotal = 667 - 250;

  // The completion writes to the same log as the delegate, so the two can be ordered against each
  // other.
  std::shared_ptr<DueRollDown> open(RollTreeItemList entries, CGPoint anchor = {0, 64}) {
    return DueRollDown::makeWithAnchorPoint(anchor, std::move(entries), kRow, kTotal, recorder,
                                            [this] { recorder->add("completion"); });
  }
  // The presentation position is the layer's centre as drawn mid-animation, so half the height is
  // taken off to get the top edge. For an unscrolled 417-point column at rest this is 208.5 -
  // 208.5 = 0. A scrolled view has a shifted bounds origin, which midY() would include.
  static double shownY(const platform::UIView& view) {
    return std::get<CGPoint>(view.layer().presentationValueForKey("position")).y - view.bounds().midY();
  }
  static std::vector<std::string> labels(const RollDownMenu& menu) {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < menu.subviews().size(); ++i) texts.push_back(menu.row(i).label()->text().value_or(""));
    return texts;
  }

  std::shared_ptr<DueRollDownRecorder> recorder = std::make_shared<DueRollDownRecorder>();
};

TEST_F(DueRollDownTest, TwoColumnsRollDownTogetherUnderTheAnchor) {
  auto menu = open(groups({2, 3, 1}));
  // The left column: the row height, 20 and the widest label in the rows' font, in whole points.
  const double widest = std::floor(
      platform::measureText("一个较长的分组名", platform::UIFont::systemFontOfSize(kRow / 3), {1000000, kRow / 3}, 1)
          .width);
  // 63 is 43 + 20. The measuring box is practically unbounded in width, so the label is not
  // wrapped or cut.
  const double left = std::floor(63 + widest);
  EXPECT_EQ(menu->primaryScrollView()->frame(), CGRect::make(0, 0, left, kTotal));
  EXPECT_EQ(menu->secondaryScrollView()->frame(), CGRect::make(left, 0, 375 - left, kTotal));
  // Three rows take 129 points, less than the visible 417: the scroll view keeps the full height
  // while the menu inside it is as tall as its rows.
  EXPECT_EQ(menu->primaryRollDownMenu()->frame(), CGRect::make(0, 0, left, 3 * kRow));
  EXPECT_EQ(menu->primaryScrollView()->contentSize(), (platform::CGSize{left, 3 * kRow}));
  EXPECT_EQ(argb(menu->primaryScrollView()->backgroundColor()), 0xFFAAAAAAu);
  EXPECT_EQ(menu->primaryRollDownMenu()->row(0).style(), RollDownMenuItemStyleGrey);
  EXPECT_EQ(menu->secondaryRollDownMenu()->row(0).style(), RollDownMenuItemStylePlain);
  EXPECT_EQ(labels(*menu->secondaryRollDownMenu()), (std::vector<std::string>{"0-0", "0-1"}));
  EXPECT_FALSE(menu->primaryScrollView()->showsVerticalScrollIndicator());

  EXPECT_EQ(menu->rollDownMenuContainer()->frame(), CGRect::make(0, 64, 375, kTotal));
  EXPECT_TRUE(menu->rollDownMenuContainer()->clipsToBounds());
  EXPECT_EQ(menu->rollDownMenuTopCover()->frame(), CGRect::make(0, 0, 375, 64));
  // The covers fill what the container leaves free: 64 points above it and 667 - 64 - 417 = 186
  // below, starting at y 481.
  EXPECT_EQ(menu->rollDownMenuBottomCover()->frame(), CGRect::make(0, 64 + kTotal, 375, 667 - 64 - kTotal));
  EXPECT_EQ(window().subviews().back(), menu->rollDownMenuBottomCover());

  // The columns start one full height above the container, whose clipping hides them there.
  // Halfway through the 0.3 seconds the test asks for some progress without depending on the
  // easing curve, but both columns must be at the same height.
  EXPECT_DOUBLE_EQ(shownY(*menu->primaryScrollView()), -kTotal);
  loop().advance(0.15);
  EXPECT_GT(shownY(*menu->primaryScrollView()), -kTotal);
  EXPECT_DOUBLE_EQ(shownY(*menu->secondaryScrollView()), shownY(*menu->primaryScrollView()));
  EXPECT_TRUE(recorder->take().empty());
  loop().advance(0.15);
  EXPECT_DOUBLE_EQ(shownY(*menu->secondaryScrollView()), 0);
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"completion"}));
}

TEST_F(DueRollDownTest, NothingIsShownForNoEntriesANullEntryOrNoWindow) {
  struct Case {
    const char* name;
    RollTreeItemList entries;
    bool keyWindow;
  } cases[] = {
      {"no entries", {}, true},
      {"null first entry", {nullptr, node("分组")}, true},
      {"no key window", groups({2}), false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = window().subviews().size();
    // The key window is set again for each case, so the first two fail because of their entries
    // and the last because of the window.
    platform::UIApplication::sharedApplication().setKeyWindow(c.keyWindow ? &window() : nullptr);
    auto menu = open(c.entries);
    EXPECT_EQ(menu->primaryRollDownMenu(), nullptr);
    EXPECT_EQ(window().subviews().size(), before);
    // Dismissing a menu that was not shown stays silent: neither the delegate nor the block is
    // called, even after a full second.
    menu->dismissDueRollDownMenuWithCompletion([this] { recorder->add("block"); });
    loop().advance(1);
    EXPECT_TRUE(recorder->take().empty());
  }
}

TEST_F(DueRollDownTest, APrimaryTapRefillsTheSecondColumnBeforeItIsReported) {
  auto menu = open(groups({2, 3, 0}));
  loop().advance(0.3);
  recorder->take();
  // The mark on the old column makes the order visible. Were the delegate told before the refill,
  // it would log "primary1 rows2 marked"; the expected "primary1 rows3" proves that the new rows
  // are in place and carry no mark.
  menu->setSecondaryMenuSelected(true, 1);
  testkit::tap(menu->primaryRollDownMenu()->row(1));
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"primary1 rows3"}));
  EXPECT_EQ(labels(*menu->secondaryRollDownMenu()), (std::vector<std::string>{"1-0", "1-1", "1-2"}));
  EXPECT_EQ(menu->secondaryScrollView()->contentSize(), (platform::CGSize{menu->secondaryScrollView()->frame().width(), 3 * kRow}));
  // The menu marks nothing and stays open.
  EXPECT_FALSE(menu->primaryRollDownMenu()->row(1).isSelected());
  EXPECT_TRUE(isOnWindow(*menu->rollDownMenuContainer()));

  testkit::tap(menu->secondaryRollDownMenu()->row(2));
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"secondary2"}));

  // An entry without children, and a position outside the entries, leave an empty column.
  for (int position : {2, 7, -1}) {
    SCOPED_TRACE(position);
    menu->setupSecondaryMenuForPrimaryMenu(position);
    EXPECT_TRUE(menu->secondaryRollDownMenu()->subviews().empty());
    EXPECT_EQ(menu->secondaryRollDownMenu()->frame().height(), 1);
    EXPECT_EQ(menu->secondaryRollDownMenu()->superview(), menu->secondaryScrollView());
  }
}

TEST_F(DueRollDownTest, MarksGoToOneRowOfOneColumn) {
  auto menu = open(groups({3, 3, 3}));
  menu->setPrimaryMenuSelected(true, 2);
  menu->setSecondaryMenuSelected(true, 0);
  // Selecting row 1 takes the mark from row 0, while the mark on primary row 2 survives: selection
  // is exclusive within a column and independent between the two.
  menu->setSecondaryMenuSelected(true, 1);
  EXPECT_TRUE(menu->primaryRollDownMenu()->row(2).isSelected());
  EXPECT_FALSE(menu->secondaryRollDownMenu()->row(0).isSelected());
  EXPECT_TRUE(menu->secondaryRollDownMenu()->row(1).isSelected());
  // The grey tile of the marked entry turns white, to join the white column beside it.
  EXPECT_EQ(argb(menu->primaryRollDownMenu()->row(2).backgroundColor()), 0xFFFFFFFFu);
  EXPECT_EQ(argb(menu->primaryRollDownMenu()->row(0).backgroundColor()), 0xFFAAAAAAu);
}

TEST_F(DueRollDownTest, LongColumnsScrollEachByItself) {
  // Thirty subjects make 1290 points and fifteen groups 645, both over the visible 417, so both
  // columns can scroll. The drag at x 20 starts in the left column and the one at x 300 in the
  // right.
  auto menu = open(groups({30, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
  loop().advance(0.3);
  ASSERT_GT(menu->primaryRollDownMenu()->frame().height(), kTotal);
  testkit::pan(window(), {20, 400}, {20, 200});
  loop().advance(1);
  EXPECT_GT(menu->primaryScrollView()->contentOffset().y, 0);
  EXPECT_EQ(menu->secondaryScrollView()->contentOffset().y, 0);
  testkit::pan(window(), {300, 400}, {300, 250});
  loop().advance(1);
  EXPECT_GT(menu->secondaryScrollView()->contentOffset().y, 0);
  // A rebuilt column keeps its place.
  const double kept = menu->secondaryScrollView()->contentOffset().y;
  // Group 0 again gives 1290 points, so the old offset is still in range; a jump to the top would
  // show as 0.
  menu->setupSecondaryMenuForPrimaryMenu(0);
  EXPECT_EQ(menu->secondaryScrollView()->contentOffset().y, kept);
}

TEST_F(DueRollDownTest, ACoverTapRollsBothColumnsUpAndRemovesEverything) {
  // y 30 falls in the top cover, which ends at 64, and y 600 in the bottom cover, which starts at
  // 481.
  for (CGPoint point : {CGPoint{200, 30}, CGPoint{200, 600}}) {
    SCOPED_TRACE(point.y);
    auto menu = open(groups({2, 2}));
    loop().advance(0.3);
    recorder->take();
    testkit::tap(window(), point);
    // The first report comes with the tap itself, before time moves; the second waits for the end
    // of the roll-up.
    EXPECT_EQ(recorder->take(), (std::vector<std::string>{"willDismiss"}));
    loop().advance(0.15);
    EXPECT_LT(shownY(*menu->primaryScrollView()), 0);
    EXPECT_GT(shownY(*menu->primaryScrollView()), -kTotal);
    loop().advance(0.15);
    EXPECT_EQ(recorder->take(), (std::vector<std::string>{"didDismiss"}));
    // The inner views are checked along with the outer ones, because detaching the container alone
    // would leave them attached inside it. The casts give the list one pointer type.
    for (const platform::UIView* view :
         {static_cast<platform::UIView*>(menu->primaryScrollView().get()), static_cast<platform::UIView*>(menu->secondaryScrollView().get()),
          static_cast<platform::UIView*>(menu->primaryRollDownMenu().get()), static_cast<platform::UIView*>(menu->secondaryRollDownMenu().get()),
          menu->rollDownMenuContainer().get(), menu->rollDownMenuTopCover().get(), menu->rollDownMenuBottomCover().get()}) {
      EXPECT_EQ(view->superview(), nullptr);
    }
  }
  auto menu = open(groups({1}));
  // The dismissal begins while the menu is still rolling down. The opening's completion still
  // arrives, after willDismiss and before didDismiss, and the dismissal's own block runs last.
  menu->dismissDueRollDownMenuWithCompletion([this] { recorder->add("block"); });
  loop().advance(0.3);
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"willDismiss", "completion", "didDismiss", "block"}));
}

}  // namespace
}  // namespace zelvo
