/*
 * Tests a panel of subject names that rolls down from a given height, and the menu rows, by
 * showing them, stepping time and sending touches. The recorders turn delegate calls into strings,
 * and take() hands over those logged since the previous take, so each check covers one step.
 * Showing reports willShow at once and didShow after 0.3 s; a tap that dismisses reports
 * willDismiss at once and didDismiss after another 0.3 s, when the panel has left the window.
 */
#include "src/controls/study_roll_down.h"

#include <gtest/gtest.h>

#include "src/controls/roll_down_menu_item_view.h"
#include "tests/controls/popup_fixture.h"

namespace zelvo {
namespace {

using platform::CGPoint;
using platform::CGRect;
using testkit::CallLog;
using testkit::Finger;

// Seven is not a multiple of three, so the last row holds one name and two empty cells. The tap
// test relies on those empty cells.
const std::vector<std::string> kStudyRollDownSubjects = {"语文", "数学", "英语", "物理", "化学", "生物", "政治"};

class StudyRollDownRecorder : public StudyRollDownDelegate, public CallLog {
 public:
  // The position goes into the string, so one comparison checks both the call and its argument, as
  // in "click4".
  void studyRollDown(StudyRollDown&, std::int32_t position) override { add("click" + std::to_string(position)); }
  void studyRollDownWillShow(StudyRollDown&) override { add("willShow"); }
  void studyRollDownDidShow(StudyRollDown&) override { add("didShow"); }
  void studyRollDownWillDismiss(StudyRollDown&) override { add("willDismiss"); }
  void studyRollDownDidDismiss(StudyRollDown&) override { add("didDismiss"); }
};

class StudyRollDownTest : public testkit::PopupTest {
 protected:
  std::shared_ptr<StudyRollDown> rollDown = StudyRollDown::newStudyRollDownWithItems(kStudyRollDownSubjects);
  std::shared_ptr<StudyRollDownRecorder> recorder = std::make_shared<StudyRollDownRecorder>();
  // Members are initialised before this body runs, so both the panel and the recorder exist by
  // now. The fixture keeps the recorder alive for the whole test.
  StudyRollDownTest() { rollDown->setDelegate(recorder); }
  // The cast is unchecked and needs every subview of the content to be a ControlContainer. An
  // index past the end throws from at(), and a panel built from an empty list has no content to
  // call this on.
  ControlContainer& item(std::size_t i) {
    return static_cast<ControlContainer&>(*rollDown->content()->subviews().at(i));
  }
};

TEST_F(StudyRollDownTest, SevenSubjectsFillThreeColumnsOfThreeRows) {
  EXPECT_EQ(rollDown->frame(), CGRect::make(0, 0, 375, 667));
  // Seven items in three columns need three rows, and 3 × 44 = 132. Each column is 375 / 3 = 125
  // wide.
  EXPECT_EQ(rollDown->content()->frame(), CGRect::make(0, 0, 375, 132));
  ASSERT_EQ(rollDown->content()->subviews().size(), 7u);
  EXPECT_EQ(item(1).frame(), CGRect::make(125, 0, 125, 44));
  // Item i sits in column i % 3 and row i / 3. Item 5 is in column 2 of row 1, at (250, 44), and
  // item 6 starts row 2, at (0, 88).
  EXPECT_EQ(item(5).frame(), CGRect::make(250, 44, 125, 44));
  EXPECT_EQ(item(6).frame(), CGRect::make(0, 88, 125, 44));
  EXPECT_EQ(item(6).positionForSuperView(), 6);
  EXPECT_EQ(item(6).sign(), "政治");

  // Labels sit 22 in from the left, centred, and 22 in from the right, centred down the item.
  auto& labels = rollDown->cachedItemViews();
  // Labels 3, 4 and 5 are the middle row, one for each column. Their frames are relative to their
  // own item: the centre is 125 / 2 = 62.5, the right edge 125 - 22 = 103 and the middle 44 / 2 =
  // 22.
  EXPECT_EQ(labels[3]->frame().minX(), 22);
  EXPECT_DOUBLE_EQ(labels[4]->frame().midX(), 62.5);
  EXPECT_DOUBLE_EQ(labels[5]->frame().maxX(), 103);
  EXPECT_DOUBLE_EQ(labels[5]->frame().midY(), 22);
  EXPECT_EQ(labels[0]->font().pointSize(), 18);

  auto empty = StudyRollDown::newStudyRollDownWithItems({});
  // With no names there is no content view at all, so the result is null and not an empty view.
  EXPECT_EQ(empty->content(), nullptr);
}

TEST_F(StudyRollDownTest, OnlyTheLastHighlightedItemIsHighlighted) {
  auto& labels = rollDown->cachedItemViews();
  rollDown->setHightlightedPosition(2);
  rollDown->setHightlightedPosition(5);
  for (std::size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(labels[i]->isHighlighted(), i == 5) << i;
  // 9 is past the last index, 6. It clears the highlight from every label, and the position is
  // still stored as given, without clamping.
  rollDown->setHightlightedPosition(9);
  for (auto& label : labels) EXPECT_FALSE(label->isHighlighted());
  EXPECT_EQ(rollDown->cachedHighlightedPosition(), 9);
}

TEST_F(StudyRollDownTest, RollsDownBelowTheLineAndAnyTapOutsideThePanelDismisses) {
  rollDown->showAtY(64);
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"willShow"}));
  ASSERT_TRUE(isOnWindow(*rollDown));
  // The container runs from the line to the bottom of the screen: 667 - 64 = 603.
  EXPECT_EQ(rollDown->backgroundContainer()->frame(), CGRect::make(0, 64, 375, 603));
  EXPECT_TRUE(rollDown->backgroundContainer()->clipsToBounds());
  // The blurred picture lies exactly over the screen below the line.
  EXPECT_EQ(testkit::frameOnScreen(*rollDown->blurBackgroundView()), CGRect::make(0, 0, 375, 667));
  EXPECT_EQ(rollDown->backgroundCover()->frame(), CGRect::make(0, 64, 375, 603));
  EXPECT_EQ(rollDown->topCover()->frame(), CGRect::make(0, 0, 375, 64));
  EXPECT_EQ(rollDown->contentCover()->frame(), CGRect::make(0, 64, 375, 132));
  std::vector<platform::UIView*> order;
  // Subviews run from back to front. The panel's cover comes last, so it lies above the background
  // cover, whose area from y 64 down includes the panel's.
  for (auto& v : rollDown->subviews()) order.push_back(v.get());
  EXPECT_EQ(order, (std::vector<platform::UIView*>{rollDown->backgroundContainer().get(), rollDown->backgroundCover().get(),
                                                  rollDown->topCover().get(), rollDown->contentCover().get()}));

