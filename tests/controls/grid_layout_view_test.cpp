/*
 * Checks a popup panel that lays entries out in rows of four, with an optional row of buttons
 * below, and closes when the area around it is tapped. One group of tests builds panels and
 * compares frames without showing them. The other steps the test loop's clock through the 0.2 s
 * opening and closing and compares the recorded delegate calls at each stage. Taking the calls
 * also empties the log, so each comparison covers what happened since the last one. The final test
 * follows ownership: a shown panel outlives the caller's pointer and is freed once it has closed.
 */
#include "src/controls/grid_layout_view.h"

#include <gtest/gtest.h>

#include "src/controls/single_line_view.h"
#include "tests/controls/popup_fixture.h"

namespace zelvo {
namespace {

using platform::CGPoint;
using platform::CGRect;
using testkit::CallLog;

// Gives each entry its own image name and title, so a cell with the wrong entry can be told by its
// label.
std::vector<RollItem> gridEntries(std::size_t n) {
  std::vector<RollItem> items;
  for (std::size_t i = 0; i < n; ++i) items.emplace_back("avatar_" + std::to_string(i), "头像" + std::to_string(i));
  return items;
}

class GridRecorder : public GridLayoutViewDelegate, public CallLog {
 public:
  void gridLayoutViewDidClickItemAtPosition(GridLayoutView&, std::int64_t position) override {
    add("item" + std::to_string(position));
  }
  void gridLayoutViewDidClickButtonAtPosition(GridLayoutView&, std::int64_t position) override {
    add("button" + std::to_string(position));
  }
  void gridLayoutViewWillShow(GridLayoutView&) override { add("willShow"); }
  void gridLayoutViewDidShow(GridLayoutView&) override { add("didShow"); }
  void gridLayoutViewWillDismiss(GridLayoutView&) override { add("willDismiss"); }
  void gridLayoutViewDidDismiss(GridLayoutView& grid) override {
    // Notes whether the grid still has a window at the time of the call, which fixes the order of
    // the last call and the removal. A grid without entries is not on a window, so it logs the
    // plain form.
    add(grid.window() ? "didDismiss on window" : "didDismiss");
  }
};

class GridLayoutViewTest : public testkit::PopupTest {
 protected:
  std::shared_ptr<GridLayoutView> make(std::size_t n, std::int32_t style, std::vector<std::string> buttons = {}) {
    auto grid = std::make_shared<GridLayoutView>(gridEntries(n), style, nullptr, buttons);
    grid->setDelegate(recorder);
    return grid;
  }
  // Looks at direct subviews alone and keeps the separators of one direction, in subview order.
  static std::vector<CGRect> lines(const GridLayoutView& grid, bool horizontal) {
    std::vector<CGRect> frames;
    for (auto& v : grid.subviews()) {
      auto* line = dynamic_cast<SingleLineView*>(v.get());
      if (line && line->direction() == horizontal) frames.push_back(line->frame());
    }
    return frames;
  }

