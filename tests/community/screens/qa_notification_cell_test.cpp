/*
 * Lays out one notification cell with a long and then a short text and checks its height, its text
 * and the colour of its title. The expected height comes from measuring the same string at the
 * label's width in a 16 point system font, with no limit on height.
 */
#include "src/community/screens/qa_notification_cell.h"

#include <gtest/gtest.h>

#include "platform/graphics/font.h"
#include "platform/graphics/text_measurer.h"
#include "src/core/model/color_tool.h"
#include "tests/support/ui/screenshot_test.h"

namespace zelvo {
namespace {

class QANotificationCellTest : public testkit::ScreenshotTest {};

// The cell follows its text: it grows for a long one and shrinks back for a short one.
TEST_F(QANotificationCellTest, TheCellTakesTheHeightOfTitleAndContentWithTheTitleBlue) {
  auto cell = std::make_shared<QANotificationCell>();
  const double labelWidth = cell->content()->frame().width();
  const std::string longContent(120, 'x');
  struct Case {
    const char* title;
    std::string content;
  };
  // The long text comes first, so the second pass has to shrink a cell that has already grown.
  const Case cases[] = {{"回答了你", longContent}, {"称赞了你", "好"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // Read before each layout, as the cell keeps the height of the previous case.
    const double before = cell->frame().height();
    const double labelBefore = cell->content()->frame().height();
    cell->relayoutContentWithTitle(c.title, c.content);
    const std::string text = std::string(c.title) + " " + c.content;
    const double measured =
        platform::measureText(text, platform::UIFont::systemFontOfSize(16), {labelWidth, platform::TextLayoutOptions::kUnlimited})
            .height;
    // The cell changes by as much as its label does: a label going from 20 to 60 points would add
    // 40 to the cell.
    EXPECT_DOUBLE_EQ(cell->frame().height(), before + measured - labelBefore);
    EXPECT_EQ(cell->getCellHeight(), cell->frame().height());
    const auto& shown = cell->content()->attributedText();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->string(), text);
    EXPECT_EQ(shown->attributesAtIndex(0).foregroundColor, ColorTool::colorFromHex(0xFF0099FE));
    EXPECT_NE(shown->attributesAtIndex(shown->length() - 1).foregroundColor, ColorTool::colorFromHex(0xFF0099FE));
  }
  EXPECT_LT(cell->frame().height(), QANotificationCell::kHeight) << "one short line";
}

}  // namespace
}  // namespace zelvo
