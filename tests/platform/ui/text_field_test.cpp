/*
 * Checks a text field as typing, pasting, clearing, return and focus drive it, and what it draws.
 * Each change the user makes is put to a delegate first, with its range in UTF-16 units, then
 * reported through control events and notifications; text set by the program skips all of that.
 * Small delegates in the tests limit input, record the order of calls, or play a login form that
 * passes the focus along. Drawing is checked by reading the texts recorded in the layer's
 * contents.
 */
#include "platform/ui/text_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/character_set.h"
#include "platform/foundation/notification_center.h"
#include "platform/graphics/recording_context.h"
#include "platform/ui/keyboard.h"
#include "tests/support/ui/window_test.h"

namespace zelvo::platform {
namespace {

using testkit::WindowTest;

// The login screens' filter: a longest length in UTF-16 units and, optionally, the characters
// allowed.
class LimitedInput : public UITextFieldDelegate {
 public:
  // A null set allows every character. The set is not owned, so it has to outlive this delegate.
  LimitedInput(std::size_t limit, const NSCharacterSet* allowed) : limit_(limit), allowed_(allowed) {}
  bool textFieldShouldChangeCharactersInRange(UITextField& field, NSRange range, const std::string& string) override {
    // Recorded before any decision, so refused changes are in the list as well.
    asked.push_back({range, string});
    const std::size_t length = utf16Length(field.text());
    // Has to come first: it ensures that the range is no longer than the text, so the unsigned
    // subtraction below cannot wrap. Replacing 2 units of a 4-unit text by 1 gives 4 + 1 - 2 = 3.
    if (NSMaxRange(range) > length) return false;
    if (length + utf16Length(string) - range.length > limit_) return false;
    // Passes when no character falls outside the allowed set. A deletion arrives as an empty
    // string and has none.
    return !allowed_ || rangeOfCharacterFromSet(string, allowed_->invertedSet()).location == NSNotFound;
  }
  struct Change {
    NSRange range;
    std::string string;
    bool operator==(const Change&) const = default;
  };
  std::vector<Change> asked;

