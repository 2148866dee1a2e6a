/*
 * Drives controls, a switch, a button, labels and image views through their public calls and
 * checks what they send, show and measure. The tests that need touches or an inherited tint put
 * the view in the fixture's window first, then tap it or hold a finger on it and compare the
 * events or state that follow. The label tests need no window: they compare sizes and a recorded
 * drawing with numbers worked out from the font size. Handlers append to locals of the test, so
 * the order of events is checked as well as their number.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/control.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/switch.h"
#include "platform/graphics/recording_context.h"
#include "tests/support/ui/window_test.h"

namespace zelvo::platform {
namespace {

using testing::Finger;
using testing::WindowTest;

class Controls : public WindowTest {};

TEST_F(Controls, TouchesBecomeEventsWithThePlatformsBits) {
  auto control = std::make_shared<UIControl>(CGRect::make(50, 50, 100, 100));
  show(control);
  std::vector<unsigned> events;
  // Each handler reports its own bit, so the vector shows which events fired and in what order.
  // `bit` is captured by value because the loop variable is gone by the time a touch arrives.
  for (unsigned bit : {1u, 4u, 8u, 16u, 32u, 64u, 128u, 256u}) {
    control->addTarget([&events, bit](UIControl&, UIEvent*) { events.push_back(bit); }, bit);
  }
  testing::tap(*control);
  // A tap without movement gives touch down (1) and touch up inside (64), with no drag events
  // between them.
  EXPECT_EQ(events, (std::vector<unsigned>{1, 64}));
  events.clear();
  {
    Finger finger(*control);
    EXPECT_TRUE(control->isHighlighted());
    // The control spans x 50 to 150 in the window, so 200 lies beyond its right edge. Crossing
    // that edge drops the highlight while the finger is still down.
    finger.moveTo({200, 50});  // out of the bounds
    EXPECT_FALSE(control->isHighlighted());
    finger.lift();
  }
  // The single move out of the bounds sends two events, drag outside (8) and then drag exit (32).
  // The lift then counts as up outside (128), not as 64.
  EXPECT_EQ(events, (std::vector<unsigned>{1, 8, 32, 128}));
}

TEST_F(Controls, TargetsAreWeakAndADisabledControlSendsNothing) {
  auto control = std::make_shared<UIControl>(CGRect::make(0, 0, 100, 100));
  show(control);
  int fired = 0;
  auto owner = std::make_shared<int>(0);
  // The control doesn't keep `owner` alive: once the test resets its pointer, the handler stops
  // firing without having been removed, and the count stays at 1.
  control->addTarget(owner, [&](UIControl&, UIEvent*) { ++fired; }, UIControlEventTouchUpInside);
  testing::tap(*control);
  EXPECT_EQ(fired, 1);
  owner.reset();
  testing::tap(*control);
  EXPECT_EQ(fired, 1);

  int down = 0;
  control->addTarget([&](UIControl&, UIEvent*) { ++down; }, UIControlEventAllTouchEvents);
  control->setEnabled(false);
  EXPECT_EQ(control->state(), UIControlStateDisabled);
  testing::tap(*control);
  EXPECT_EQ(down, 0);
  control->setEnabled(true);
  // Sending from code reaches the handler because touch cancel belongs to the all-touch-events
  // mask. The count of 1 also shows that nothing was queued from the tap made while the control
  // was disabled.
  control->sendActionsForControlEvents(UIControlEventTouchCancel);
  EXPECT_EQ(down, 1);
  // With a null target and the all-events mask no registration is left, so the combined mask of
  // events reads 0.
  control->removeTarget(nullptr, UIControlEventAllEvents);
  EXPECT_EQ(control->allControlEvents(), 0u);
}

// Counts the touches that reach it from its subviews.
class TouchCounter : public UIView {
 public:
  using UIView::UIView;
  // Counts calls, not fingers: the touch set is ignored, so two touches beginning in one call
  // would add one.
  void touchesBegan(const TouchSet&, UIEvent*) override { ++began; }
  void touchesEnded(const TouchSet&, UIEvent*) override { ++ended; }
  int began = 0;
  int ended = 0;
};

// The same tap is made twice at the same place. While enabled, the button keeps both phases and
// sends two events, down and up inside, and the row sees nothing. Once disabled, it sends nothing
// more and the row receives one began and one ended.
TEST_F(Controls, ADisabledControlHandsItsTouchesToTheViewUnderIt) {
  auto row = std::make_shared<TouchCounter>(CGRect::make(0, 0, 300, 50));
  auto button = std::make_shared<UIControl>(CGRect::make(250, 0, 50, 50));
  row->addSubview(button);
  show(row);
  int sent = 0;
  button->addTarget([&](UIControl&, UIEvent*) { ++sent; }, UIControlEventAllTouchEvents);
  testing::tap(*button);
  EXPECT_EQ(row->began + row->ended, 0);
  EXPECT_EQ(sent, 2);

  button->setEnabled(false);
  testing::tap(*button);
  EXPECT_EQ(row->began, 1);
  EXPECT_EQ(row->ended, 1);
  EXPECT_EQ(sent, 2);
}

TEST_F(Controls, SwitchFlipsOnTapAndSendsValueChanged) {
  auto toggle = std::make_shared<UISwitch>(CGRect::make(10, 10, 200, 200));
  show(toggle);
  // The size is fixed: the 200 by 200 asked for at construction is replaced by 51 by 31.
  EXPECT_EQ(toggle->frame().size, (CGSize{51, 31}));
  std::vector<bool> values;
  // The sender is the switch itself, so the downcast holds. The value is read inside the handler,
  // which shows that the switch has already flipped when the event goes out.
  toggle->addTarget([&](UIControl& c, UIEvent*) { values.push_back(static_cast<UISwitch&>(c).isOn()); },
                    UIControlEventValueChanged);
  testing::tap(*toggle);
  testing::tap(*toggle);
  // Two taps have left the switch off, so this is a real change of value and not a repeat that
  // would be silent anyway.
  toggle->setOn(true);  // from code: no event
  EXPECT_EQ(values, (std::vector<bool>{true, false}));
  EXPECT_EQ(UIControlEventValueChanged, 4096u);
}

TEST_F(Controls, ButtonShowsThePressedStatesValuesAndFallsBackToNormal) {
  auto button = std::make_shared<UIButton>(CGRect::make(0, 0, 200, 44));
  show(button);
  button->setTitle("登录", UIControlStateNormal);
  button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  button->setTitleColor(UIColor::blackColor(), UIControlStateHighlighted);
  // There is a title for the normal state alone, so both the highlighted state and the combination
  // of selected and highlighted resolve to it.
  EXPECT_EQ(button->titleForState(UIControlStateHighlighted), "登录");
  EXPECT_EQ(button->titleForState(UIControlStateSelected | UIControlStateHighlighted), "登录");
  EXPECT_EQ(button->titleLabel()->textColor(), UIColor::whiteColor());
  {
    // The finger presses on construction and the touch ends with the scope, so the highlighted
    // colour must show inside the block and the normal one after it.
    Finger finger(*button);
    EXPECT_EQ(button->state(), UIControlStateHighlighted);
    EXPECT_EQ(button->titleLabel()->textColor(), UIColor::blackColor());
  }
  EXPECT_EQ(button->titleLabel()->textColor(), UIColor::whiteColor());
  button->setSelected(true);
  // The button is already selected here, so a title set for the state it is in becomes the current
  // title at once.
  button->setTitle("退出", UIControlStateSelected);
  EXPECT_EQ(button->currentTitle(), "退出");
  // Title and image sit side by side, centred.
  button->setImage(std::make_shared<UIImage>(CGSize{20, 20}), UIControlStateNormal);
  // The frames read below are results of layout, so the pending layout has to run first.
  button->layoutIfNeeded();
  auto title = button->titleLabel()->frame();
  auto image = button->imageView()->frame();
  EXPECT_EQ(image.maxX(), title.minX());
  // Image and title touch without a gap and are centred as one block: the middle of their joint
  // span is 100, half of the button's width of 200.
  EXPECT_NEAR((image.minX() + title.maxX()) / 2, 100, 1e-9);
}

TEST(Label, SizesToItsTextThroughTheMeasurer) {
  auto label = std::make_shared<UILabel>(CGRect::make(5, 6, 0, 0));
  label->setFont(UIFont::systemFontOfSize(18));
  label->setText("选择学习方式");
  label->sizeToFit();
  // Each wide character measures one font size, so 6 × 18 = 108. A line is 1.2 times the font size
  // high, 21.6 here. The origin stays at (5, 6).
  EXPECT_EQ(label->frame(), CGRect::make(5, 6, 108, 22));  // six wide characters; 21.6 rounded up
  label->setNumberOfLines(0);
  // Zero lines means no limit. Two characters (36) fit in 40 and three (54) don't, so six
  // characters take three lines: 3 × 21.6 = 64.8, rounded up to 65.
  EXPECT_EQ(label->sizeThatFits({40, 0}), (CGSize{36, 65}));  // three lines of 21.6
  label->setText(std::nullopt);
  EXPECT_EQ(label->sizeThatFits({0, 0}), (CGSize{0, 0}));
  NSAttributedString attributed("ab", TextAttributes{}.withFont(UIFont::systemFontOfSize(20)));
  attributed.append("cd");
  label->setAttributedText(attributed);
  EXPECT_EQ(label->text(), "abcd");
  // Runs without their own font take the label's.
  EXPECT_EQ(label->sizeThatFits({0, 0}), (CGSize{38, 24}));
}

TEST(Label, DrawsItsTextVerticallyCentred) {
  auto label = std::make_shared<UILabel>(CGRect::make(0, 0, 100, 40));
  label->setFont(UIFont::systemFontOfSize(10));
  label->setTextColor(UIColor::whiteColor());
  label->setTextAlignment(NSTextAlignment::Center);
  label->setText("hi");
  // Drawing is lazy, so the layer is made to display now, which fills the recording read below.
  label->layer().displayIfNeeded();
  auto contents = label->layer().contents();
  ASSERT_TRUE(contents && contents->recording());
  auto texts = contents->recording()->texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->text.string(), "hi");
  EXPECT_EQ(texts[0]->text.attributesAtIndex(0).foregroundColor, UIColor::whiteColor());
  // One line at size 10 is 12 high, so it starts at (40 - 12) / 2 = 14. The rectangle keeps the
  // full width of 100, because horizontal centring is left to the alignment option.
  EXPECT_EQ(texts[0]->rect, CGRect::make(0, 14, 100, 12));
  EXPECT_EQ(texts[0]->textOptions.alignment, NSTextAlignment::Center);
}

class ImageViews : public WindowTest {};

TEST_F(ImageViews, TemplateImagesShowInTheTint) {
  auto view = std::make_shared<UIImageView>(CGRect::make(0, 0, 44, 44));
  show(view);
  // Template mode is what makes the image take the view's tint.
  auto image = std::make_shared<UIImage>(CGSize{22, 11})->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate);
  view->setTintColor(UIColor::whiteColor());
  view->setImage(image);
  EXPECT_EQ(view->displayedImage()->tintColor(), UIColor::whiteColor());
  view->setTintColor(UIColor::blackColor());
  EXPECT_EQ(view->displayedImage()->tintColor(), UIColor::blackColor());
  view->setTintColor(std::nullopt);  // back to the inherited tint
  // With the view's own tint removed, a change on the window must still reach the image that is
  // already showing.
  window().setTintColor(UIColor::clearColor());
  EXPECT_EQ(view->displayedImage()->tintColor(), UIColor::clearColor());
  // An original image is shown as it is.
  view->setImage(std::make_shared<UIImage>(CGSize{22, 11}));
  EXPECT_FALSE(view->displayedImage()->tintColor());
  // Content modes place the image.
  view->setContentMode(UIViewContentMode::ScaleAspectFit);
  // The scale is the smaller of 44 / 22 = 2 and 44 / 11 = 4, which gives 44 by 22 and leaves (44 -
  // 22) / 2 = 11 above.
  EXPECT_EQ(view->imageFrame(), CGRect::make(0, 11, 44, 22));
  view->setContentMode(UIViewContentMode::Center);
  // The image keeps its size: (44 - 22) / 2 = 11 across and (44 - 11) / 2 = 16.5 down, with no
  // rounding to whole points.
  EXPECT_EQ(view->imageFrame(), CGRect::make(11, 16.5, 22, 11));
}

}  // namespace
}  // namespace zelvo::platform
