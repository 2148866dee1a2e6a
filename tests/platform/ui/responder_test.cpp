/*
 * Checks which view gets typed text while first responder status is taken, refused, handed on and
 * lost. Text goes in through the shared KeyboardFocus, which is given no view, so what each
 * KeyView has collected in `text` shows who held the status at that moment. Within a test the
 * steps build on each other: the holder left by one step is the starting point of the next, so
 * their order matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/application.h"
#include "platform/ui/control.h"
#include "platform/ui/key_input.h"
#include "tests/support/ui/window_test.h"

namespace zelvo::platform {
namespace {

// A view that takes key input and writes down what it gets.
class KeyView : public UIView, public UIKeyInput {
 public:
  KeyView() : UIView(CGRect::make(0, 0, 100, 40)) {}
  bool canBecomeFirstResponder() const override { return true; }
  bool canResignFirstResponder() const override { return resigns; }
  bool hasText() const override { return !text.empty(); }
  void insertText(const std::string& t) override { text += t; }
  // Adds a mark instead of erasing, so that a backspace reaching an empty text still leaves a
  // trace.
  void deleteBackward() override { text += "<"; }
  std::string text;
  // Set to false, the view refuses to give up the status when asked; a forced endEditing still
  // takes it away.
  bool resigns = true;
};

class Responders : public testkit::WindowTest {
 protected:
  void typed(const std::string& text) { KeyboardFocus::shared().typeText(text); }
};

TEST_F(Responders, OneFirstResponderPerWindowTakesTheTyping) {
  auto a = std::make_shared<KeyView>(), b = std::make_shared<KeyView>();
  // Nobody is first responder yet. The text is dropped, not kept for later: `a` ends up with
  // exactly "x" below.
  typed("lost");
  EXPECT_FALSE(a->becomeFirstResponder());  // not in a window
  show(a);
  show(b);
  EXPECT_TRUE(a->becomeFirstResponder());
  typed("x");
  EXPECT_TRUE(b->becomeFirstResponder());
  EXPECT_FALSE(a->isFirstResponder());
  KeyboardFocus::shared().typeBackspace();
  EXPECT_EQ(a->text, "x");
  EXPECT_EQ(b->text, "<");

  auto plain = std::make_shared<UIView>();
  show(plain);
  // A plain view refuses, and the failed request must not cost `b` its status.
  EXPECT_FALSE(plain->becomeFirstResponder());
  EXPECT_TRUE(b->isFirstResponder());

  // Leaving the window ends it.
  b->removeFromSuperview();
  EXPECT_FALSE(b->isFirstResponder());
  EXPECT_EQ(window().firstResponderView(), nullptr);
  typed("lost");
  EXPECT_EQ(b->text, "<");

  // The key window's first responder wins over another window's; a hidden window has none.
  auto other = std::make_shared<UIWindow>();
  auto c = std::make_shared<KeyView>();
  other->addSubview(c);
  other->setHidden(false);
  EXPECT_TRUE(c->becomeFirstResponder());
  EXPECT_TRUE(a->becomeFirstResponder());
  EXPECT_TRUE(c->isFirstResponder());
  typed("k");
  EXPECT_EQ(a->text, "xk");
  // With `a` gone the key window has no first responder, so typing falls through to the one in the
  // other window.
  a->resignFirstResponder();
  typed("o");
  EXPECT_EQ(c->text, "o");
  other->setHidden(true);
  EXPECT_FALSE(c->isFirstResponder());
}

TEST_F(Responders, ATapElsewhereLeavesTheFirstResponderToTheScreen) {
  auto field = std::make_shared<KeyView>();
  auto background = std::make_shared<UIView>(CGRect::make(0, 200, 375, 400));
  auto button = std::make_shared<UIControl>(CGRect::make(0, 100, 100, 40));
  show(field);
  show(background);
  show(button);
  ASSERT_TRUE(field->becomeFirstResponder());
  testkit::tap(*background);
  testkit::tap(*button);
  EXPECT_TRUE(field->isFirstResponder());
  typed("a");
  EXPECT_EQ(field->text, "a");
}

TEST_F(Responders, EndEditingResignsOnlyWhatIsInsideTheView) {
  auto form = std::make_shared<UIView>(CGRect::make(0, 0, 300, 300));
  auto field = std::make_shared<KeyView>();
  form->addSubview(field);
  auto elsewhere = std::make_shared<UIView>();
  show(form);
  show(elsewhere);
  ASSERT_TRUE(field->becomeFirstResponder());
  // Nothing inside this view is editing, so there is nothing to refuse and the answer is true.
  EXPECT_TRUE(elsewhere->endEditing(false));
  EXPECT_TRUE(field->isFirstResponder());

  field->resigns = false;
  EXPECT_FALSE(form->endEditing(false));
  EXPECT_TRUE(field->isFirstResponder());
  auto b = std::make_shared<KeyView>();
  show(b);
  EXPECT_FALSE(b->becomeFirstResponder());  // the present one keeps it
  // Forcing skips the field's refusal, which is still in place from the unforced try above.
  EXPECT_TRUE(form->endEditing(true));
  EXPECT_FALSE(field->isFirstResponder());
}

}  // namespace
}  // namespace zelvo::platform