  // The panel rolls out of the line over 0.3 s while the cover darkens to half.
  auto shownY = [&] { return std::get<CGPoint>(rollDown->content()->layer().presentationValueForKey("position")).y; };
  EXPECT_DOUBLE_EQ(shownY(), -66);
  loop().advance(0.15);
  EXPECT_GT(shownY(), -66);
  EXPECT_LT(shownY(), 66);
  loop().advance(0.15);
  EXPECT_DOUBLE_EQ(shownY(), 66);
  EXPECT_DOUBLE_EQ(shownAlpha(*rollDown->backgroundCover()), 0.5);
  EXPECT_DOUBLE_EQ(shownAlpha(*rollDown->blurBackgroundView()), 1);
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"didShow"}));

  // The area above the line is not covered, yet a tap there dismisses.
  EXPECT_EQ(rollDown->topCover()->backgroundColor()->alpha(), 0);
  // y 30 lies in the top cover, which spans 0 to 64. Being fully transparent does not stop it from
  // taking the tap.
  testkit::tap(window(), CGPoint{200, 30});
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"willDismiss"}));
  loop().advance(0.3);
  EXPECT_FALSE(isOnWindow(*rollDown));
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"didDismiss"}));
}

TEST_F(StudyRollDownTest, ATapOnANameReportsItAndLeavesThePanelOpen) {
  rollDown->showAtY(64);
  loop().advance(0.3);
  // Throws away willShow and didShow so that the next check sees the tap alone.
  recorder->take();
  testkit::tap(item(4));
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"click4"}));
  // The empty cells of the last row take taps without a call; below the panel closes it.
  testkit::tap(window(), CGPoint{200, 64 + 110});
  EXPECT_TRUE(recorder->take().empty());
  testkit::tap(window(), CGPoint{200, 400});
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"willDismiss"}));
  loop().advance(0.3);
  EXPECT_FALSE(isOnWindow(*rollDown));
}

