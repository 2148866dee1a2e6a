/*
 * Checks the community input bar in its three modes: at rest (1), typing (2) and showing a single
 * button (0). The tests switch modes, advance the clock by the 0.3 s animation and read the frames
 * of the parts. They also check which taps reach the delegate and which edits the bar allows near
 * a reserved prefix. The text input and keyboard button are absent until mode 2 has been entered,
 * so tests that use them switch to it first.
 */
#include "src/qa/screens/zv_community_input_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ui/window_test.h"

namespace zelvo {
namespace {

using platform::CGRect;
using platform::NSRange;

constexpr double kScreenHeight = 667;
constexpr double kScreenWidth = 375;

// Logs each callback as one word, so a test can compare the order of the calls as well as their
// number.
class InputRecorder : public CommInputViewDelegate {
 public:
  void communityInputViewDidClickedLeftButton(ZVCommunityInputView&) override { log.push_back("left"); }
  void communityInputViewDidClickedConfirmButton(ZVCommunityInputView&) override { log.push_back("confirm"); }
  void communityInputViewDidClickedKeyboardButton(ZVCommunityInputView&) override { log.push_back("keyboard"); }
  void communityInputViewDidClickedInputHint(ZVCommunityInputView&) override { log.push_back("hint"); }
  std::vector<std::string> log;
};

class CommunityInputViewTest : public testing::WindowTest {
 protected:
  // Puts the bar at rest on the bottom edge. Without a single title there is no single button for
  // mode 0 to show, and without a hint icon the hint moves left.
  std::shared_ptr<ZVCommunityInputView> makeBar(bool singleTitle = true, bool hintIcon = true) {
    auto bar = ZVCommunityInputView::newInputViewWithConfirmButtonTitle(
        "回答", "icon_camera", hintIcon ? std::optional<std::string>("icon_community_edit") : std::nullopt,
        "写点什么帮帮TA", kScreenWidth);
    bar->setFrame(CGRect::make(0, kScreenHeight - 54, kScreenWidth, 54));
    if (singleTitle) bar->setSingleButtonTitle("查看我的回答");
    bar->setDelegate(recorder);
    show(bar);
    return bar;
  }

  std::shared_ptr<InputRecorder> recorder = std::make_shared<InputRecorder>();
};

// Growing takes effect at once, while collapsing keeps the tall frame until the animation ends.
// From 2 to 1 the bar is still 126 high right after the call and 54 only 0.3 s later. Its bottom
// edge must stay on the screen's edge at both moments.
TEST_F(CommunityInputViewTest, ModeChangesMoveThePartsAndCollapseWithinTheAnimation) {
  // A value no real frame takes, so a missing button can share the numeric column with the
  // positions.
  constexpr double kNone = -1000;
  struct Case {
    const char* name;
    std::vector<int> before;  // modes set first, each given its 0.3 s
    std::vector<int> to;      // set one after another at once
    bool singleTitle;
    double heightAtOnce, shadowAtOnce;
    // Positions are relative to the bar. In mode 2 the button row starts at 72, under the text
    // area. In "0 to 2" the single button ends at 134, which is 126 + 8 and so below the bar.
    double height, bottomRow, single, shadow;  // 0.3 s later; kNone: no single button
  } cases[] = {
      {"1 to 2", {}, {2}, true, 126, -4, 126, 72, kNone, -4},
      {"2 to 1", {2}, {1}, true, 126, 66, 54, 0, kNone, -4},
      {"2 to 0", {2}, {0}, true, 126, 66, 54, 126, 8, -4},
      {"1 to 0", {}, {0}, true, 54, -4, 54, 54, 8, -4},
      {"1 to 0 without a single title", {}, {0}, false, 54, -4, 54, 54, kNone, -4},
      {"0 to 1", {0}, {1}, true, 54, -4, 54, 0, 62, -4},
      {"0 to 1 without a single title", {0}, {1}, false, 54, -4, 54, 54, kNone, -4},
      {"0 to 2", {0}, {2}, true, 126, -4, 126, 72, 134, -4},
      {"the same mode", {}, {1}, true, 54, -4, 54, 0, kNone, -4},
      // A quick drag and tap: the pending collapse runs before the bar grows again.
      {"2 to 1 to 2 at once", {2}, {1, 2}, true, 126, -4, 126, 72, kNone, -4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto bar = makeBar(c.singleTitle);
    for (int mode : c.before) {
      bar->setCurrentInputViewMode(mode);
      loop().advance(0.3);
    }
    // No time passes between these modes, so a second one arrives while the first one's animation
    // is still pending.
    for (int mode : c.to) bar->setCurrentInputViewMode(mode);
    EXPECT_EQ(bar->currentInputViewMode(), c.to.back());
    EXPECT_EQ(bar->frame().height(), c.heightAtOnce);
    EXPECT_EQ(bar->frame().maxY(), kScreenHeight);
    EXPECT_EQ(bar->topShadowLayer()->frame().minY(), c.shadowAtOnce);
    loop().advance(0.3);
    EXPECT_EQ(bar->frame().height(), c.height);
    EXPECT_EQ(bar->frame().maxY(), kScreenHeight);
    EXPECT_EQ(bar->inputBarView()->frame().minY(), c.bottomRow);
    EXPECT_EQ(bar->singleButton() ? bar->singleButton()->frame().minY() : kNone, c.single);
    EXPECT_EQ(bar->topShadowLayer()->frame().minY(), c.shadow);
    const bool typing = c.to.back() == 2;
    if (typing) {
      EXPECT_EQ(bar->upperInputView()->frame(), CGRect::make(0, 0, kScreenWidth, 72));
      EXPECT_FALSE(bar->keyboardButtonContainer()->isHidden());
      EXPECT_EQ(bar->inputHintLabel()->alpha(), 0);
      EXPECT_EQ(bar->horizontalSeparator()->alpha(), 1);
    } else if (bar->keyboardButtonContainer()) {
      EXPECT_TRUE(bar->keyboardButtonContainer()->isHidden());
    }
    bar->removeFromSuperview();
  }
}

TEST_F(CommunityInputViewTest, ButtonsAndTheHintTellTheDelegate) {
  auto bar = makeBar();
  EXPECT_EQ(bar->inputHintLabel()->frame().minX(), 80);
  testing::tap(*bar->leftButton());
  testing::tap(*bar->inputHintLabel());
  testing::tap(*bar->hintIcon());
  testing::tap(*bar->confirmButton());
  bar->setCurrentInputViewMode(2);
  loop().advance(0.3);
  testing::tap(*bar->keyboardButtonContainer());
  bar->setCurrentInputViewMode(0);
  loop().advance(0.3);
  testing::tap(*bar->singleButton());
  // The icon and the hint text both report "hint", and the single button reports "confirm" just
  // like the confirm button, so the delegate has to tell the last two apart by the bar's mode.
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"left", "hint", "hint", "confirm", "keyboard", "confirm"}));

