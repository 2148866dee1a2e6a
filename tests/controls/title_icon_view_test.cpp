/*
 * Tests a row of icon buttons: how it spaces them, how its setters act on them and how a tap
 * reaches the row's delegate as a position. The tests read the icons' frames straight after a
 * setter, with no layout pass between, so each setter has to lay the row out at once.
 */
#include "src/controls/title_icon_view.h"

#include <gtest/gtest.h>

#include "tests/support/ui/window_test.h"

namespace zelvo {
namespace {

using platform::CGRect;
using platform::UIColor;

class TitleIconTaps : public TitleIconViewDelegate {
 public:
  void titleIconView(TitleIconView&, std::int64_t position) override { positions.push_back(position); }
  std::vector<std::int64_t> positions;
};

const std::vector<std::string> kPaint{"paint_close_button", "paint_save_button", "paint_clean_button",
                                      "paint_prev_button", "paint_next_button"};

std::vector<double> xs(const TitleIconView& row) {
  std::vector<double> found;
  for (auto& icon : row.icons()) found.push_back(icon->frame().origin.x);
  return found;
}

class TitleIconViewTest : public testkit::WindowTest {};

TEST_F(TitleIconViewTest, IconsSpreadWithOrWithoutEdgeMargins) {
  struct Case {
    const char* name;
    std::size_t count;
    double width, itemWidth;
    bool ignoreEdge;
    std::vector<double> xs;
  };
  // The free width is shared by count - 1 gaps, or count + 1 with edge margins, and the fraction
  // is cut off. Five icons of 38 leave 320 - 190 = 130: 130 / 4 gives 32 and a step of 70, 130 / 6
  // gives 21 and a step of 59. Three of 50 in 100 leave -50, and -50 / 4 is cut towards zero to
  // -12, a step of 38. A single icon has no gap between icons, so it starts at 0.
  for (const auto& c : {
           Case{"edges ignored, gap 32.5 cut to 32", 5, 320, 38, true, {0, 70, 140, 210, 280}},
           Case{"edge margins, gap 130/6 cut to 21", 5, 320, 38, false, {21, 80, 139, 198, 257}},
           Case{"wider than the row overlaps", 3, 100, 50, false, {-12, 26, 64}},
           Case{"one icon, edges ignored", 1, 320, 38, true, {0}},
           Case{"one icon, centred", 1, 320, 38, false, {141}},
       }) {
    std::vector<std::string> names(kPaint.begin(), kPaint.begin() + static_cast<long>(c.count));
    TitleIconView row(names, CGRect::make(0, 0, c.width, 38));
    row.setItemSize({c.itemWidth, c.itemWidth});
    row.setIgnoreEdge(c.ignoreEdge);
    EXPECT_EQ(xs(row), c.xs) << c.name;
    for (auto& icon : row.icons()) {
      // The height is the row's 38 even where the item size asks for 50.
      EXPECT_EQ(icon->frame().size, (platform::CGSize{c.itemWidth, 38})) << c.name;
    }
  }
}

TEST_F(TitleIconViewTest, EveryChangeLaysOutAgainAndKeepsEnabledStates) {
  TitleIconView row(kPaint, CGRect::make(0, 0, 320, 38));
  ASSERT_EQ(row.icons().size(), 5u);
  for (auto& icon : row.icons()) {
    EXPECT_EQ(icon->iconOffset(), 6);  // until the first relayout
    EXPECT_EQ(icon->frame().size, (platform::CGSize{0, 0}));
  }
  row.setItemSize({38, 38});
  row.setIconOffset(8);
  EXPECT_EQ(row.icons()[4]->iconOffset(), 8);
  // Disabled before the next two changes, to show that laying out again does not reset the state.
  row.enableButton(false, 3);
  row.setIgnoreEdge(true);
  EXPECT_EQ(xs(row), (std::vector<double>{0, 70, 140, 210, 280}));
  row.setFrame(CGRect::make(0, 0, 230, 44));
  // (230 - 5 × 38) / 4 = 10, so the step is 48.
  EXPECT_EQ(xs(row), (std::vector<double>{0, 48, 96, 144, 192}));
  EXPECT_EQ(row.icons()[0]->frame().size.height, 44);
  EXPECT_FALSE(row.icons()[3]->isEnabled());
  EXPECT_TRUE(row.icons()[2]->isEnabled());

  // Positions outside the row are ignored. The first and last icons are checked because clamping
  // would have disabled one of them.
  for (std::int64_t outside : {5, -1}) row.enableButton(false, outside);
  EXPECT_TRUE(row.icons()[4]->isEnabled());
  EXPECT_TRUE(row.icons()[0]->isEnabled());
  EXPECT_EQ(row.getTitleIconByIndex(4), row.icons()[4]);
  EXPECT_EQ(row.getTitleIconByIndex(5), nullptr);
  EXPECT_EQ(row.getTitleIconByIndex(-1), nullptr);

  auto tint = UIColor::colorWithRGBA(1, 0, 0, 1);
  row.setTintColor(tint);
  for (auto& icon : row.icons()) EXPECT_EQ(icon->tintColor(), tint);
}

TEST_F(TitleIconViewTest, ATapReportsTheIconsPositionAndADisabledIconNothing) {
  auto row = std::make_shared<TitleIconView>(kPaint, CGRect::make(0, 100, 320, 38));
  row->setItemSize({38, 38});
  row->setIgnoreEdge(true);
  row->enableButton(false, 3);
  show(row);
  // This tap goes nowhere and is not kept for later: position 1 is missing from the list the
  // delegate ends up with.
  testkit::tap(*row->icons()[1]);  // no delegate
  auto taps = std::make_shared<TitleIconTaps>();
  row->setDelegate(taps);
  testkit::tap(*row->icons()[4]);
  testkit::tap(*row->icons()[3]);
  testkit::tap(*row->icons()[0]);
  EXPECT_EQ(taps->positions, (std::vector<std::int64_t>{4, 0}));
}

}  // namespace
}  // namespace zelvo
