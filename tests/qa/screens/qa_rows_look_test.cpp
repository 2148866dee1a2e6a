/*
 * Draws question-and-answer rows and the community input bar in a test window and checks where
 * their parts land in a screenshot. The first test stacks an answer, two comments and a bar in
 * reply mode, each row placed at the bottom edge of the one before. The second draws the resting
 * bar once per theme mode and compares pixels above it with the page colour. In both, the views
 * are filled and placed before the page is shown, and the screenshot comes last because the
 * expectations read only from it.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "src/controls/overlay_support.h"
#include "src/core/model/color_tool.h"
#include "src/frame/theme/theme.h"
#include "src/qa/screens/qa_list_cells.h"
#include "src/qa/screens/qa_subcomment_cell.h"
#include "src/qa/screens/zv_community_input_view.h"
#include "tests/support/ui/screenshot_test.h"

namespace zelvo {
namespace {

using platform::CGRect;
using nlohmann::json;

class QARowsLookTest : public testkit::ScreenshotTest {};

// An answer with two comments over the bar, as the problem screen stacks them.
TEST_F(QARowsLookTest, AnAnswerWithItsCommentsAndTheBarWritingAReply) {
  // Times and counts grey, white on the primary yellow, the names' light blue.
  keepFixedColours({ColorTool::colorFromHex(0xFFA0A0A0), ColorTool::colorFromHex(0xFFFFFFFF), ColorTool::colorFromHex(0xFF00BFFF)});
  auto page = std::make_shared<platform::UIView>(window().bounds());
  page->setBackgroundColor(platform::UIColor::whiteColor());
  const double width = window().bounds().width();

  auto answer = ZVTableViewCell::cellForDefId<QACommentCell>();
  answer->userNameLabel()->setText("学霸小王");
  answer->timestampLabel()->setText("3分钟前");
  answer->likeCount()->setText("12");
  answer->acceptButtonContainer()->setHidden(false);
  answer->arrowImage()->setHidden(false);
  // The text may use the width less 60, and 99999 stands in for unlimited height, so the text is
  // measured without being cut.
  answer->listContentView()->configContentWithTitle(json(), "先求导，再令导数等于零，解出极值点。", json(), false,
                                                    false, {width - 60, 99999});
  // The height is asked for only after the content is set, since the cell derives it from the text
  // it holds.
  answer->setFrame(CGRect::make(0, 64, width, answer->getCellHeight()));
  page->addSubview(answer);

  // Running bottom edge: each comment cell starts here and then moves it down by its own height.
  double y = answer->frame().maxY();
  // First and Last make the two comments the ends of one joined block. A lone comment would use
  // Single instead.
  const std::pair<const char*, std::int32_t> comments[] = {{"谢谢，懂了", SubcommentContent::First},
                                                           {"第二步为什么要这样做？", SubcommentContent::Last}};
  for (const auto& [text, type] : comments) {
    auto cell = ZVTableViewCell::cellForDefId<QASubcommentCell>();
    auto content = SubcommentContent::newContentWithUserName("小明", "u1", text, {width - 60, 99999}, type, 4);
    content->relativeDateString = "刚刚";
    cell->subcommentView()->configWithSubcommentContent(content);
    cell->setFrame(CGRect::make(0, y, width, cell->getCellHeight()));
    page->addSubview(cell);
    y = cell->frame().maxY();
  }

  auto bar = ZVCommunityInputView::newInputViewWithConfirmButtonTitle("回答", "icon_camera", "icon_community_edit",
                                                                       "写点什么帮帮TA", width);
  // The bar is placed at its resting height of 54. Switching to mode 2 below makes it grow upwards
  // from the same bottom edge.
  bar->setFrame(CGRect::make(0, window().bounds().height() - 54, width, 54));
  page->addSubview(bar);
  show(page);
  platform::NSAttributedString prefix("@学霸小王", platform::TextAttributes{}.withForegroundColor(
                                                       ColorTool::colorFromHex(0xFF00BFFF)));
  prefix.append(" ");
  // The prefix is handed over while the bar is still in mode 1. The bar keeps it until mode 2
  // brings up the text input.
  bar->setInputTextViewAttributeText(prefix);
  bar->setConfirmButtonTitle("回复");
  bar->setCurrentInputViewMode(2);
  // Half a second outlasts the bar's 0.3 s mode animation, so the shot shows the parts at rest.
  loop().advance(0.5);
  auto shot = screenshot();

  // ASSERT rather than EXPECT, because the next line dereferences the result and must not run when
  // the text is absent.
  ASSERT_TRUE(shot.text("学霸小王"));
  EXPECT_LT(shot.text("学霸小王")->frame.minX(), width / 2);
  ASSERT_TRUE(shot.text("采纳"));
  EXPECT_GT(shot.text("采纳")->frame.minX(), width - 70);
  ASSERT_TRUE(shot.image("like_normal"));
  EXPECT_LT(shot.image("like_normal")->frame.maxY(), shot.text("采纳")->frame.minY());
  ASSERT_TRUE(shot.text("更多4条评论"));
  EXPECT_GT(shot.text("更多4条评论")->frame.minX(), width / 2);
  EXPECT_GT(shot.text("更多4条评论")->frame.minY(), answer->frame().maxY());
  // The bar stands 126 high on the bottom edge, the reply prefix in its text area.
  ASSERT_TRUE(shot.text("回复"));
  // Of the 126 points, the upper 72 hold the text area and the lower 54 the buttons, so the
  // confirm title must lie within the last 54.
  EXPECT_GT(shot.text("回复")->frame.minY(), window().bounds().height() - 54);
  ASSERT_TRUE(shot.image("icon_community_show_keyboard"));
  EXPECT_NEAR(shot.image("icon_community_show_keyboard")->frame.minX(), 60, 1);
  // In mode 2 the hint is faded to alpha 0, so it must not turn up among the drawn texts.
  EXPECT_FALSE(shot.text("写点什么帮帮TA"));
}

class QABarLookTest : public testkit::ScreenshotTest, public ::testing::WithParamInterface<int> {};

// The bar at rest on the bottom of a page painted as the problem screen paints it, by day and by
// night: the page runs down to the bar, under only the bar's faint shadow.
TEST_P(QABarLookTest, TheBarAtRest) {
  // White on the primary yellow; the placeholder's grey.
  keepFixedColours({ColorTool::colorFromHex(0xFFFFFFFF), ColorTool::colorFromHex(0xFFA0A0A0)});
  // The mode is switched before any themeColor call, because the page and bar colours below are
  // read from the current theme.
  Theme::defaultThemeManager().changeThemeWithMode(GetParam());
  const auto bounds = window().bounds();
  auto page = std::make_shared<platform::UIView>(bounds);
  page->setBackgroundColor(themeColor(ThemeColor::Page));
  auto bar = ZVCommunityInputView::newInputViewWithConfirmButtonTitle("回答", "icon_camera", "icon_community_edit",
                                                                       "写点什么帮帮TA", bounds.width());
  bar->setFrame(CGRect::make(0, bounds.height() - 54, bounds.width(), 54));
  bar->setBGColor(themeColor(ThemeColor::Panel));
  bar->setSeparatorColor(themeColor(ThemeColor::Line));
  page->addSubview(bar);
  show(page);
  // Each mode gets its own screenshot name, which keeps the day and night pictures apart.
  auto shot = screenshot(GetParam() == ThemeModeNight ? "night" : "day");
  ASSERT_TRUE(shot.text("写点什么帮帮TA"));
  EXPECT_EQ(shot.text("写点什么帮帮TA")->frame.minX(), 80);
  ASSERT_TRUE(shot.image("icon_camera"));
  EXPECT_NEAR(shot.image("icon_camera")->frame.minX(), 12, 1);
  ASSERT_TRUE(shot.text("回答"));
  EXPECT_NEAR(shot.text("回答")->frame.maxX(), bounds.width() - 20, 1);

  // The bar's top is 54 above the bottom edge and its shadow begins 4 higher, at 58. The sample at
  // 60 is therefore plain page and must match exactly, while the one at 55 lies inside the shadow
  // and may differ in red by less than 32.
  const auto pageColour = shot.pixelAt({100, bounds.height() - 200});
  EXPECT_EQ(shot.pixelAt({100, bounds.height() - 60}), pageColour);
  const auto shadow = shot.pixelAt({100, bounds.height() - 55});
  EXPECT_LT(std::abs(int(shadow.r) - int(pageColour.r)), 0x20) << "a faint shadow, not a dark band";
}

INSTANTIATE_TEST_SUITE_P(DayAndNight, QABarLookTest, ::testing::Values(ThemeModeDay, ThemeModeNight));

}  // namespace
}  // namespace zelvo