 private:
  std::size_t limit_;
  const NSCharacterSet* allowed_;
};

class TextFields : public WindowTest {
 protected:
  TextFields() {
    field = std::make_shared<UITextField>(CGRect::make(20, 100, 200, 40));
    show(field);
  }
  std::shared_ptr<UITextField> field;
};

TEST_F(TextFields, AFieldLimitedInUTF16UnitsTakesChineseAndEmojiAsThePlatformCounts) {
  auto digits = std::make_shared<LimitedInput>(11, &NSCharacterSet::decimalDigitCharacterSet());
  field->setDelegate(digits);
  // Typing asks once per character, so those that fit are kept; a paste asks once for the whole
  // string and is taken or refused as one.
  testkit::type(*field, "138001380001a");
  EXPECT_EQ(field->text(), "13800138000");  // the 12th digit and the letter refused
  testkit::clear(*field);
  EXPECT_EQ(field->text(), "");
  testkit::paste(*field, "1380013800012");
  EXPECT_EQ(field->text(), "");  // 13 at once is refused whole
  testkit::paste(*field, "１３8");  // full-width digits are decimal digits too
  EXPECT_EQ(field->text(), "１３8");

  auto short_ = std::make_shared<LimitedInput>(4, nullptr);
  field->setDelegate(short_);
  field->setText("");
  testkit::type(*field, "数学😀👍🏽");
  EXPECT_EQ(field->text(), "数学😀");
  using Change = LimitedInput::Change;
  // The two Chinese characters take one unit each and the first emoji two, which fills the limit
  // of 4. The last one, with its skin tone, is offered as a single change of 4 units, and 4 + 4
  // exceeds the limit.
  EXPECT_EQ(short_->asked, (std::vector<Change>{{{0, 0}, "数"}, {{1, 0}, "学"}, {{2, 0}, "😀"}, {{4, 0}, "👍🏽"}}));
  KeyboardFocus::shared().typeBackspace();
  // Backspace removes the whole emoji, both of its units, and asks the delegate with an empty
  // string.
  EXPECT_EQ(short_->asked.back(), (Change{{2, 2}, ""}));
  EXPECT_EQ(field->text(), "数学");

  auto letters = std::make_shared<LimitedInput>(16, &NSCharacterSet::alphanumericCharacterSet());
  field->setDelegate(letters);
  field->setText("");
  testkit::type(*field, "aB9中 !_x");
  // The Chinese character counts as a letter, while the space, the exclamation mark and the
  // underscore are refused one by one.
  EXPECT_EQ(field->text(), "aB9中x");
}

TEST_F(TextFields, EditingCallsComeInThePlatformsOrder) {
  struct Recorder : UITextFieldDelegate {
    std::vector<std::string> log;
    bool begins = true, returns = true, clears = true;
    // The comma operator logs the call and then returns the flag, so a refused question is logged
    // too.
    bool textFieldShouldBeginEditing(UITextField&) override { return log.push_back("shouldBegin"), begins; }
    void textFieldDidBeginEditing(UITextField&) override { log.push_back("didBegin"); }
    bool textFieldShouldChangeCharactersInRange(UITextField&, NSRange, const std::string& s) override {
      return log.push_back("shouldChange " + s), true;
    }
    bool textFieldShouldReturn(UITextField&) override { return log.push_back("shouldReturn"), returns; }
    bool textFieldShouldClear(UITextField&) override { return log.push_back("shouldClear"), clears; }
    void textFieldDidEndEditing(UITextField&) override { log.push_back("didEnd"); }
  };
  auto delegate = std::make_shared<Recorder>();
  auto& log = delegate->log;
  field->setDelegate(delegate);
  field->addTarget([&](UIControl&, UIEvent*) { log.push_back("event begin"); }, UIControlEventEditingDidBegin);
  field->addTarget([&](UIControl&, UIEvent*) { log.push_back("event changed"); }, UIControlEventEditingChanged);
  field->addTarget([&](UIControl&, UIEvent*) { log.push_back("event end"); }, UIControlEventEditingDidEnd);
  auto observer = std::make_shared<int>();
  for (const char* name : {UITextFieldTextDidBeginEditingNotification, UITextFieldTextDidChangeNotification,
                           UITextFieldTextDidEndEditingNotification}) {
    // The block keeps its own copy of the name, because the loop variable is gone by the time a
    // notification arrives. Passing the field limits the observer to this field's notifications.
    NSNotificationCenter::defaultCenter().addObserver(
        observer, name, [&, name = std::string(name)](const NSNotification&) { log.push_back(name); }, field.get());
  }

  delegate->begins = false;
  EXPECT_FALSE(testkit::focus(*field));
  delegate->begins = true;
  field->setEnabled(false);
  EXPECT_FALSE(testkit::focus(*field));  // not even asked
  field->setEnabled(true);
  // Two attempts to focus but one question: the disabled field turns the focus down before asking
  // its delegate.
  EXPECT_EQ(log, (std::vector<std::string>{"shouldBegin"}));
  log.clear();

  testkit::type(*field, "a");
  delegate->returns = false;
  testkit::pressReturn(*field);
  field->resignFirstResponder();
  // At each stage the delegate comes first, then the control event, then the notification. The
  // refused return adds nothing after its question, and the end comes from resigning.
  EXPECT_EQ(log, (std::vector<std::string>{"shouldBegin", "didBegin", "event begin",
                                           "UITextFieldTextDidBeginEditingNotification", "shouldChange a",
                                           "event changed", "UITextFieldTextDidChangeNotification", "shouldReturn",
                                           "didEnd", "event end", "UITextFieldTextDidEndEditingNotification"}));
  // The program's own changes ask nothing and tell nothing.
  log.clear();
  field->setText("b");
  EXPECT_TRUE(log.empty());
}

TEST_F(TextFields, ReturnAndTheClearButton) {
  struct Answers : UITextFieldDelegate {
    int returns = 0, clears = 0;
    bool allowClear = true;
    bool textFieldShouldReturn(UITextField&) override { return ++returns, true; }
    bool textFieldShouldClear(UITextField&) override { return ++clears, allowClear; }
  };
  auto answers = std::make_shared<Answers>();
  field->setDelegate(answers);
  field->setClearButtonMode(UITextFieldViewMode::WhileEditing);
  field->setText("13800138000");
  EXPECT_TRUE(field->clearButton()->isHidden());  // not editing
  testkit::focus(*field);
  EXPECT_FALSE(field->clearButton()->isHidden());
  answers->allowClear = false;
  // A refused clear leaves the text but still counts as asked, which is why two clears are counted
  // below.
  testkit::tap(*field->clearButton());
  EXPECT_EQ(field->text(), "13800138000");
  answers->allowClear = true;
  testkit::clear(*field);
  EXPECT_EQ(field->text(), "");
  EXPECT_EQ(answers->clears, 2);
  EXPECT_TRUE(field->clearButton()->isHidden());  // nothing to clear

  // Return stays in the field, unless an end-on-exit action wants the keyboard gone.
  testkit::pressReturn(*field);
  EXPECT_TRUE(field->isFirstResponder());
  int exits = 0;
  field->addTarget([&](UIControl&, UIEvent*) { ++exits; }, UIControlEventEditingDidEndOnExit);
  // The delegate is asked again, now twice in all, and the action on this event is what makes the
  // field give up the focus.
  testkit::pressReturn(*field);
  EXPECT_EQ(answers->returns, 2);
  EXPECT_EQ(exits, 1);
  EXPECT_FALSE(field->isFirstResponder());

  // Clearing on begin asks too; a field that keeps its text (the login's password) does not.
  field->setText("old");
  field->setClearsOnBeginEditing(true);
  testkit::focus(*field);
  EXPECT_EQ(field->text(), "");
  EXPECT_EQ(answers->clears, 3);
}

// The login form: return in the phone field moves on, in the code field it submits.
class LoginForm : public UITextFieldDelegate {
 public:
  bool textFieldShouldReturn(UITextField& field) override {
    // Both fields share this delegate, so it tells them apart by address.
    if (&field == phone.get()) {
      code->becomeFirstResponder();
    } else {
      // Ends editing for the whole parent view, whichever field in it has the focus.
      field.superview()->endEditing(true);
      ++submits;
    }
    return true;
  }
  std::shared_ptr<UITextField> phone, code;
  int submits = 0;
};

TEST_F(TextFields, ReturnMovesToTheNextFieldWithTheKeyboardStayingUp) {
  auto form = std::make_shared<LoginForm>();
  form->phone = field;
  form->code = std::make_shared<UITextField>(CGRect::make(20, 150, 200, 40));
  show(form->code);
  for (auto& f : {form->phone, form->code}) {
    f->setDelegate(form);
    f->setKeyboardType(UIKeyboardType::NumberPad);
  }
  form->phone->setReturnKeyType(UIReturnKeyType::Next);
  form->code->setReturnKeyType(UIReturnKeyType::Go);

  // The newline acts as the return key and is not inserted: the phone's text stays at its eleven
  // digits.
  testkit::type(*form->phone, "13800138000\n");
  EXPECT_TRUE(form->code->isFirstResponder());
  EXPECT_FALSE(form->phone->isEditing());
  EXPECT_TRUE(Keyboard::shared().isVisible());
  EXPECT_EQ(Keyboard::shared().returnKeyType(), UIReturnKeyType::Go);
  // Sent to whichever field has the focus, so the digits reach the code field only if return
  // really moved it there.
  KeyboardFocus::shared().typeText("123456");
  KeyboardFocus::shared().typeText("\n");
  EXPECT_EQ(form->phone->text(), "13800138000");
  EXPECT_EQ(form->code->text(), "123456");
  EXPECT_EQ(form->submits, 1);
  EXPECT_FALSE(form->code->isFirstResponder());
  EXPECT_FALSE(Keyboard::shared().isVisible());
}

std::vector<NSAttributedString> drawn(UITextField& field) {
  // Marks the layer first, so the texts read belong to the field's present state and not to an
  // earlier drawing.
  field.layer().setNeedsDisplay();
  field.layer().displayIfNeeded();
  std::vector<NSAttributedString> out;
  if (auto contents = field.layer().contents(); contents && contents->recording()) {
    for (auto* op : contents->recording()->texts()) out.push_back(op->text);
  }
  return out;
}

std::vector<std::string> drawnTexts(UITextField& field) {
  std::vector<std::string> out;
  for (const auto& text : drawn(field)) out.push_back(text.string());
  return out;
}

TEST_F(TextFields, SecureTextIsDrawnAsDotsAndSwitchesWhileEditing) {
  field->setPlaceholder("密码");
  EXPECT_EQ(drawnTexts(*field), (std::vector<std::string>{"密码"}));
  field->setSecureTextEntry(true);
  testkit::type(*field, "pa😀");
  EXPECT_EQ(field->text(), "pa😀");
  // One dot for each character as the user sees it: the emoji takes two UTF-16 units but gets a
  // single dot.
  EXPECT_EQ(drawnTexts(*field), (std::vector<std::string>{"•••"}));
  field->setSecureTextEntry(false);
  // Typing after the switch adds to the text already there instead of starting over.
  testkit::type(*field, "1");
  EXPECT_EQ(drawnTexts(*field), (std::vector<std::string>{"pa😀1"}));
  EXPECT_TRUE(field->isFirstResponder());
}

TEST_F(TextFields, AnAttributedPlaceholderTakesWhatItLeavesUnsetFromTheField) {
  const UIColor red = UIColor::colorWithRGBA(1, 0, 0, 1);
  field->setFont(UIFont::systemFontOfSize(15));
  NSAttributedString hint("手机号", TextAttributes{}.withForegroundColor(red));
  hint.append("（11位）", TextAttributes{}.withFont(UIFont::systemFontOfSize(12)));
  field->setAttributedPlaceholder(hint);
  EXPECT_EQ(field->placeholder(), "手机号（11位）");
  auto texts = drawn(*field);
  ASSERT_EQ(texts.size(), 1u);
  const auto& runs = texts[0].runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].attributes.foregroundColor, red);
  // Each part lacks one attribute: the first takes its font from the field, and the second takes
  // the placeholder grey. Its location is 3 because the first part has three UTF-16 units.
  EXPECT_EQ(runs[0].attributes.font, UIFont::systemFontOfSize(15));
  EXPECT_EQ(runs[1].location, 3u);
  EXPECT_EQ(runs[1].attributes.font, UIFont::systemFontOfSize(12));
  EXPECT_EQ(runs[1].attributes.foregroundColor, UIColor::colorWithWhite(0.78, 1));
  // Text hides the placeholder; a plain placeholder replaces the attributed one.
  field->setText("1");
  EXPECT_EQ(drawnTexts(*field), (std::vector<std::string>{"1"}));
  field->setText(std::nullopt);
  field->setPlaceholder("密码");
  EXPECT_EQ(drawn(*field)[0].runs()[0].attributes.foregroundColor, UIColor::colorWithWhite(0.78, 1));
}

