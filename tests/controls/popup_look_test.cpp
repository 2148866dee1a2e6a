/*
 * Renders popups over a known screen and checks the picture itself: where texts and images land,
 * and the colours of chosen pixels. Each test shows a popup, advances the loop until its animation
 * has settled, and takes one screenshot that its later checks read. The screen behind has a blue
 * bar down to y 64 and rows of text on white, so a pixel there tells whether a popup covered,
 * dimmed or spared it. Expected places are either worked out from the 375 by 667 window or taken
 * from the popup's own frames.
 */
#include <gtest/gtest.h>

#include "platform/ui/label.h"
#include "src/controls/due_roll_down.h"
#include "src/controls/grid_layout_view.h"
#include "src/controls/hint_view.h"
#include "src/controls/icon_dialog_view.h"
#include "src/controls/module_selector_view.h"
#include "src/controls/popover_view.h"
#include "src/controls/popup_dialog_selector.h"
#include "src/controls/study_roll_down.h"
#include "src/core/model/color_tool.h"
#include "src/frame/theme/theme.h"
#include "tests/support/ui/screenshot_test.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using platform::CGPoint;
using platform::CGRect;
using platform::RGBA8;
using platform::UIColor;
using platform::UIView;

// The popups over a screen of fixture content: a blue bar and rows of text on white.
class PopupLookTest : public testkit::ScreenshotTest {
 protected:
  // Builds the screen before each test body runs. The rows sit 60 apart from y 80, so the last one
  // ends at 364 and the lower part of the screen stays plain white, which is where the dimming is
  // sampled.
  PopupLookTest() {
    auto root = std::make_shared<UIView>(window().bounds());
    root->setBackgroundColor(UIColor::whiteColor());
    // The value has no alpha byte, yet the bar is drawn opaque; later tests read it back as
    // exactly 00 99 FE FF.
    bar->setBackgroundColor(ColorTool::colorFromHex(0x99FE));
    root->addSubview(bar);
    const std::vector<std::string> rows = {"第一章 集合与函数", "第二章 基本初等函数", "第三章 函数的应用",
                                           "第四章 三角函数", "第五章 平面向量"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
      auto label = std::make_shared<platform::UILabel>(CGRect::make(16, 80 + 60.0 * i, 343, 44));
      label->setText(rows[i]);
      label->setTextColor(ColorTool::colorFromHex(0xFF333333));
      root->addSubview(label);
    }
    show(root);
  }

  // The limits for dark and white leave a wide gap, so a half-dimmed pixel counts as neither and a
  // slight tint doesn't upset a check.
  static bool dark(RGBA8 pixel) { return pixel.r < 140 && pixel.g < 140 && pixel.b < 140; }
  static bool white(RGBA8 pixel) { return pixel.r > 245 && pixel.g > 245 && pixel.b > 245; }
  std::shared_ptr<UIView> bar = std::make_shared<UIView>(CGRect::make(0, 0, 375, 64));
};

TEST_F(PopupLookTest, TheReportDialogOverTheBlur) {
  // The dialog's title is the brand blue.
  keepFixedColours({ColorTool::colorFromHex(0xFF0099FE)});
  auto dialog = std::make_shared<PopupDialogSelector>(
      std::string("请选择举报类型"), std::vector<std::string>{"广告或垃圾信息", "人身攻击", "色情", "其他"},
      std::vector<std::string>{"取消", "确认举报"});
  dialog->show();
  loop().advance(0.2);
  auto shot = screenshot();
  // The card is 43 for the title, 4 * 43 for the entries and 43 for the buttons, 258 in all,
  // centred at (667 - 258) / 2 = 204.5.
  const CGRect card = CGRect::make(72.5, 204.5, 230, 258);
  EXPECT_EQ(dialog->contentView()->frame(), card);
  for (const char* shown : {"请选择举报类型", "广告或垃圾信息", "其他", "取消", "确认举报"}) {
    EXPECT_TRUE(shot.textInside(shown, card)) << shown;
  }
  // y 300 is 95.5 below the card's top, inside the second entry, which runs from 86 to 129.
  EXPECT_TRUE(white(shot.pixelAt({100, 300})));       // an entry
  EXPECT_FALSE(white(shot.pixelAt({30, 600})));       // the dimmed screen beside the card
  // One point lies over the white part and the other over the blue bar. Different colours show
  // that the screen still comes through behind the dialog, not one flat shade.
  EXPECT_FALSE(shot.pixelAt({30, 600}) == shot.pixelAt({30, 30}));
  dialog->dismiss();
  loop().advance(0.2);
}

