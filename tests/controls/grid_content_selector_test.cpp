/*
 * Checks a grid of text cells in which one title is chosen: the layout worked out from the titles
 * and the width, the cell a tap falls on, and the colours that mark the choice. The fixture shows
 * a grid wired to a recorder, so a test can compare the grid's own state with what its delegate
 * was told. Expected frames build on the measured size of the first title. The last test turns to
 * a seek bar and checks that touches on it do not reach the view beneath.
 */
#include "src/controls/grid_content_selector.h"

#include <gtest/gtest.h>

#include "platform/graphics/text_measurer.h"
#include "src/controls/scatter_seeker_bar.h"
#include "tests/controls/popup_fixture.h"

namespace zelvo {
namespace {

using platform::CGPoint;
using platform::CGRect;

const std::vector<std::string> kSubjects = {"数学", "语文", "英语", "物理", "化学",
                                            "生物", "政治", "历史", "地理", "其他科目"};

class PositionRecorder : public GridContentSelectorDelegate {
 public:
  void gridContentSelector(GridContentSelector&, std::int32_t position) override { positions.push_back(position); }
  std::vector<std::int32_t> positions;
};

class GridContentSelectorTest : public testkit::PopupTest {
 protected:
  std::shared_ptr<GridContentSelector> showGrid(std::vector<std::string> titles, std::optional<std::string> current,
                                                double width = 320) {
    auto grid = std::make_shared<GridContentSelector>(titles, current, CGRect::make(0, 43, width, 60));
    grid->setDelegate(recorder);
    show(grid);
    return grid;
  }
  static std::uint32_t colour(const GridContentSelector& grid, std::size_t i) {
    return argb(grid.labels()[i]->textColor());
  }
  // Every cell is the first title's size.
  const platform::CGSize cell =
      platform::measureText("数学", platform::UIFont::systemFontOfSize(15), {99999, 15});
  std::shared_ptr<PositionRecorder> recorder = std::make_shared<PositionRecorder>();
};

TEST_F(GridContentSelectorTest, SixColumnsOfTheFirstTitlesSize) {
  ASSERT_EQ(cell.width, 30);
  auto grid = showGrid(kSubjects, "语文");
  EXPECT_EQ(grid->singleBound(), cell);
  // The gap is what the margins of 12 and six cells leave, split in five and cut to a whole
  // number: (320 - 24 - 180) / 5 = 23.2, so 23. Columns therefore step by 30 + 23 = 53.
  EXPECT_EQ(grid->rowSpace(), 23);
  EXPECT_EQ(grid->totalLine(), 2);
  const double xs[] = {12, 65, 118, 171, 224, 277};
  for (std::size_t i = 0; i < kSubjects.size(); ++i) {
    EXPECT_EQ(grid->labels()[i]->frame().origin,
              (CGPoint{xs[i % 6], i < 6 ? 12 : std::trunc(12 + cell.height + 12)}));
    EXPECT_EQ(grid->labels()[i]->frame().size, cell);
  }
  EXPECT_EQ(grid->frame(), CGRect::make(0, 43, 320, 2 * (cell.height + 12) + 12));
  EXPECT_EQ(grid->selectorContainer()->frame(), CGRect::make(0, 0, 320, grid->frame().height()));
  EXPECT_EQ(grid->subviews().back(), grid->selectorContainer());
  EXPECT_EQ(grid->currentSelectedPosition(), 1);
  EXPECT_EQ(colour(*grid, 1), 0xFF00BFFFu);
  EXPECT_EQ(colour(*grid, 0), 0xFFA0A0A0u);

  // Six titles fill the first row and leave an empty one below, counted in the height.
  auto six = showGrid({kSubjects.begin(), kSubjects.begin() + 6}, "数学");
  EXPECT_EQ(six->totalLine(), 2);
  EXPECT_EQ(six->frame().height(), 2 * (cell.height + 12) + 12);

  // Without titles no cell is laid out and the given height of 60 stays, where a filled grid
  // replaces it.
  auto empty = std::make_shared<GridContentSelector>(std::nullopt, std::nullopt, CGRect::make(0, 0, 320, 60));
  EXPECT_TRUE(empty->subviews().empty());
  EXPECT_EQ(empty->frame().height(), 60);
  EXPECT_EQ(empty->currentSelectedTitle(), std::nullopt);
}

TEST_F(GridContentSelectorTest, ATapChoosesTheCellAroundIt) {
  auto grid = showGrid(kSubjects, "数学");
  // The cell borders run through the middle of the gaps. Cell 0 ends at 42 and cell 1 starts at
  // 65, so the border is 53.5: x = 52 gives 0 and x = 54 gives 1. A tap at (300, 60) is column 5
  // of row 1, position 6 + 5 = 11, past the last title.
  struct Case {
    CGPoint at;  // in the grid
    std::int32_t current;
  } cases[] = {
      {{60, 10}, 1},   {{52, 10}, 0},   {{54, 10}, 1},  {{170, 10}, 3},
      {{300, 60}, 3},  // position 11 does not exist: the current one is reported again
      {{100, 60}, 7},  {{10, 65}, 6},
  };
  // The cases share one grid and depend on their order: the tap on no cell expects the 3 left by
  // the case before it.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
    recorder->positions.clear();
    testkit::tap(*grid, c.at);
    EXPECT_EQ(grid->currentSelectedPosition(), c.current);
    EXPECT_EQ(recorder->positions, std::vector<std::int32_t>{c.current});
    for (std::size_t i = 0; i < kSubjects.size(); ++i) {
      EXPECT_EQ(colour(*grid, i), static_cast<std::int32_t>(i) == c.current ? 0xFF00BFFFu : 0xFFA0A0A0u) << i;
    }
  }
  EXPECT_EQ(grid->currentSelectedTitle(), "政治");
}

TEST_F(GridContentSelectorTest, UnknownCurrentTitlesAndColourChanges) {
  // No title matches: position 0 is current but shown plain; tapping it reports 0 and colours nothing.
  auto grid = showGrid(kSubjects, "美术");
  EXPECT_EQ(grid->currentSelectedPosition(), 0);
  EXPECT_EQ(colour(*grid, 0), 0xFFA0A0A0u);
  testkit::tap(*grid, CGPoint{20, 10});
  EXPECT_EQ(recorder->positions, std::vector<std::int32_t>{0});
  EXPECT_EQ(colour(*grid, 0), 0xFFA0A0A0u);

  // Repeated titles: all shown highlighted, the last current.
  auto twice = showGrid({"数学", "语文", "数学"}, "数学");
  EXPECT_EQ(twice->currentSelectedPosition(), 2);
  EXPECT_EQ(colour(*twice, 0), 0xFF00BFFFu);

  // Valid positions here are 0 to 2; one outside that range is ignored and the current one stays.
  twice->setCurrentSelectedPosition(-1);
  twice->setCurrentSelectedPosition(3);
  EXPECT_EQ(twice->currentSelectedPosition(), 2);
  // New colours are applied by position, not by title, so the first of the repeated titles loses
  // the highlight it got at construction.
  twice->setHighlightColor(ColorTool::colorFromHex(0xFFFF0000));
  twice->setNormalColor(ColorTool::colorFromHex(0xFF00FF00));
  EXPECT_EQ(colour(*twice, 2), 0xFFFF0000u);
  EXPECT_EQ(colour(*twice, 0), 0xFF00FF00u);
  EXPECT_EQ(colour(*twice, 1), 0xFF00FF00u);
}

TEST_F(GridContentSelectorTest, TheSeekBarSwallowsItsTouches) {
  // Neither override calls the base class. A tap that arrives counts 2, one for its beginning and
  // one for its end.
  struct Catcher : platform::UIView {
    using UIView::UIView;
    int touches = 0;
    void touchesBegan(const platform::TouchSet&, platform::UIEvent*) override { ++touches; }
    void touchesEnded(const platform::TouchSet&, platform::UIEvent*) override { ++touches; }
  };
  auto under = std::make_shared<Catcher>(CGRect::make(0, 100, 375, 200));
  auto bar = std::make_shared<ScatterSeekerBar>(std::vector<std::any>{1, 2, 3}, CGRect::make(0, 0, 375, 50));
  under->addSubview(bar);
  show(under);
  EXPECT_TRUE(bar->countArray().empty());
  testkit::tap(*bar);
  EXPECT_EQ(under->touches, 0);
  // The bar covers the top 50 points of the view, so y = 150 lands on the view itself and shows
  // that the counter does work.
  testkit::tap(*under, CGPoint{100, 150});
  EXPECT_EQ(under->touches, 2);
}

}  // namespace
}  // namespace zelvo