  std::shared_ptr<GridRecorder> recorder = std::make_shared<GridRecorder>();
};

TEST_F(GridLayoutViewTest, EntriesFillRowsOfFourAndButtonsShareTheWidth) {
  // The panel is 280 wide, four cells of 70, and its height is rows times cell height plus 44 when
  // buttons show. Six entries with two buttons make 2 * 95 + 44 = 234. Four entries fill one row
  // without opening a second. Three buttons get 280 / 3 cut to 93 each, which leaves one point
  // over at the right.
  struct Case {
    const char* name;
    std::size_t entries;
    std::int32_t style;
    std::vector<std::string> buttons;
    double cellHeight;
    double panelHeight;
    double buttonWidth;
  };
  // The style is a set of bits: 1 shows the icon, 2 the label and 4 the button row. Buttons need
  // both the bit and titles, as the last two cases show. A label-only cell is lower by the icon's
  // 42 points: 95 - 42 = 53.
  const std::vector<Case> cases = {
      {"share panel", 6, 3, {}, 95, 190, 0},
      {"avatars", 6, 7, {"相册", "拍照"}, 95, 234, 140},
      {"three buttons", 4, 7, {"一", "二", "三"}, 95, 139, 93},
      {"five entries", 5, 3, {}, 95, 190, 0},
      {"labels only", 4, 2, {}, 53, 53, 0},
      {"buttons bit without titles", 4, 7, {}, 95, 95, 0},
      {"titles without the buttons bit", 4, 3, {"相册"}, 95, 95, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto grid = make(c.entries, c.style, c.buttons);
    EXPECT_EQ(grid->frame(), CGRect::make(47.5, (667 - c.panelHeight) / 2, 280, c.panelHeight));
    ASSERT_EQ(grid->itemViews().size(), c.entries);
    for (std::size_t i = 0; i < c.entries; ++i) {
      EXPECT_EQ(grid->itemViews()[i]->frame(),
                CGRect::make(70.0 * (i % 4), c.cellHeight * (i / 4), 70, c.cellHeight));
      EXPECT_EQ(grid->itemViews()[i]->sign(), "item");
    }
    // A zero width marks a case that expects no buttons, even where it passes titles.
    const std::size_t buttons = c.buttonWidth ? c.buttons.size() : 0;
    ASSERT_EQ(grid->buttonViews().size(), buttons);
    const double rowY = c.panelHeight - 44;
    for (std::size_t j = 0; j < buttons; ++j) {
      EXPECT_EQ(grid->buttonViews()[j]->frame(), CGRect::make(c.buttonWidth * j, rowY, c.buttonWidth, 44));
    }
    if (buttons) {
      EXPECT_EQ(lines(*grid, true), (std::vector<CGRect>{CGRect::make(0, rowY, 280, 1)}));
      auto verticals = lines(*grid, false);
      // Vertical lines stand between neighbouring buttons, so there is one fewer than there are
      // buttons, and a single horizontal line tops the row.
      ASSERT_EQ(verticals.size(), buttons - 1);
      EXPECT_EQ(verticals.front(), CGRect::make(c.buttonWidth, rowY, 1, 44));
    } else {
      EXPECT_TRUE(lines(*grid, true).empty());
    }
  }

  // The icon and the label of a cell, by style.
  auto both = make(1, 3);
  auto& cell = *both->itemViews()[0];
  ASSERT_EQ(cell.subviews().size(), 2u);
  EXPECT_EQ(cell.subviews()[0]->frame(), CGRect::make(14, 14, 42, 42));
  auto& label = static_cast<platform::UILabel&>(*cell.subviews()[1]);
  EXPECT_EQ(label.frame(), CGRect::make(0, 61, 70, 20));
  EXPECT_EQ(*label.text(), "头像0");
  EXPECT_EQ(argb(label.textColor()), 0xFF555555u);
  auto labelOnly = make(1, 2);
  ASSERT_EQ(labelOnly->itemViews()[0]->subviews().size(), 1u);
  // With no icon the label moves up by the icon's height, from 61 to 19.
  EXPECT_EQ(labelOnly->itemViews()[0]->subviews()[0]->frame(), CGRect::make(0, 19, 70, 20));
}

TEST_F(GridLayoutViewTest, TheCustomizeCallbackGetsEachCellsViews) {
  std::vector<std::string> seen;
  // The callback runs while the grid is being constructed, so the list is already full on the next
  // statement.
  GridLayoutView grid(gridEntries(3), 3, [&](platform::UIImageView* icon, platform::UILabel* label, std::int64_t index) {
    ASSERT_TRUE(icon && label);
    icon->layer().setCornerRadius(5);
    seen.push_back(*label->text() + "@" + std::to_string(index));
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"头像0@0", "头像1@1", "头像2@2"}));
  EXPECT_EQ(grid.itemViews()[2]->subviews()[0]->layer().cornerRadius(), 5);
  // A style without the icon bit still calls back, with a null icon; a callback must check it
  // before use.
  GridLayoutView labels(gridEntries(1), 2, [&](platform::UIImageView* icon, platform::UILabel*, std::int64_t) {
    EXPECT_EQ(icon, nullptr);
  });
}

TEST_F(GridLayoutViewTest, ZoomsInAndOutTellingTheDelegateAtEachEnd) {
  auto grid = make(6, 7, {"相册", "拍照"});
  grid->show();
  auto& container = *grid->gridLayoutContainer();
  // The first call is made inside show() itself, while the second waits for the end of the
  // animation.
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"willShow"}));
  ASSERT_TRUE(isOnWindow(*grid));
  EXPECT_EQ(window().subviews().back().get(), &container);
  EXPECT_EQ(argb(grid->gridLayoutBackgroundView()->backgroundColor()), 0x77000000u);
  EXPECT_DOUBLE_EQ(shownScale(container), 0.3);
  EXPECT_DOUBLE_EQ(shownAlpha(container), 0);
  loop().advance(0.1);
  EXPECT_GT(shownScale(container), 0.3);
  EXPECT_TRUE(recorder->take().empty());
  loop().advance(0.1);
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"didShow"}));
  EXPECT_DOUBLE_EQ(shownScale(container), 1);
  EXPECT_DOUBLE_EQ(shownAlpha(container), 1);
  EXPECT_DOUBLE_EQ(shownAlpha(*grid->gridLayoutBackgroundView()), 1);

  // Taps on cells and buttons report and leave the grid open; the empty half of the last row
  // takes the tap without a call.
  testkit::tap(*grid->itemViews()[5]);
  testkit::tap(*grid->buttonViews()[1]);
  // The last row holds two cells, up to x = 140, and its buttons start at y = 190, so this point
  // lies where position 7 would be.
  testkit::tap(*grid, CGPoint{250, 150});
  // A full second is far longer than the closing takes, so a dismissal started by one of these
  // taps would show up here.
  loop().advance(1);
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"item5", "button1"}));
  EXPECT_TRUE(isOnWindow(*grid));

  testkit::tap(window(), CGPoint{20, 333});  // beside the panel
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"willDismiss"}));
  // The zoom-out takes 0.15 s of the 0.2 s fade.
  loop().advance(0.14);
  EXPECT_LT(shownScale(container), 0.5);
  EXPECT_LT(shownAlpha(container), 0.25);
  loop().advance(0.06);
  // The delegate hears of the end while the grid is still on its window; the removal follows, as
  // the next checks show.
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"didDismiss on window"}));
  EXPECT_FALSE(isOnWindow(*grid));
  EXPECT_FALSE(grid->gridLayoutBackgroundView()->superview());

  // The same views show again.
  auto first = grid->itemViews()[0];
  grid->show();
  loop().advance(0.2);
  EXPECT_TRUE(isOnWindow(*first));
  grid->dismiss();
  loop().advance(0.2);
}

