/*
 * Lays out input bars for several combinations of send title, icons and height, and compares the
 * resulting frames with sums built on the measured title width. The layout tests only construct a
 * bar and read its parts, so no window is involved. The last test puts a bar on the window, types,
 * taps, and reads what reached the delegate from the recorder's log, in the order of the calls.
 */
#include "src/controls/input_bar_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/graphics/text_measurer.h"
#include "tests/controls/popup_fixture.h"

namespace zelvo {
namespace {

using platform::CGPoint;
using platform::CGRect;
using testkit::CallLog;

// The icon number becomes part of the entry, so one ordered list tells both which callback ran and
// for which icon.
class Clicks : public InputBarViewDelegate, public CallLog {
 public:
  void inputBarViewDidClickSendButton(InputBarView&) override { add("send"); }
  void inputBarView(InputBarView&, std::int64_t position) override { add("icon" + std::to_string(position)); }
};

class InputBarViewTest : public testkit::PopupTest {};

TEST_F(InputBarViewTest, FramesFollowTheSendTitleAndTheIcons) {
  // Measured at run time because the title's width depends on the installed font; the expected
  // frames are fixed offsets from it.
  const double ask = platform::measureText("提问", platform::UIFont::boldSystemFontOfSize(17), {20000, 45}).width;
  struct Case {
    const char* name;
    std::optional<std::string> send;
    std::optional<std::vector<std::string>> icons;
    double height;
    CGRect button, field;
  };
  // Only the field's share is cut to a whole number. With a title 34.6 wide, 73.6 becomes 73 while
  // the button keeps its fraction, so the gap before the button lies between 4 and 5. That is why
  // it is compared with a tolerance of 1 below.
  const double reserve = std::trunc(ask + 24 + 15);
  for (const auto& c : {
           Case{"nickname: no send title, no icons", std::nullopt, std::nullopt, 44, {},
                CGRect::make(10, 5, 310, 34)},
           Case{"ask: send title", "提问", std::nullopt, 45, CGRect::make(320 - ask - 29, 5, ask + 24, 35),
                CGRect::make(10, 5, 320 - reserve, 35)},
           Case{"two icons and a send title", "提问", std::vector<std::string>{"a", "b"}, 45,
                CGRect::make(320 - ask - 29, 5, ask + 24, 35), CGRect::make(100, 5, 320 - 90 - reserve, 35)},
       }) {
    // Icons are squares as high as the bar: two at height 45 take 90 points, so the field moves
    // from 10 to 100 and loses 90 in width.
    InputBarView bar(c.send, "我要提问", c.icons, CGRect::make(0, 0, 320, c.height));
    EXPECT_EQ(bar.inputText()->frame(), c.field) << c.name;
    EXPECT_EQ(bar.inputText()->placeholder(), "我要提问") << c.name;
    // The grey background 5 points left of the field, as wide.
    auto background = bar.subviews()[bar.subviews().size() - 2];
    EXPECT_EQ(background->frame(), c.field.offsetBy(-5, 0)) << c.name;
    // Has to stop the test on a mismatch, since the branch below dereferences the button.
    ASSERT_EQ(bar.sendButton() != nullptr, c.send.has_value()) << c.name;
    if (c.send) {
      EXPECT_EQ(bar.sendButton()->frame(), c.button) << c.name;
      EXPECT_EQ(bar.sendButton()->titleForState(platform::UIControlStateHighlighted), "提问");
      // The field's background ends about 5 points before the button.
      EXPECT_NEAR(c.button.minX() - background->frame().maxX(), 5, 1) << c.name;
    } else {
      EXPECT_EQ(background->frame().maxX(), 315) << c.name;
      EXPECT_EQ(bar.inputText()->frame().maxX(), 320) << c.name;
    }
  }
}

TEST_F(InputBarViewTest, IconsArePackedSquaresFromTheLeft) {
  // An empty icon list and no list at all differ: the first gives a present but empty vector, the
  // second an empty optional.
  InputBarView none(std::nullopt, "", std::vector<std::string>{}, CGRect::make(0, 0, 320, 44));
  ASSERT_TRUE(none.extraButtons());
  EXPECT_TRUE(none.extraButtons()->empty());
  EXPECT_EQ(none.inputText()->frame().minX(), 10);
  EXPECT_FALSE(InputBarView(std::nullopt, "", std::nullopt, CGRect::make(0, 0, 320, 44)).extraButtons());

  // The half point makes the rounding visible. Frames keep it, so the third icon starts at 89, but
  // the field's start is cut after every addition; one cut at the end would give 133 and put the
  // field at 143.
  InputBarView bar(std::nullopt, "", std::vector<std::string>{"a", "b", "c"}, CGRect::make(0, 0, 320, 44.5));
  ASSERT_EQ(bar.extraButtons()->size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& icon = (*bar.extraButtons())[i];
    EXPECT_EQ(icon->frame(), CGRect::make(44.5 * static_cast<double>(i), 0, 44.5, 44.5));
    EXPECT_EQ(icon->positionInTitleIconView(), static_cast<std::int64_t>(i));
    EXPECT_EQ(icon->iconOffset(), 10);
  }
  // Cut to a whole number after each icon: 44, 88, 132.
  EXPECT_EQ(bar.inputText()->frame().minX(), 142);
}

TEST_F(InputBarViewTest, ButtonsTellTheDelegateAndTheTextIsLeftAlone) {
  auto bar = std::make_shared<InputBarView>("提问", "我要提问", std::vector<std::string>{"a", "b"},
                                            CGRect::make(0, 600, 375, 45));
  auto clicks = std::make_shared<Clicks>();
  bar->setDelegate(clicks);
  show(bar);
  testkit::type(*bar->inputText(), "题目");
  testkit::tap(*bar->sendButton());
  testkit::tap(*(*bar->extraButtons())[1]);
  EXPECT_EQ(clicks->take(), (std::vector<std::string>{"send", "icon1"}));
  // Sending does not clear the field; the text is still there for the delegate to read.
  EXPECT_EQ(bar->inputText()->text(), "题目");
}

}  // namespace
}  // namespace zelvo