TEST_F(PopupLookTest, TheAvatarGridWithItsButtons) {
  std::vector<RollItem> avatars;
  for (int i = 0; i < 6; ++i) avatars.emplace_back("avatar_1", "头像" + std::to_string(i + 1));
  auto grid = std::make_shared<GridLayoutView>(
      avatars, 7, [](platform::UIImageView* icon, platform::UILabel*, std::int64_t) {
        // A corner radius alone doesn't cut an image view's picture; the clipping on the next line
        // is what makes the corners look round.
        icon->layer().setCornerRadius(5);
        icon->setClipsToBounds(true);
      },
      std::vector<std::string>{"相册", "拍照"});
  grid->show();
  loop().advance(0.2);
  auto shot = screenshot();
  // Four columns of 70 give 280. Six avatars need two rows of 95, and the buttons add 44, so the
  // height is 234 and the top (667 - 234) / 2 = 216.5.
  const CGRect panel = CGRect::make(47.5, 216.5, 280, 234);
  EXPECT_EQ(grid->frame(), panel);
  EXPECT_TRUE(shot.textInside("头像1", CGRect::make(47.5, 216.5, 70, 95)));
  // The sixth avatar has index 5: second row, second column, so it starts at 47.5 + 70 = 117.5 and
  // 216.5 + 95 = 311.5.
  EXPECT_TRUE(shot.textInside("头像6", CGRect::make(117.5, 311.5, 70, 95)));
  // The buttons start below both rows, 216.5 + 190 = 406.5, and halve the panel into 140 each.
  EXPECT_TRUE(shot.textInside("相册", CGRect::make(47.5, 406.5, 140, 44)));
  EXPECT_TRUE(shot.textInside("拍照", CGRect::make(187.5, 406.5, 140, 44)));
  EXPECT_TRUE(white(shot.pixelAt({320, 300})));  // the panel's empty half row
  EXPECT_FALSE(white(shot.pixelAt({20, 600})));  // the darkened screen
  grid->dismiss();
  loop().advance(0.2);
}

TEST_F(PopupLookTest, TheModuleSelectorWithItsMark) {
  // The tiles' titles are white.
  keepFixedColours({ColorTool::colorFromHex(0xFFFFFFFF)});
  auto res = Theme::defaultThemeManager().currentThemeRes();
  nlohmann::json contents = nlohmann::json::array();
  const std::vector<std::pair<const char*, const char*>> modules = {
      {"icon_module_select_sync", "教材同步练习"}, {"icon_module_select_common", "综合刷题"},
      {"icon_module_select_knowledge", "知识点讲解"}};
  for (auto [icon, title] : modules) {
    // The selector takes its tiles as JSON objects under its own keys. An icon that the theme
    // can't find becomes an empty path, so the entry and its position are kept.
    contents.push_back({{ModuleSelectorView::kIconImageNameKey, res->getResPathScale(icon, "png").value_or("")},
                        {ModuleSelectorView::kItemTitleKey, title}});
  }
  auto selector = std::make_shared<ModuleSelectorView>(std::string("选择学习方式"), contents);
  selector->setSelectedPosition(1);
  selector->show();
  loop().advance(0.5);
  auto shot = screenshot();
  auto column = selector->contentView()->frame();
  EXPECT_TRUE(shot.text("选择学习方式"));
  // The strip spans the screen's width but only the column's height, so a title drawn above or
  // below the column fails.
  for (auto [icon, title] : modules) EXPECT_TRUE(shot.textInside(title, CGRect::make(0, column.minY(), 375, column.height())));
  // The lines below dereference the mark and its image, so the test has to stop here if either is
  // null.
  ASSERT_NE(selector->selectedView(), nullptr);
  ASSERT_NE(selector->selectedView()->image(), nullptr);
  // The mark is compared in screen coordinates and relative to the column, so the check doesn't
  // depend on where the column is centred.
  const CGRect mark = testkit::frameOnScreen(*selector->selectedView());
  EXPECT_EQ(mark, CGRect::make(column.minX() + 68, column.minY() + 196, 20, 20));
  EXPECT_TRUE(white(shot.pixelAt({column.minX() + 10, column.minY() + 50 + 44})));  // tile 0's round face
  EXPECT_TRUE(dark(shot.pixelAt({20, 600})));
  selector->dismiss();
  loop().advance(0.5);
}

