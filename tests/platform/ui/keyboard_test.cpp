/*
 * Checks that the on-screen keyboard follows the focused text field, and that it announces its
 * movements in the right order and at the right time. The fixture subscribes to the six keyboard
 * notifications and stores them in posted, which names() reads and empties. Focus changes take
 * effect at once and bring the "will" notifications; the "did" ones appear after loop().advance()
 * has covered the 0.25 s animation.
 */
#include "platform/ui/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/device_profile.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/application.h"
#include "platform/ui/text_field.h"
#include "platform/ui/view_controller.h"
#include "tests/support/ui/window_test.h"

namespace zelvo::platform {
namespace {

const char* const kKeyboardNotifications[] = {
    UIKeyboardWillShowNotification, UIKeyboardDidShowNotification,        UIKeyboardWillHideNotification,
    UIKeyboardDidHideNotification,  UIKeyboardWillChangeFrameNotification, UIKeyboardDidChangeFrameNotification};

// The parts of a notification the tests compare, copied out while it is delivered so they can be
// checked later.
struct Posted {
  std::string name;
  CGRect begin, end;
  double duration;
  std::int64_t curve;
};

class KeyboardTest : public testkit::WindowTest {
 protected:
  // Subscribes in the constructor, before a test body can move the focus, so no notification of
  // the test is missed. The same handler serves all six names and tells them apart by n.name.
  KeyboardTest() {
    for (const char* name : kKeyboardNotifications) {
      NSNotificationCenter::defaultCenter().addObserver(observer_, name, [this](const NSNotification& n) {
        posted.push_back({n.name, CGRectValue(n.userInfo[UIKeyboardFrameBeginUserInfoKey]),
                          CGRectValue(n.userInfo[UIKeyboardFrameEndUserInfoKey]),
                          n.userInfo[UIKeyboardAnimationDurationUserInfoKey].get<double>(),
                          n.userInfo[UIKeyboardAnimationCurveUserInfoKey].get<std::int64_t>()});
      });
    }
  }
  // Returns the names in the order they were posted and clears the record, so the next call covers
  // just what came since. Frames and durations have to be checked before calling it.
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (auto& p : posted) out.push_back(p.name);
    posted.clear();
    return out;
  }
  std::shared_ptr<UITextField> addField(double y) {
    auto field = std::make_shared<UITextField>(CGRect::make(20, y, 200, 40));
    show(field);
    return field;
  }

  std::vector<Posted> posted;