TEST_F(StudyRollDownTest, TheWindowHoldsThePanelOnlyWhileItShows) {
  std::weak_ptr<StudyRollDown> watched = rollDown;
  rollDown->showAtY(64);
  // Drops the fixture's own reference, so from here the window must keep the panel alive. Neither
  // rollDown nor item() can be used in the rest of this test.
  rollDown.reset();
  loop().advance(0.3);
  ASSERT_FALSE(watched.expired());
  testkit::tap(window(), CGPoint{200, 400});
  loop().advance(0.3);
  // Once the dismissal has finished, nothing may still hold the panel, whether the window or a
  // completed animation.
  EXPECT_TRUE(watched.expired());
}

class StudyMenuRecorder : public RollDownMenuItemViewDelegate, public CallLog {
 public:
  void rollDownMenuItemViewDidClick(RollDownMenuItemView& row) override {
    add("click" + std::to_string(row.positionInRollDownMenu()));
  }
};

TEST_F(StudyRollDownTest, MenuRowsOfBothStyles) {
  auto menu = std::make_shared<StudyMenuRecorder>();
  auto plain = std::make_shared<RollDownMenuItemView>(std::string("数学"), "missing_icon", CGRect::make(0, 0, 200, 60));
  auto tile = std::make_shared<RollDownMenuItemView>(std::string("英语"), "missing_icon", CGRect::make(0, 60, 200, 60),
                                                     RollDownMenuItemStyleGrey);
  plain->setPositionInRollDownMenu(0);
  tile->setPositionInRollDownMenu(1);
  plain->setDelegate(menu);
  tile->setDelegate(menu);
  show(plain);
  show(tile);

  // The icon is inset by 10 in a row 60 high, which leaves 60 - 2 × 10 = 40 a side. The label
  // starts at 60, just past the icon and its margins.
  EXPECT_EQ(plain->icon()->frame(), CGRect::make(10, 10, 40, 40));
  EXPECT_EQ(plain->label()->frame(), CGRect::make(60, 0, 150, 60));
  EXPECT_EQ(plain->label()->font().pointSize(), 20);
  EXPECT_EQ(*plain->label()->text(), "数学");
  EXPECT_EQ(plain->backgroundColor(), std::nullopt);
  EXPECT_EQ(argb(tile->backgroundColor()), 0xFFAAAAAAu);

  // A plain row dims while pressed and comes back over 0.2 s; a tap tells the menu.
  {
    // The finger presses when it is built and lifts when the scope ends, so the braces mark how
    // long the press lasts.
    Finger finger(*plain);
    EXPECT_DOUBLE_EQ(plain->label()->alpha(), 0.3);
    EXPECT_DOUBLE_EQ(plain->icon()->alpha(), 0.3);
  }
  // No time has passed since the lift, so the dimmed value still shows; the fade back needs the
  // 0.2 s that follow.
  EXPECT_DOUBLE_EQ(shownAlpha(*plain->label()), 0.3);
  loop().advance(0.2);
  EXPECT_DOUBLE_EQ(shownAlpha(*plain->label()), 1);
  EXPECT_EQ(menu->take(), (std::vector<std::string>{"click0"}));

  // A tile turns its text blue while pressed; dragged out it turns back and tells nobody.
  {
    Finger finger(*tile);
    EXPECT_EQ(argb(tile->label()->textColor()), 0xFF0099FEu);
    // y 200 is well outside the tile, whose frame ends at 120, so the lift at the end of the scope
    // must not count as a click.
    finger.moveTo({100, 200});
  }
  EXPECT_EQ(argb(tile->label()->textColor()), 0xFF666666u);
  EXPECT_TRUE(menu->take().empty());

  // Selection shows differently in each style: the plain row turns its text blue, while the grey
  // tile turns its background white.
  plain->setSelected(true);
  tile->setSelected(true);
  EXPECT_EQ(argb(plain->label()->textColor()), 0xFF0099FEu);
  EXPECT_EQ(argb(tile->backgroundColor()), 0xFFFFFFFFu);
  tile->setSelected(false);
  EXPECT_EQ(argb(tile->backgroundColor()), 0xFFAAAAAAu);
  plain->setEnabled(false);
  // Disabling dims the row as a whole, while a press dims only its label and icon.
  EXPECT_DOUBLE_EQ(plain->alpha(), 0.3);
}

}  // namespace
}  // namespace zelvo