TEST_F(PopupLookTest, TheSubjectDropDown) {
  auto rollDown = StudyRollDown::newStudyRollDownWithItems({"语文", "数学", "英语", "物理", "化学", "生物", "政治"});
  rollDown->setHightlightedPosition(1);
  rollDown->showAtY(64);
  loop().advance(0.3);
  auto shot = screenshot();
  EXPECT_TRUE(shot.textInside("语文", CGRect::make(0, 64, 125, 44)));
  // Three columns of 125 and rows of 44 start at the line, y 64. Index 6 is the first cell of the
  // third row, 64 + 88 = 152; index 5 is the last of the second, at x 250 and y 108.
  EXPECT_TRUE(shot.textInside("政治", CGRect::make(0, 152, 125, 44)));
  EXPECT_TRUE(shot.textInside("生物", CGRect::make(250, 108, 125, 44)));
  // The bar above the line stays sharp and uncovered; below the panel the screen is darkened.
  EXPECT_EQ(shot.pixelAt({300, 30}), (RGBA8{0x00, 0x99, 0xFE, 0xFF}));
  // The seven subjects take three rows, so the panel ends at 64 + 132 = 196, far above this point.
  EXPECT_FALSE(white(shot.pixelAt({300, 400})));
  rollDown->dismiss();
  loop().advance(0.3);
}