TEST_F(TextFields, OverlaysTakeTheirRoomFromTheText) {
  field->setBorderStyle(UITextBorderStyle::RoundedRect);
  auto icon = std::make_shared<UIView>(CGRect::make(0, 0, 30, 20));
  field->setLeftView(icon);
  field->setLeftViewMode(UITextFieldViewMode::Always);
  field->setClearButtonMode(UITextFieldViewMode::Always);
  field->setText("x");
  testkit::updateUI();
  // Centred in a field 40 points high: (40 - 20) / 2 = 10.
  EXPECT_EQ(icon->frame(), CGRect::make(0, 10, 30, 20));
  // The button ends at 177 + 19 = 196, 4 points short of the field's right edge.
  EXPECT_EQ(field->clearButton()->frame(), CGRect::make(177, 10.5, 19, 19));
  // The text starts where the icon ends, at 30, and stops at 173, 4 points before the clear
  // button.
  EXPECT_EQ(field->textRectForBounds(field->bounds()), CGRect::make(30, 0, 143, 40));
  field->setLeftViewMode(UITextFieldViewMode::WhileEditing);
  field->setText("");
  // The field is not being edited, so the icon takes no room, and with no text the clear button
  // takes none either. What remains is the border's 7 points on each side: 200 - 14 = 186.
  EXPECT_EQ(field->textRectForBounds(field->bounds()), CGRect::make(7, 0, 186, 40));
}

}  // namespace
}  // namespace zelvo::platform