 private:
  std::shared_ptr<int> observer_ = std::make_shared<int>();
};

TEST_F(KeyboardTest, FollowsTheFirstResponderWithSixNotificationsOnTheClock) {
  auto& keyboard = Keyboard::shared();
  // The screen is 667 points high. Hidden, the 216-point panel starts exactly at its lower edge;
  // shown, it starts at 667 - 216 = 451.
  const CGRect down = CGRect::make(0, 667, 375, 216), up = CGRect::make(0, 451, 375, 216);
  auto phone = addField(100), code = addField(150);
  phone->setKeyboardType(UIKeyboardType::NumberPad);
  phone->setReturnKeyType(UIReturnKeyType::Next);

  testkit::focus(*phone);
  EXPECT_TRUE(keyboard.isVisible());
  EXPECT_EQ(keyboard.keyboardType(), UIKeyboardType::NumberPad);
  EXPECT_EQ(keyboard.returnKeyType(), UIReturnKeyType::Next);
  // No time has passed since the focus change, so the two "will" notifications are there and the
  // "did" ones are not.
  ASSERT_EQ(posted.size(), 2u);
  for (auto& p : posted) {
    EXPECT_EQ(p.begin, down);
    EXPECT_EQ(p.end, up);
    EXPECT_EQ(p.duration, 0.25);
    EXPECT_EQ(p.curve, 7);
  }
  EXPECT_EQ(names(), (std::vector<std::string>{UIKeyboardWillChangeFrameNotification, UIKeyboardWillShowNotification}));
  // In a window of its own, second after the app's, the panel its last view; it slides in.
  auto windows = UIApplication::sharedApplication().windows();
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_EQ(windows[1], keyboard.window());
  EXPECT_EQ(windows[1]->subviews().back(), keyboard.view());
  // Half of the 0.25 s animation. The presentation layer shows where the panel is on its way, so
  // its top must lie strictly between 667 and 451.
  loop().advance(0.125);
  const double halfway = keyboard.view()->layer().presentationLayer()->frame().minY();
  EXPECT_LT(halfway, 667);
  EXPECT_GT(halfway, 451);
  EXPECT_TRUE(posted.empty());
  loop().advance(0.125);
  EXPECT_EQ(names(), (std::vector<std::string>{UIKeyboardDidChangeFrameNotification, UIKeyboardDidShowNotification}));
  EXPECT_EQ(keyboard.view()->frame(), up);

  // From one field to the next the keyboard stays, with the new field's keys.
  testkit::focus(*code);
  // Waits far longer than the animation, so a hide or show started by the change of field would
  // have been recorded.
  loop().advance(1);
  EXPECT_TRUE(posted.empty());
  EXPECT_EQ(keyboard.keyboardType(), UIKeyboardType::Default);

  code->resignFirstResponder();
  // The keyboard counts as hidden, with its frame already at the final position, before the slide
  // down has run.
  EXPECT_FALSE(keyboard.isVisible());
  EXPECT_EQ(keyboard.frame(), down);
  loop().advance(0.25);
  // Read before names() below, which empties the list.
  ASSERT_EQ(posted.size(), 4u);
  EXPECT_EQ(posted[0].begin, up);
  EXPECT_EQ(posted[0].end, down);
  EXPECT_EQ(names(), (std::vector<std::string>{UIKeyboardWillChangeFrameNotification, UIKeyboardWillHideNotification,
                                               UIKeyboardDidChangeFrameNotification, UIKeyboardDidHideNotification}));
  // The keyboard's window leaves the application's list once the hide is complete, and the app's
  // own window is left.
  EXPECT_EQ(UIApplication::sharedApplication().windows().size(), 1u);
}

TEST_F(KeyboardTest, EndingAndBeginningAgainAppliesAChangedKeyboardType) {
  auto field = addField(100);
  field->setKeyboardType(UIKeyboardType::NumberPad);
  testkit::focus(*field);
  loop().advance(0.25);
  field->setKeyboardType(UIKeyboardType::Default);
  // A type changed while the field has the focus is not picked up until the field becomes first
  // responder again.
  EXPECT_EQ(Keyboard::shared().keyboardType(), UIKeyboardType::NumberPad);
  // Called to throw away the notifications of the first show, so that the later check starts from
  // an empty list.
  names();
  field->resignFirstResponder();
  // No time passes between resigning and returning, so the show overtakes the running hide. Both
  // have posted their "will" pair by then, but just one "did" pair follows, and it belongs to the
  // show.
  field->becomeFirstResponder();
  EXPECT_EQ(Keyboard::shared().keyboardType(), UIKeyboardType::Default);
  loop().advance(0.25);
  // The hide is cut short by the show, which ends where the keyboard stood.
  EXPECT_EQ(names(), (std::vector<std::string>{UIKeyboardWillChangeFrameNotification, UIKeyboardWillHideNotification,
                                               UIKeyboardWillChangeFrameNotification, UIKeyboardWillShowNotification,
                                               UIKeyboardDidChangeFrameNotification, UIKeyboardDidShowNotification}));
  EXPECT_EQ(Keyboard::shared().view()->frame().minY(), 451);
}

// A screen that keeps its form above the keyboard, moving with it.
class LiftingScreen : public UIViewController {
 public:
  void viewDidLoad() override {
    form = std::make_shared<UIView>(CGRect::make(0, 0, 375, 667));
    view()->addSubview(form);
    // The lower edge of the field is at 600 + 40 = 640, which is 27 points above the bottom of the
    // form.
    field = std::make_shared<UITextField>(CGRect::make(20, 600, 300, 40));
    form->addSubview(field);
    auto& center = NSNotificationCenter::defaultCenter();
    for (const char* name : {UIKeyboardWillShowNotification, UIKeyboardWillHideNotification}) {
      // One handler serves showing and hiding, because it looks at the end frame alone. It takes
      // its duration from the notification so that the form moves in step with the keyboard.
      center.addObserver(weak_from_this(), name, [this](const NSNotification& n) {
        const CGRect end = CGRectValue(n.userInfo[UIKeyboardFrameEndUserInfoKey]);
        UIView::animateWithDuration(n.userInfo[UIKeyboardAnimationDurationUserInfoKey].get<double>(), [&] {
          // The offset is the keyboard's final top less the screen height: 414 - 667 = -253 when
          // shown, and 667 - 667 = 0 when hidden.
          form->setFrame(CGRect::make(0, end.minY() - 667, 375, 667));
        });
      });
    }
  }
  std::shared_ptr<UIView> form;
  std::shared_ptr<UITextField> field;
};

TEST_F(KeyboardTest, AScreenLiftsItsContentByTheKeyboardsEndFrame) {
  // Set before the field takes the focus, and different from the 216 of the first test, so the
  // lift has to come from the notification and not from a fixed height.
  DeviceProfile::current().setKeyboardHeight(253);
  auto screen = std::make_shared<LiftingScreen>();
  showRoot(screen);
  testkit::focus(*screen->field);
  loop().advance(0.25);
  EXPECT_EQ(screen->form->frame().minY(), -253);
  EXPECT_EQ(screen->field->convertRectToView(screen->field->bounds(), nullptr).maxY(), 667 - 253 - 27);
  // The part of the screen above the keyboard still takes touches; the return key types.
  EXPECT_EQ(testkit::tap(*screen->form, CGPoint{10, 253 + 300}), screen->form);
  int returns = 0;
  screen->field->addTarget([&](UIControl&, UIEvent*) { ++returns; }, UIControlEventEditingDidEndOnExit);
  // A point 40 in from the right and 20 up from the bottom of the 375 × 253 panel, where the
  // return key lies. Pressing it also ends the editing, which is why the form is back at 0 after
  // the next 0.25 s.
  testkit::tap(*Keyboard::shared().view(), CGPoint{375 - 40, 253 - 20});
  EXPECT_EQ(returns, 1);
  loop().advance(0.25);
  EXPECT_EQ(screen->form->frame().minY(), 0);
}

}  // namespace
}  // namespace zelvo::platform