TEST_F(PopupLookTest, TheTwoLevelMenuWithItsMarks) {
  // The rows' grey, the marked row's blue.
  keepFixedColours({ColorTool::colorFromHex(0xFF666666), ColorTool::colorFromHex(0xFF0099FE)});
  // Wraps an icon and a label as a tree node. A leaf gets an empty child list, not a null one.
  auto entry = [](const std::string& icon, const std::string& label, RollTreeItemList children = {}) {
    auto item = std::make_shared<RollTreeItem>();
    item->setContent(std::make_shared<RollItem>(icon, label));
    item->setChildren(std::make_shared<RollTreeItemList>(std::move(children)));
    return item;
  };
  // The subjects with their icons, as the study tab names them.
  RollTreeItemList groups = {entry("yuwen_item", "语文"),
                             entry("shuxue_item", "数学", {entry("hanshuyudaoshu", "函数"), entry("shulie", "数列"), entry("litijihe", "立体几何")}),
                             entry("yingyu_item", "英语")};
  // The menu is on screen from here without a separate show(). With rows of 43 from y 64, the
  // second row is at 107 and the third at 150, as the text checks expect.
  auto menu = DueRollDown::makeWithAnchorPoint({0, 64}, groups, 43, 667 - 250, {});
  menu->setPrimaryMenuSelected(true, 1);
  // Fills the right column with the children of group 1; the position marked next counts within
  // that list, so it means 数列.
  menu->setupSecondaryMenuForPrimaryMenu(1);
  menu->setSecondaryMenuSelected(true, 1);
  loop().advance(0.3);
  auto shot = screenshot();
  // The columns' shared edge is read from the menu, so the checks on both sides of it don't rely
  // on a fixed width.
  const double left = menu->secondaryScrollView()->frame().minX();
  EXPECT_TRUE(shot.textInside("语文", CGRect::make(0, 64, left, 43)));
  EXPECT_TRUE(shot.textInside("数学", CGRect::make(0, 107, left, 43)));
  EXPECT_TRUE(shot.textInside("函数", CGRect::make(left, 64, 375 - left, 43)));
  EXPECT_TRUE(shot.textInside("立体几何", CGRect::make(left, 150, 375 - left, 43)));
  // Each subject's own icon beside its name.
  const std::pair<const char*, const char*> subjects[] = {{"yuwen_item", "语文"}, {"shuxue_item", "数学"}, {"yingyu_item", "英语"}};
  for (const auto& [icon, name] : subjects) {
    auto drawn = shot.image(icon);
    ASSERT_TRUE(drawn) << icon;
    // The icon is found by name and has to be level with its own subject's text, so swapped icons
    // would fail even though all are drawn.
    EXPECT_NEAR(drawn->frame.midY(), shot.text(name)->frame.midY(), 2) << icon;
  }
  // Each group of the subject with its own icon too.
  for (const char* icon : {"hanshuyudaoshu", "shulie", "litijihe"}) {
    auto drawn = shot.image(icon);
    ASSERT_TRUE(drawn) << icon;
    EXPECT_GE(drawn->frame.minX(), left) << icon;
  }
  EXPECT_NEAR(shot.image("shulie")->frame.midY(), shot.text("数列")->frame.midY(), 2);
  // Grey tiles on the left, the marked one white; the marked subject in blue.
  EXPECT_EQ(shot.pixelAt({left - 3, 64 + 20}), (RGBA8{0xAA, 0xAA, 0xAA, 0xFF}));
  EXPECT_TRUE(white(shot.pixelAt({left - 3, 107 + 20})));
  EXPECT_EQ(shot.pixelAt({left - 3, 300}), (RGBA8{0xAA, 0xAA, 0xAA, 0xFF}));
  auto marked = *shot.text("数列");
  bool blue = false;
  // Strokes are thin and have gaps, so a single pixel could miss them. The scan crosses the text
  // in half points and stops at the first blue one; low red rules out white, and high blue rules
  // out the rows' grey.
  for (double x = marked.frame.minX(); x < marked.frame.maxX() && !blue; x += 0.5) {
    auto p = shot.pixelAt({x, marked.frame.midY()});
    blue = p.b > 200 && p.r < 100;
  }
  EXPECT_TRUE(blue);
  // The screen's bar stays uncovered above the anchor.
  EXPECT_EQ(shot.pixelAt({300, 30}), (RGBA8{0x00, 0x99, 0xFE, 0xFF}));
  menu->dismissDueRollDownMenuWithCompletion();
  loop().advance(0.3);
}

TEST_F(PopupLookTest, TheThemePopover) {
  auto screen = std::make_shared<UIView>(CGRect::make(0, 64, 375, 603));
  // The popover's point is given in this view, which starts at y 64, so {375, 0} is the window's
  // {375, 64}.
  window().subviews().front()->addSubview(screen);
  auto popover = PopoverView::showPopoverAtPoint({375, 0}, *screen, {" 夜间模式 "}, {"menu_icon_light_day"},
                                                 UIColor::whiteColor(), {});
  popover->setContentBackgroundColor(ColorTool::colorFromHex(0x99FE));
  loop().advance(0.3);
  auto shot = screenshot();
  const auto& box = popover->boxFrame();
  // The box keeps 2 points from that corner: 375 - 2 = 373 and 64 + 2 = 66.
  EXPECT_EQ(box.maxX(), 373);
  EXPECT_EQ(box.minY(), 66);
  EXPECT_TRUE(shot.textInside(" 夜间模式 ", box));
  auto icon = shot.image("menu_icon_light_day");
  ASSERT_TRUE(icon);
  EXPECT_TRUE(box.contains(icon->frame.center()));
  EXPECT_EQ(shot.pixelAt({box.minX() + 4, box.midY()}), (RGBA8{0x00, 0x99, 0xFE, 0xFF}));
  EXPECT_FALSE(white(shot.pixelAt({box.midX(), box.maxY() + 2})));  // its shadow on the white screen
  // Thirty points down the white is back, so the darker pixel above belongs to a shadow close to
  // the box and not to a dimmed screen.
  EXPECT_TRUE(white(shot.pixelAt({box.midX(), box.maxY() + 30})));
  popover->dismiss();
  loop().advance(0.3);
}