  // Built from the title it had: another title keeps the width.
  const double width = bar->confirmButton()->frame().width();
  bar->setConfirmButtonTitle("回复一下");
  EXPECT_EQ(bar->confirmButton()->frame().width(), width);
}

// A frame 30 high is raised to 54, the resting height. Without the icon the hint starts at 48
// instead of 80.
TEST_F(CommunityInputViewTest, WithoutAHintIconTheHintStartsAtTheSeparatorAndALowFrameIsRaised) {
  auto bar = std::make_shared<ZVCommunityInputView>("回答", "icon_camera", std::nullopt, "写点什么帮帮TA",
                                                    CGRect::make(0, 0, kScreenWidth, 30));
  EXPECT_EQ(bar->frame().height(), 54);
  EXPECT_EQ(bar->hintIcon(), nullptr);
  EXPECT_EQ(bar->inputHintLabel()->frame().minX(), 48);
  EXPECT_EQ(bar->currentInputViewMode(), 1);
  EXPECT_EQ(bar->inputTextView(), nullptr);
  EXPECT_EQ(bar->getInputText(), std::nullopt);
}

TEST_F(CommunityInputViewTest, NoEditTouchesTheReservedPrefix) {
  auto bar = makeBar();
  // Both texts are set before the text input exists. They are held back and applied when mode 2
  // creates it.
  bar->setInputTextViewText("不用");
  bar->setInputTextViewAttributeText(platform::NSAttributedString("@小明同学 "));
  EXPECT_FALSE(bar->becomeFirstResponder());  // no text input yet
  bar->setCurrentInputViewMode(2);
  loop().advance(0.3);
  EXPECT_EQ(bar->getInputText(), "@小明同学 ");  // the attributed text wins
  // The at sign, four characters and the space make six units, so positions 0 to 5 are reserved
  // and 6 is the first free one.
  bar->setReserveRange({0, 6});

  struct Case {
    const char* name;
    NSRange range;
    bool allowed;
  } cases[] = {
      {"backspace at the prefix's end", {5, 1}, false},
      {"typing at its end", {6, 0}, true},
      {"typing after it", {8, 0}, true},
      {"a selection from inside to after it", {3, 5}, false},
      {"a caret inside", {2, 0}, false},
  };
  // An edit is refused as soon as its range starts before 6, even when it reaches past the prefix,
  // as {3, 5} does. Starting exactly at 6 is allowed, or nothing could be typed after the prefix.
  for (const auto& c : cases) {
    EXPECT_EQ(bar->textViewShouldChangeTextInRange(*bar->inputTextView(), c.range, "x"), c.allowed) << c.name;
  }
  EXPECT_TRUE(bar->becomeFirstResponder());
  EXPECT_EQ(bar->keyboardButton()->image()->name(), "icon_community_hide_keyboard");
  testing::type(*bar->inputTextView(), "好的");
  // Clearing removes the typed characters and then stops at the prefix, which stays whole.
  testing::clear(*bar->inputTextView());
  EXPECT_EQ(bar->getInputText(), "@小明同学 ");
  bar->resignFirstResponder();
  EXPECT_FALSE(bar->inputTextView()->isFirstResponder());
  EXPECT_EQ(bar->keyboardButton()->image()->name(), "icon_community_show_keyboard");

  // An empty range lifts the protection, so the same text can now be deleted from position 0.
  bar->setReserveRange({0, 0});
  EXPECT_TRUE(bar->textViewShouldChangeTextInRange(*bar->inputTextView(), {0, 6}, ""));
}

}  // namespace
}  // namespace zelvo