TEST_F(GridLayoutViewTest, TheFourCoversTileTheWindowAroundThePanel) {
  auto grid = make(6, 3);
  // The panel stands at (47.5, 238.5) with size 280 x 190. The top and bottom covers span the
  // whole width, and the side ones fill just the panel's height, so the covers meet without
  // overlapping: 238.5 + 190 + 238.5 = 667.
  EXPECT_EQ(grid->topCover()->frame(), CGRect::make(0, 0, 375, 238.5));
  EXPECT_EQ(grid->bottomCover()->frame(), CGRect::make(0, 428.5, 375, 238.5));
  EXPECT_EQ(grid->leftCover()->frame(), CGRect::make(0, 238.5, 47.5, 190));
  EXPECT_EQ(grid->rightCover()->frame(), CGRect::make(327.5, 238.5, 47.5, 190));
  for (CGPoint outside : {CGPoint{200, 100}, CGPoint{200, 600}, CGPoint{10, 300}, CGPoint{360, 300}}) {
    grid->show();
    loop().advance(0.2);
    // Drops the opening calls, and from the second round on also the end of the previous closing,
    // so that the tap's own call stands alone.
    recorder->take();
    testkit::tap(window(), outside);
    EXPECT_EQ(recorder->take(), (std::vector<std::string>{"willDismiss"})) << outside.x << "," << outside.y;
    loop().advance(0.2);
  }
}

TEST_F(GridLayoutViewTest, WithoutEntriesOnlyTheDelegateHearsOfItAtEachEnd) {
  // The button title and the buttons bit are both given, yet without entries no panel is built at
  // all.
  auto grid = make(0, 7, {"相册"});
  EXPECT_EQ(grid->gridLayoutContainer(), nullptr);
  EXPECT_TRUE(grid->subviews().empty());
  grid->show();
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"willShow"}));
  // The calls keep the timing of a real animation: nothing at 0.19 s, then the end at 0.2 s.
  loop().advance(0.19);
  EXPECT_TRUE(recorder->take().empty());
  loop().advance(0.01);
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"didShow"}));
  EXPECT_FALSE(isOnWindow(*grid));
  grid->dismiss();
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"willDismiss"}));
  loop().advance(0.2);
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"didDismiss"}));
}

TEST_F(GridLayoutViewTest, NothingHoldsTheGridAfterItsDismissal) {
  std::weak_ptr<GridLayoutView> watched;
  {
    auto grid = make(6, 7, {"相册", "拍照"});
    watched = grid;
    grid->show();
  }
  loop().advance(0.2);
  // The local pointer is gone, so being on screen is what keeps the grid alive here.
  ASSERT_FALSE(watched.expired());
  testkit::tap(window(), CGPoint{20, 20});
  loop().advance(0.2);
  EXPECT_TRUE(watched.expired());
}

}  // namespace
}  // namespace zelvo
