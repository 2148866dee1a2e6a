/*
 * Checks the sizes and colours of two community cells, the problem card and the course highlight.
 * Each test puts a cell into a window through shown, gives it content with reLayoutByContent and
 * compares the reported cell height with the laid-out frames. Constraint values can be read at
 * once, but frames are meaningful only after updateUI has laid the cell out, so the calls must
 * keep that order.
 */
#include <gtest/gtest.h>

#include "platform/graphics/font.h"
#include "platform/graphics/text_measurer.h"
#include "src/community/screens/community_controller_cell.h"
#include "src/community/screens/community_course_highlight_cell.h"
#include "src/core/model/color_tool.h"
#include "tests/support/screens/app_screen_test.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using nlohmann::json;

// One red pixel.
const std::string kPixelPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x06\x00\x00"
    "\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\xf0\x1f\x00\x05\x00\x01\xff\x89\x99"
    "\x3d\x1d\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    70);
constexpr const char* kText = "斜面上的物块受到重力、支持力和摩擦力，摩擦力的方向要看物块相对斜面的运动趋势。";

// The cells laid out in a window at the screen's width.
class CommunityCellsTest : public testkit::AppScreenTest {
 protected:
  // Keeps the height the cell was created with and fixes only the width, at 375, the same width
  // the tests pass to sizeThatFits.
  template <class Cell>
  std::shared_ptr<Cell> shown() {
    auto cell = std::make_shared<Cell>();
    auto root = std::make_shared<platform::UIViewController>();
    showRoot(root);
    root->view()->addSubview(cell);
    cell->setFrame(platform::CGRect::make(0, 0, 375, cell->frame().height()));
    testkit::updateUI();
    return cell;
  }
};

TEST_F(CommunityCellsTest, AProblemCardMakesRoomForItsPictureOnlyWhenItHasOne) {
  server.on("GET", "/pic.png").contentType("image/png").body(kPixelPng);
  auto cell = shown<CommunityControllerCell>();

  // A null JSON value stands for no picture.
  cell->reLayoutByContent(kText, json());
  const double plainHeight = cell->getCellHeight();
  // Without a picture the image row shrinks to 1 with margins of 3 and 3, not to zero; the height
  // difference further down depends on these numbers.
  EXPECT_EQ(cell->imageHeightConstraint(), 1);
  EXPECT_EQ(cell->imageTopMarginConstraint(), 3);
  EXPECT_EQ(cell->imageBottomMarginConstraint(), 3);
  EXPECT_TRUE(cell->image()->isHidden());
  EXPECT_EQ(cell->contentLabel()->text(), kText);
  EXPECT_EQ(cell->contentLabel()->numberOfLines(), 0);
  // The reported height is the fitted content plus 3, with or without a picture.
  EXPECT_EQ(plainHeight, cell->sizeThatFits({375, 0}).height + 3);

  cell->reLayoutByContent(kText, server.url("/pic.png"));
  // The picture has to arrive and the clock move on before the new height is read; the frame is
  // then set to that height and laid out, or the frame checks below would see the old layout.
  FakeHost::settle();
  loop().advance(0.1);
  cell->setFrame(platform::CGRect::make(0, 0, 375, cell->getCellHeight()));
  testkit::updateUI();
  EXPECT_EQ(cell->imageHeightConstraint(), 100);
  EXPECT_EQ(cell->imageTopMarginConstraint(), 6);
  EXPECT_EQ(cell->imageBottomMarginConstraint(), 7);
  auto picture = cell->image();
  EXPECT_FALSE(picture->isHidden());
  EXPECT_TRUE(picture->image());
  EXPECT_EQ(picture->contentMode(), platform::UIViewContentMode::ScaleAspectFill);
  EXPECT_TRUE(picture->clipsToBounds());
  EXPECT_EQ(picture->frame().height(), 100);
  EXPECT_EQ(picture->frame().minY(), cell->contentLabel()->frame().maxY() + 6);
  EXPECT_EQ(cell->getCellHeight(), cell->sizeThatFits({375, 0}).height + 3);
  // With a picture the row takes 6 + 100 + 7 = 113, without one 3 + 1 + 3 = 7, so the card must
  // grow by exactly 106.
  EXPECT_EQ(cell->getCellHeight() - plainHeight, (6 + 100 + 7) - (3 + 1 + 3));

  // Back to no picture; content that is not a text shows nothing.
  cell->reLayoutByContent(42, json(7));
  EXPECT_TRUE(cell->image()->isHidden());
  EXPECT_FALSE(cell->image()->image());
  EXPECT_EQ(cell->contentLabel()->text(), "");
  EXPECT_EQ(cell->imageHeightConstraint(), 1);
}

TEST_F(CommunityCellsTest, TheCardDarkensWhilePressed) {
  auto cell = shown<CommunityControllerCell>();
  // Reads the layer's colour anew on each call, so it reflects the state after the latest
  // setHighlighted.
  auto colour = [&] { return ColorTool::colorToInt(*cell->globalBackgroundView()->layer().backgroundColor()); };
  EXPECT_EQ(colour(), 0xFFFFFFFFu);
  EXPECT_EQ(cell->globalBackgroundView()->layer().cornerRadius(), 5);
  cell->setHighlighted(true, false);
  EXPECT_EQ(colour(), 0xFFE6E6E6u);
  // The second argument differs from the call above, yet the colour is expected at its final value
  // at once, without moving the clock.
  cell->setHighlighted(false, true);
  EXPECT_EQ(colour(), 0xFFFFFFFFu);
}

TEST_F(CommunityCellsTest, AHighlightCellGrowsWithALongTextAndKeepsTheSpaceUnderIt) {
  auto cell = shown<CommunityCourseHighlightCell>();
  const double height = cell->getCellHeight();
  const double labelHeight = cell->contentLabel()->frame().height();
  // The distance from the top of the answer label to the bottom of the cell; it must be the same
  // after the text has grown.
  const double under = height - cell->answerLabel()->frame().minY();

  cell->reLayoutByContent("短");
  // A one-character text does not shrink the cell: the starting height is the minimum.
  EXPECT_EQ(cell->getCellHeight(), height);
  EXPECT_EQ(cell->contentLabel()->frame().height(), labelHeight);
  EXPECT_EQ(cell->contentLabel()->numberOfLines(), 500);

  const std::string text = std::string(kText) + kText + kText;
  cell->reLayoutByContent(text);
  testkit::updateUI();
  // The expected height is measured at the label's own width with a practically unlimited height,
  // then rounded up to a whole point. The assertion that follows makes sure the text really
  // outgrows the starting label.
  const double needed = std::ceil(
      platform::measureText(text, platform::UIFont::systemFontOfSize(17), {cell->contentLabel()->frame().width(), 1e9})
          .height);
  ASSERT_GT(needed, labelHeight);
  EXPECT_EQ(cell->contentLabel()->frame().height(), needed);
  EXPECT_EQ(cell->contentLabel()->text(), text);
  // The cell grows by just what the label gained.
  EXPECT_EQ(cell->getCellHeight(), height + needed - labelHeight);
  EXPECT_EQ(cell->getCellHeight() - cell->answerLabel()->frame().minY(), under);

  cell->reLayoutByContent(json::array());
  EXPECT_EQ(cell->contentLabel()->text(), "");
}

}  // namespace
}  // namespace zelvo