TEST_F(PopupLookTest, AHintWithAHoleAndItsText) {
  auto button = std::make_shared<UIView>(CGRect::make(320, 20, 44, 44));
  button->setBackgroundColor(ColorTool::colorFromHex(0xFFFF8A3D));
  bar->addSubview(button);
  HintArgs args;
  args.targetView = button;
  args.cutsHole = true;
  // The bar starts at the window's origin, so the button's frame within it also serves as its
  // place on the screen.
  args.rect = button->frame();
  // Half of the button's 44, which turns the square hole into a circle.
  args.cornerRadius = 22;
  args.alignment = 0x12;
  args.text = "切换夜间模式";
  auto hint = HintView::makeWithHintArgs({args});
  hint->show();
  loop().advance(0.3);
  auto shot = screenshot();
  EXPECT_EQ(shot.pixelAt({342, 42}), (RGBA8{0xFF, 0x8A, 0x3D, 0xFF}));  // the live button in the hole
  // This corner is inside the button's square but about 29.7 from its centre at (342, 42), beyond
  // the radius of 22.
  EXPECT_TRUE(dark(shot.pixelAt({321, 21})));                          // the hole is round
  EXPECT_TRUE(dark(shot.pixelAt({100, 400})));
  // The text ends 8 points before the line, which runs 88 down from under the button, then 44
  // left.
  auto label = shot.text("切换夜间模式");
  ASSERT_TRUE(label);
  // The line drops from x 342 and turns left for 44, ending at 298; 8 less gives 290. It reaches y
  // 160 after 88, so it starts at 72, 8 points under the button.
  EXPECT_NEAR(label->frame.maxX(), 290, 1);
  EXPECT_NEAR(label->frame.midY(), 160, 1);
  // One point on each leg of the line: x 342 on the way down, then y 160 on the way left.
  EXPECT_TRUE(white(shot.pixelAt({342, 120})));
  EXPECT_TRUE(white(shot.pixelAt({320, 160})));
  hint->dismiss();
  loop().advance(0.3);
}

TEST_F(PopupLookTest, TheTextbookNotice) {
  // The button is white on the primary yellow.
  keepFixedColours({ColorTool::colorFromHex(0xFFFFFFFF)});
  auto content = std::make_shared<UIView>(CGRect::make(0, 0, 210, 50));
  auto first = std::make_shared<platform::UILabel>(CGRect::make(0, 0, 210, 25));
  first->setText("数学练习将按照");
  first->setTextAlignment(platform::NSTextAlignment::Center);
  auto second = std::make_shared<platform::UILabel>(CGRect::make(0, 25, 210, 25));
  second->setText("人教版A版 进行");
  second->setTextAlignment(platform::NSTextAlignment::Center);
  content->addSubview(first);
  content->addSubview(second);
  auto dialog = IconDialogView::makeDialogWithIcon(platform::UIImage::imageNamed("icon_dialog_setting"), content, "确定",
                                                   {"点此更改教材"});
  dialog->show();
  loop().advance(0.2);
  auto shot = screenshot();
  const CGRect card = dialog->contentView()->frame();
  EXPECT_EQ(card.minX(), 62.5);
  auto badge = shot.image("icon_dialog_setting");
  ASSERT_TRUE(badge);
  // The 50-point badge is centred on the card's top edge, half of it above the card.
  EXPECT_EQ(badge->frame, CGRect::make(card.midX() - 25, card.minY() - 25, 50, 50));
  for (const char* shown : {"数学练习将按照", "人教版A版 进行", "确定", "点此更改教材"}) {
    EXPECT_TRUE(shot.textInside(shown, card)) << shown;
  }
  // 50 is the content's height, with 55 above it and 20 below; the last 5 step just inside the
  // button.
  EXPECT_EQ(shot.pixelAt({card.midX(), card.minY() + 55 + 50 + 20 + 5}), (RGBA8{0xFF, 0xCC, 0x00, 0xFF}));
  // The badge's image stops 25 above the edge, so 28 is 3 points beyond it.
  EXPECT_TRUE(white(shot.pixelAt({card.midX(), card.minY() - 28})));  // the badge's ring above the card
  dialog->dismiss();
  loop().advance(0.2);
}

}  // namespace
}  // namespace zelvo
