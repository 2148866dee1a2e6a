/*
 * Checks three controls that offer buttons: a single round-cornered button, a bar of pills and a
 * row with optional icons and separators. Most tests build a control with a fixed frame and
 * compare the frames, fonts and colours of its parts with numbers worked out by hand. Tests of
 * touches show the control in a window, tap it and read the positions collected by one recorder
 * that serves as delegate for all three kinds. Taps made before a delegate is set must leave no
 * trace there.
 */
#include <gtest/gtest.h>

#include "platform/graphics/text_measurer.h"
#include "src/controls/button_row.h"
#include "src/controls/gradient_layer.h"
#include "src/controls/round_button_bar.h"
#include "src/controls/round_corner_button.h"
#include "src/core/model/color_tool.h"
#include "tests/support/ui/window_test.h"

namespace zelvo {
namespace {

using platform::CGRect;
using platform::UIColor;
using platform::UIFont;

// Colours are compared as whole numbers, alpha first. A missing colour becomes 0, the same as
// fully clear black, so tests that care whether a colour is set ask has_value() instead.
std::uint32_t argb(const std::optional<UIColor>& color) { return color ? ColorTool::colorToInt(*color) : 0; }

// Records tapped positions in order, whichever control sent them. The controls pass the position
// in different ways, and for a single button it is read back from the button itself.
class Taps : public RoundButtonBarDelegate, public ButtonRowDelegate, public ControlContainerDelegate {
 public:
  void roundButtonBar(RoundButtonBar&, std::int64_t position) override { positions.push_back(position); }
  void buttonRow(ButtonRow&, int position) override { positions.push_back(position); }
  void controlContainerDidClick(ControlContainer& item) override { positions.push_back(item.positionForSuperView()); }
  std::vector<std::int64_t> positions;
};

class ButtonBars : public testkit::WindowTest {
 protected:
  // The fixture keeps the recorder alive for the whole test, whether or not a control owns its
  // delegate.
  std::shared_ptr<Taps> taps = std::make_shared<Taps>();
};

TEST_F(ButtonBars, ARoundCornerButtonIsItsLabelWithTheFontAtHalfTheHeight) {
  auto amber = ColorTool::colorFromHex(0xFFFFDC73);
  auto text = ColorTool::colorFromHex(0xFFB28500);
  auto button = std::make_shared<RoundCornerButton>("马上做题", 20, text, amber, CGRect::make(10, 100, 120, 40));
  auto label = button->titleLabel();
  ASSERT_NE(label, nullptr);
  ASSERT_EQ(button->subviews().size(), 1u);
  EXPECT_EQ(label->frame(), CGRect::make(0, 0, 120, 40));
  EXPECT_EQ(label->font(), UIFont::systemFontOfSize(20));
  EXPECT_EQ(label->text(), "马上做题");
  EXPECT_EQ(argb(label->textColor()), 0xFFB28500u);
  EXPECT_EQ(argb(label->backgroundColor()), 0xFFFFDC73u);
  // The radius is the 20 given to the constructor; the font size, also 20, comes from half the
  // height of 40.
  EXPECT_DOUBLE_EQ(label->layer().cornerRadius(), 20);
  EXPECT_TRUE(label->clipsToBounds());
  EXPECT_EQ(label->textAlignment(), platform::NSTextAlignment::Center);
  // The fill is the label's: the button's own view stays unfilled and answers the fill colour.
  EXPECT_FALSE(button->UIView::backgroundColor().has_value());
  EXPECT_EQ(argb(button->backgroundColor()), 0xFFFFDC73u);

  button->setFrame(CGRect::make(10, 100, 180, 60));
  EXPECT_EQ(label->frame(), CGRect::make(0, 0, 180, 60));
  // A new frame resizes the label and its font together: the height of 60 gives a size of 30.
  EXPECT_EQ(label->font(), UIFont::systemFontOfSize(30));

  button->setPositionForSuperView(1);
  button->setDelegate(taps);
  show(button);
  testkit::tap(*button);
  // The position is what was set on the button before, handed back through the delegate.
  EXPECT_EQ(taps->positions, (std::vector<std::int64_t>{1}));
}

TEST_F(ButtonBars, ABuiltButtonIsDressedLaterAndASetterMakesTheLabelFirst) {
  // As a builder places it: no label until something is set.
  auto placed = std::make_shared<RoundCornerButton>(CGRect::make(0, 0, 100, 30));
  EXPECT_EQ(placed->titleLabel(), nullptr);
  placed->setTitle("偷懒不做");
  ASSERT_NE(placed->titleLabel(), nullptr);
  EXPECT_EQ(placed->titleLabel()->text(), "偷懒不做");

  auto old = placed->titleLabel();
  placed->reinitWithTitle("偷懒不做", 0, ColorTool::colorFromHex(0xFF999999), ColorTool::colorFromHex(0xFFDDDDDD));
  auto label = placed->titleLabel();
  EXPECT_NE(label, old);
  // Dressing the button again builds a new label, and the old one must leave the view or two
  // titles would overlap.
  EXPECT_EQ(old->superview(), nullptr);
  ASSERT_EQ(placed->subviews().size(), 1u);
  EXPECT_EQ(label->frame(), CGRect::make(0, 0, 100, 30));
  // Still half the height of 30, even though the radius is now 0: the font does not follow the
  // radius.
  EXPECT_EQ(label->font(), UIFont::systemFontOfSize(15));
  EXPECT_DOUBLE_EQ(label->layer().cornerRadius(), 0);
  EXPECT_EQ(argb(label->textColor()), 0xFF999999u);
  EXPECT_EQ(argb(placed->backgroundColor()), 0xFFDDDDDDu);
  EXPECT_DOUBLE_EQ(placed->cornerRadius(), 0);
}

TEST_F(ButtonBars, RoundButtonBarPillsShareTheWidthWithEqualMargins) {
  // A lone button is 150 wide and centred: (320 - 150) / 2 = 85, or 112.5 in a width of 375. Two
  // share 320 as halves of 160, and 10 points off either side leave 140, starting at 10 and 170.
  // The button takes the full height of the bar while the coloured pill inside is lower: 68 - 2 *
  // 12 = 44, and 44 - 2 * 10 = 24.
  struct Case {
    std::vector<std::string> titles;
    double width, height;
    std::vector<CGRect> buttons;
    double pillY, pillHeight;
  };
  for (const auto& c : {
           Case{{"确定计划"}, 320, 68, {CGRect::make(85, 0, 150, 68)}, 12, 44},
           Case{{"完成"}, 375, 44, {CGRect::make(112.5, 0, 150, 44)}, 10, 24},
           Case{{"删除", "编辑"}, 320, 68, {CGRect::make(10, 0, 140, 68), CGRect::make(170, 0, 140, 68)}, 12, 44},
       }) {
    RoundButtonBar bar(c.titles, CGRect::make(0, 500, c.width, c.height));
    EXPECT_EQ(bar.titles(), c.titles);
    ASSERT_EQ(bar.titleButtonViews().size(), c.buttons.size());
    for (std::size_t i = 0; i < c.buttons.size(); ++i) {
      auto& button = *bar.titleButtonViews()[i];
      EXPECT_EQ(button.frame(), c.buttons[i]) << c.titles[i];
      // The position equals the index of the title, which is what a tap later reports.
      EXPECT_EQ(button.positionForSuperView(), static_cast<std::int64_t>(i));
      auto& pill = *bar.titleLabels()[i];
      EXPECT_EQ(pill.frame(), CGRect::make(0, c.pillY, c.buttons[i].size.width, c.pillHeight)) << c.titles[i];
      // Half the pill's height rounds its ends completely, so the radius has to follow the height.
      EXPECT_DOUBLE_EQ(pill.layer().cornerRadius(), c.pillHeight / 2);
      EXPECT_EQ(pill.text(), c.titles[i]);
      EXPECT_EQ(argb(pill.textColor()), 0xFFFFFFFFu);
      EXPECT_EQ(argb(pill.backgroundColor()), 0xFFFFCC00u);
    }
  }
}

TEST_F(ButtonBars, AnEmptyRoundButtonBarIsWhiteWithTheShadowStripAbove) {
  RoundButtonBar bar({}, CGRect::make(0, 0, 320, 68));
  EXPECT_TRUE(bar.subviews().empty());
  EXPECT_EQ(argb(bar.backgroundColor()), 0xFFFFFFFFu);
  // With no buttons inside, the shadow is the only layer left to find.
  ASSERT_EQ(bar.layer().sublayers().size(), 1u);
  auto strip = std::dynamic_pointer_cast<GradientLayer>(bar.layer().sublayers()[0]);
  ASSERT_NE(strip, nullptr);
  // The strip lies from -4 to 0, outside the bar's own bounds, so it would disappear if the bar
  // clipped its contents.
  EXPECT_EQ(strip->frame(), CGRect::make(0, -4, 320, 4));
  EXPECT_EQ(strip->direction(), 2);
  // Black at an alpha of 16 out of 255, fading to fully clear.
  EXPECT_EQ(argb(strip->startColor()), 0x10000000u);
  EXPECT_EQ(argb(strip->endColor()), 0u);
}

TEST_F(ButtonBars, RoundButtonBarRestylesItsPillsAndReportsTaps) {
  auto bar = std::make_shared<RoundButtonBar>(std::vector<std::string>{"继续刷题", "返回"},
                                              CGRect::make(0, 500, 320, 68));
  // No colour is reported until one is set, although the pills are already drawn in white by
  // default.
  EXPECT_FALSE(bar->titleTextColor().has_value());
  bar->setTitleTextColor(ColorTool::colorFromHex(0xFF5C5C5C));
  bar->setButtonBackgroundColor(ColorTool::colorFromHex(0xFFEEEEEE));
  // The pills exist since construction, so the setters have to reach those already built.
  for (auto& pill : bar->titleLabels()) {
    EXPECT_EQ(argb(pill->textColor()), 0xFF5C5C5Cu);
    EXPECT_EQ(argb(pill->backgroundColor()), 0xFFEEEEEEu);
  }
  show(bar);
  testkit::tap(*bar->titleButtonViews()[1]);  // no delegate: nothing to tell
  bar->setDelegate(taps);
  testkit::tap(*bar->titleButtonViews()[1]);
  testkit::tap(*bar->titleButtonViews()[0]);
  // Two entries for three taps: the one made before the delegate was set is not delivered later.
  EXPECT_EQ(taps->positions, (std::vector<std::int64_t>{1, 0}));
  // Built once: a new frame moves nothing inside.
  bar->setFrame(CGRect::make(0, 400, 200, 40));
  // Still the place worked out for a width of 320; in the new width of 200 this button reaches
  // past the edge.
  EXPECT_EQ(bar->titleButtonViews()[1]->frame(), CGRect::make(170, 0, 140, 68));
}

TEST_F(ButtonBars, ButtonRowCentresTitlesWithOrWithoutIconsInWholePointButtons) {
  auto font = UIFont::systemFontOfSize(16);
  // The expected width is measured with the row's font size of 16, so the test does not rely on
  // particular glyph widths.
  double deleteWidth = platform::measureText("删除答案", font, {9999, 16}).width;
  std::vector<std::string> titles{"删除答案", "编辑答案"};
  struct Case {
    const char* name;
    // Icons are used only if there is one for each title. With one icon for two titles the row
    // shows none and centres the text as if no icons had been given.
    std::optional<std::vector<std::string>> icons;
    bool iconsShown;
  };
  for (const auto& c : {Case{"no icons", std::nullopt, false},
                        Case{"one icon per title",
                             std::vector<std::string>{"icon_community_popup_delete", "icon_community_popup_edit"}, true},
                        Case{"icons of another count", std::vector<std::string>{"icon_community_popup_delete"}, false}}) {
    ButtonRow row(titles, c.icons, CGRect::make(0, 0, 321, 43));
    ASSERT_EQ(row.buttonContainers().size(), 2u) << c.name;
    EXPECT_EQ(row.buttonContainers()[0]->frame(), CGRect::make(0, 0, 160, 43)) << c.name;
    // Half of 321 is 160.5, cut to 160 so that buttons fall on whole points; the last point on the
    // right stays unused.
    EXPECT_EQ(row.buttonContainers()[1]->frame(), CGRect::make(160, 0, 160, 43)) << c.name;  // ends at 320
    auto& label = *row.titleLabels()[0];
    EXPECT_EQ(argb(label.textColor()), 0xFF5C5C5Cu);
    if (c.iconsShown) {
      ASSERT_EQ(row.iconImages().size(), 2u) << c.name;
      // Icon and text are centred as one group, and 24 is the 16 of the icon plus a gap of 8. If
      // the text were 64 wide, the icon would start at (160 - 88) / 2 = 36 and the text at 60. The
      // top of 13 is (43 - 16) / 2 cut down from 13.5.
      double iconX = std::trunc((160 - (deleteWidth + 24)) / 2);
      EXPECT_EQ(row.iconImages()[0]->frame(), CGRect::make(iconX, 13, 16, 16));
      EXPECT_EQ(label.frame(), CGRect::make(iconX + 24, 13, deleteWidth, 16));
    } else {
      EXPECT_TRUE(row.iconImages().empty()) << c.name;
      EXPECT_EQ(label.frame(), CGRect::make(std::trunc((160 - deleteWidth) / 2), 13, deleteWidth, 16)) << c.name;
    }
  }
}

TEST_F(ButtonBars, ButtonRowLinesPartTheButtonsAndFrameTheRow) {
  // Collects the separators in subview order, so the comparisons below also fix the order in which
  // they are added: those between buttons first, then top and bottom. The flag is true for a
  // horizontal line.
  auto lines = [](const ButtonRow& row) {
    std::vector<std::pair<CGRect, bool>> found;
    for (auto& view : row.subviews()) {
      if (auto line = std::dynamic_pointer_cast<SingleLineView>(view)) {
        EXPECT_EQ(static_cast<std::uint32_t>(line->color()), 0xFFE4E4E4u);
        found.push_back({line->frame(), line->direction()});
      }
    }
    return found;
  };
  // A single button has nothing to be parted from, so only the top and bottom lines remain, the
  // lower one at 43 - 1 = 42.
  ButtonRow one({"删除答案"}, std::nullopt, CGRect::make(0, 0, 320, 43));
  EXPECT_EQ(lines(one), (std::vector<std::pair<CGRect, bool>>{{CGRect::make(0, 0, 320, 1), true},
                                                              {CGRect::make(0, 42, 320, 1), true}}));
  ButtonRow three({"a", "b", "c"}, std::nullopt, CGRect::make(0, 0, 320, 43));
  // A third of 320 is cut to 106, and the second line stands at twice that, 212, so the cut adds
  // up instead of being spread. The lines keep 12 points clear above and below: 43 - 24 = 19.
  EXPECT_EQ(lines(three), (std::vector<std::pair<CGRect, bool>>{{CGRect::make(106, 12, 1, 19), false},
                                                                {CGRect::make(212, 12, 1, 19), false},
                                                                {CGRect::make(0, 0, 320, 1), true},
                                                                {CGRect::make(0, 42, 320, 1), true}}));
  // Without titles the row builds nothing at all, not even its frame lines, so callers must expect
  // a null separator.
  ButtonRow empty({}, std::nullopt, CGRect::make(0, 0, 320, 43));
  EXPECT_TRUE(empty.subviews().empty());
  EXPECT_EQ(empty.topSeparator(), nullptr);
}

TEST_F(ButtonBars, ButtonRowReportsThePositionOfTheTappedButton) {
  auto row = std::make_shared<ButtonRow>(std::vector<std::string>{"删除答案", "编辑答案"}, std::nullopt,
                                         CGRect::make(0, 100, 320, 43));
  show(row);
  testkit::tap(*row->buttonContainers()[0]);  // no delegate
  row->setDelegate(taps);
  testkit::tap(*row->buttonContainers()[1]);
  testkit::tap(*row->buttonContainers()[0]);
  // The buttons are tapped right to left so that the result shows the position of the button and
  // not the order of the taps.
  EXPECT_EQ(taps->positions, (std::vector<std::int64_t>{1, 0}));
}

}  // namespace
}  // namespace zelvo
