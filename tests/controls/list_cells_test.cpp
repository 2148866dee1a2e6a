/*
 * Checks how high the list cells make themselves, which reuse identifiers they carry, and what the
 * paging rows show in each state. Heights are read through the cell's own method, through
 * sizeThatFits and through rowHeightOf, which have to agree for the table to lay out rows
 * properly. Text heights come from a fake measurer installed globally, so the expected numbers do
 * not depend on fonts. The identifier tests go through a real table and, for a wrong registration,
 * through the log file on disk.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/foundation/file_locations.h"
#include "platform/foundation/log.h"
#include "platform/graphics/text_measurer.h"
#include "platform/ui/table_view.h"
#include "src/controls/common_cells.h"
#include "src/controls/list_cells.h"
#include "src/controls/zv_table_view_cell.h"
#include "tests/support/app_test.h"

namespace zelvo {
namespace {

using platform::CGRect;
using platform::CGSize;

// Answers every text with one height and remembers the width it was asked for.
class FixedMeasurer : public platform::TextMeasurer {
 public:
  explicit FixedMeasurer(double height) : height_(height) {}
  CGSize measure(const platform::NSAttributedString&, const platform::TextLayoutOptions& options) const override {
    // The constraint is the one thing kept from the call; it shows how much width the cell left
    // for its text.
    askedWidth = options.constraint.width;
    return {10, height_};
  }
  double lineHeight(const platform::UIFont& font) const override { return font.pointSize(); }
  // Mutable because the overridden measure() is const.
  mutable double askedWidth = 0;

 private:
  double height_;
};

class ListCellsTest : public testing::AppTest {
 protected:
  // The measurer is set through a free function and would outlive the test, so it is cleared here,
  // even when an assertion ended the test early.
  ~ListCellsTest() override { platform::setTextMeasurer(nullptr); }
};

// The measured height is cut to whole points first, then 15 is added: 40.7 gives 40 + 15 = 55. The
// 25 applies when nothing is left after the cut, as with 0.5, or when the text is empty, even
// though the measurer would answer 40.7. It is no general minimum: a measured 1 gives 16.
TEST_F(ListCellsTest, ATextRowIsItsWholePointTextHeightPlus15OrAtLeast25) {
  struct Case {
    std::string text;
    double measured;
    double height;
  } cases[] = {{"", 40.7, 25}, {"说明", 0.5, 25}, {"说明", 1, 16}, {"说明", 40.7, 55}, {"说明", 41, 56}};
  for (const auto& c : cases) {
    auto measurer = std::make_shared<FixedMeasurer>(c.measured);
    platform::setTextMeasurer(measurer);
    CommonTextCell cell;
    cell.setFrame(CGRect::make(0, 0, 375, 44));
    cell.label()->setText(c.text);
    EXPECT_EQ(cell.getCellHeight(), c.height) << c.text << " " << c.measured;
    EXPECT_EQ(cell.sizeThatFits({375, 0}).height, c.height);
    // An empty text gets its height without depending on a measurement, so the asked width is
    // checked for real text only.
    if (!c.text.empty()) {
      EXPECT_EQ(measurer->askedWidth, 375 - 24);
    }
  }
  // Zero means no limit on lines, which a row growing with its text needs.
  EXPECT_EQ(CommonTextCell().label()->numberOfLines(), 0);
}

// Adds nothing to the base, so it shows the inherited behaviour; its name matters, because the
// identifier is expected to be spelled the same.
class ShelfCell : public ZVTableViewCell {
 public:
  using ZVTableViewCell::ZVTableViewCell;
};

TEST_F(ListCellsTest, CellsAreMadeAndRegisteredUnderTheirOwnClassNames) {
  // The template argument decides both the class that is built and the identifier it carries.
  std::shared_ptr<ShelfCell> shelf = ZVTableViewCell::cellForDefId<ShelfCell>();
  EXPECT_EQ(shelf->reuseIdentifier(), "ShelfCell");
  EXPECT_EQ(shelf->style(), platform::UITableViewCellStyle::Default);
  EXPECT_EQ(ZVTableViewCell::cellForDefId<LoadingMoreCell>()->reuseIdentifier(), "LoadingMoreCell");
  EXPECT_EQ(reuseID<CommonMoreCell>(), "CommonMoreCell");
  EXPECT_EQ(CommonTextCell().reuseIdentifier(), "CommonTextCell");

  platform::UITableView table;
  registerCell<ListSelectorCommonCell>(table);
  registerCell<CommonEmptyCell>(table);
  // Looked up by a literal name rather than reuseID, so the test pins the spelling that
  // registration uses.
  EXPECT_TRUE(std::dynamic_pointer_cast<ListSelectorCommonCell>(
      table.dequeueReusableCellWithIdentifier("ListSelectorCommonCell")));
  EXPECT_TRUE(std::dynamic_pointer_cast<CommonEmptyCell>(table.dequeueReusableCellWithIdentifier("CommonEmptyCell")));
}

TEST_F(ListCellsTest, AnIdentifierHoldingAnotherClassGivesANewCellOfTheClassAskedForAndLogsTheSlip) {
  platform::UITableView table;
  auto foreign = std::make_shared<CommonEmptyCell>();
  // The builder hands out a captured cell of the wrong class, kept here so that its address can be
  // compared with the result.
  table.registerCellBuilder(reuseID<CommonTextCell>(), [foreign] { return foreign; });
  ASSERT_TRUE(platform::openLogFile());

  std::shared_ptr<CommonTextCell> cell = dequeueCell<CommonTextCell>(table);
  // Closed before the file is read, so that the line written during the dequeue is in it.
  platform::closeLogFile();

  ASSERT_TRUE(cell);
  // The two cell classes are siblings, so the pointers are compared as their common base.
  EXPECT_NE(static_cast<platform::UITableViewCell*>(cell.get()), foreign.get());
  EXPECT_EQ(cell->reuseIdentifier(), "CommonTextCell");
  // A file that cannot be read counts as empty text, which makes the search fail instead of
  // dereferencing an empty optional.
  EXPECT_NE(platform::readFile(platform::FileLocations::cachesDirectory() / "logs" / "zelvo.log")
                .value_or("")
                .find("W controls: the reuse identifier CommonTextCell gives a cell of another class"),
            std::string::npos);
}

TEST_F(ListCellsTest, FixedRowsKeepTheirHeightsWhateverTheyHold) {
  CommonEmptyCell spacer;
  CommonMoreCell more;
  more.loading(1);
  CommonEmptyIndicatorCell empty;
  empty.emptyIndicatorLabel()->setText("还没有回答\n快来抢沙发");
  ListSelectorCommonCell choice;
  choice.contentLabel()->setText(std::string(200, 'x'));
  struct Case {
    platform::UITableViewCell* cell;
    double height;
  } cases[] = {{&spacer, 10}, {&more, 44}, {&empty, 358}, {&choice, 44}};
  for (auto [cell, height] : cases) {
    // The frame's 80 differs from each expected height, so a cell that merely echoed its frame
    // would be caught.
    cell->setFrame(CGRect::make(0, 0, 375, 80));
    EXPECT_EQ(rowHeightOf(*cell), height) << cell->reuseIdentifier();
  }
  // A cell without its own answer is as high as its frame.
  platform::UITableViewCell plain;
  plain.setFrame(CGRect::make(0, 0, 375, 61));
  EXPECT_EQ(rowHeightOf(plain), 61);
  // The base cell is its content's fitting size.
  ShelfCell shelf;
  // Only the content view gets a size here; the base cell takes its 72 from that and not from its
  // own frame.
  shelf.contentView()->setFrame(CGRect::make(0, 0, 375, 72));
  EXPECT_EQ(shelf.getCellHeight(), 72);
  EXPECT_EQ(shelf.sizeThatFits({375, 0}).height, 72);
}

TEST_F(ListCellsTest, TheLoadMoreRowShowsEachStateAndIgnoresOthers) {
  CommonMoreCell more;
  auto& spinner = *more.loadingBar();
  more.loading(1);
  EXPECT_FALSE(spinner.isHidden());
  EXPECT_TRUE(spinner.isAnimating());
  EXPECT_EQ(more.moreLabel()->text(), "正在加载...");
  // State 3 comes right after 1, so the row must still look busy: an unknown state leaves the
  // previous one in place.
  more.loading(3);
  EXPECT_FALSE(spinner.isHidden());
  EXPECT_EQ(more.moreLabel()->text(), "正在加载...");
  more.loading(0);
  EXPECT_TRUE(spinner.isHidden());
  EXPECT_EQ(more.moreLabel()->text(), "");
  // State 2 hides the spinner like 0 but offers a retry text instead of an empty one.
  more.loading(2);
  EXPECT_TRUE(spinner.isHidden());
  EXPECT_EQ(more.moreLabel()->text(), "点击重试");
}

TEST_F(ListCellsTest, TheFooterTextFollowsThePagingState) {
  LoadingMoreCell footer;
  const char* texts[] = {"全部加载完成", "点击重试", "加载更多", "正在加载..."};
  // The index in the array is the state itself, so the order of the texts is part of the check.
  for (int state = 0; state < 4; ++state) {
    footer.changeLoadingMoreCellState(state);
    EXPECT_EQ(footer.label()->text(), texts[state]);
  }
  // Values beyond either end of 0 to 3 are ignored; the text stays that of state 3, the last one
  // set.
  footer.changeLoadingMoreCellState(7);
  footer.changeLoadingMoreCellState(-1);
  EXPECT_EQ(footer.label()->text(), "正在加载...");
}

}  // namespace
}  // namespace zelvo
