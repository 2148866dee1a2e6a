/*
 * Checks which screens hear the keyboard move, in both the older and the newer family of base
 * controllers. Hearing logs each hook with its frame, and Invoked is the same recorder with
 * KeyboardInvoke added, so a difference between the two comes from that interface alone. Tests
 * focus or resign a text field and advance the loop by a second, which lets both the "will" and
 * the "did" calls arrive before the log is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/text_field.h"
#include "src/frame/base/base_theme_controller.h"
#include "tests/frame/list_fixture.h"
#include "tests/frame/screen_fixture.h"

namespace zelvo {
namespace {

using platform::CGRect;
using Heard = std::vector<std::pair<std::string, CGRect>>;

// A screen of either family that writes down the keyboard hooks it is called with.
template <class Base>
class Hearing : public Base {
 public:
  // Kept in call order, so comparing the whole log checks order and frames and also catches extra
  // calls.
  Heard heard;
  void keyboardWillShowWithFrame(const CGRect& frame) override { heard.emplace_back("willShow", frame); }
  void keyboardDidShowWithFrame(const CGRect& frame) override { heard.emplace_back("didShow", frame); }
  void keyboardWillChangeWithFrame(const CGRect& frame) override { heard.emplace_back("willChange", frame); }
  void keyboardDidChangeWithFrame(const CGRect& frame) override { heard.emplace_back("didChange", frame); }
  void keyboardWillHideWithFrame(const CGRect& frame) override { heard.emplace_back("willHide", frame); }
  void keyboardDidHideWithFrame(const CGRect& frame) override { heard.emplace_back("didHide", frame); }
};

// Overrides nothing further: deriving from KeyboardInvoke is all it takes to have the hooks
// called.
template <class Base>
class Invoked : public Hearing<Base>, public KeyboardInvoke {};

// On a 667 point screen the raised keyboard starts at 667 - 216 = 451. Lowered, it keeps its size
// and starts at 667, just below the edge.
const CGRect kUp = CGRect::make(0, 667 - 216, 375, 216);
const CGRect kDown = CGRect::make(0, 667, 375, 216);

class KeyboardHooksTest : public testkit::ScreenFixture {
 protected:
  // A text field on the screen's view, for the keyboard to come up for.
  std::shared_ptr<platform::UITextField> fieldOn(platform::UIViewController& screen) {
    auto field = std::make_shared<platform::UITextField>(CGRect::make(20, 100, 200, 30));
    screen.view()->addSubview(field);
    return field;
  }
};

TEST_F(KeyboardHooksTest, OnlyScreensThatInvokeTheKeyboardHearItsSixMovesWithTheEndFrame) {
  auto plain = std::make_shared<Hearing<testkit::RecordingScreen>>();
  auto older = std::make_shared<Invoked<BaseThemeController>>();
  auto invoked = std::make_shared<Invoked<testkit::RecordingScreen>>();
  openFrom(plain, older);
  settle();
  older->pushViewController(invoked);
  settle();
  auto field = fieldOn(*invoked);

  ASSERT_TRUE(testkit::focus(*field));
  loop().advance(1);
  // In each phase the change hook comes before the show hook, and both carry the end frame even
  // before the keyboard has got there.
  Heard up{{"willChange", kUp}, {"willShow", kUp}, {"didChange", kUp}, {"didShow", kUp}};
  EXPECT_EQ(invoked->heard, up);
  // Being covered does not silence a screen: older lies beneath invoked and hears the same calls.
  EXPECT_EQ(older->heard, up);
  EXPECT_TRUE(plain->heard.empty());

  field->resignFirstResponder();
  loop().advance(1);
  // The log is not cleared in between, so the hiding calls are expected after the showing ones.
  Heard both = up;
  for (const char* move : {"willChange", "willHide", "didChange", "didHide"}) both.emplace_back(move, kDown);
  EXPECT_EQ(invoked->heard, both);
  EXPECT_TRUE(plain->heard.empty());
}

TEST_F(KeyboardHooksTest, TheOlderFamilyHoldsTheKeyboardHostOnlyWhileTheKeyboardIsUp) {
  auto screen = std::make_shared<Invoked<BaseThemeController>>();
  auto plain = std::make_shared<Hearing<BaseThemeController>>();
  showInNavigation(screen);
  screen->pushViewController(plain);
  settle();
  // The field sits on the screen without KeyboardInvoke, so what follows shows that the host goes
  // by the interface and not by whose field has focus.
  auto field = fieldOn(*plain);
  EXPECT_EQ(screen->keyboardHost(), nullptr);

  ASSERT_TRUE(testkit::focus(*field));
  loop().advance(1);
  ASSERT_NE(screen->keyboardHost(), nullptr);
  // The host is the keyboard's own view, in the window above the app's.
  EXPECT_NE(screen->keyboardHost()->window(), &window());
  EXPECT_EQ(plain->keyboardHost(), nullptr);

  field->resignFirstResponder();
  loop().advance(1);
  EXPECT_EQ(screen->keyboardHost(), nullptr);
}

TEST_F(KeyboardHooksTest, AScreenThatHasGoneIsNotCalled) {
  auto root = std::make_shared<testkit::RecordingScreen>();
  showInNavigation(root);
  auto field = fieldOn(*root);
  {
    // Loading the view sets the screen up, and leaving the block drops its only owner. A
    // registration that outlived it would call a destroyed object when the keyboard rises.
    auto gone = std::make_shared<Invoked<testkit::RecordingScreen>>();
    gone->view();
  }
  ASSERT_TRUE(testkit::focus(*field));
  loop().advance(1);  // nothing to call, nothing to crash on
  EXPECT_TRUE(field->isFirstResponder());
}

class TypingList : public testkit::ScriptedRefreshableList, public KeyboardInvoke {};

TEST_F(KeyboardHooksTest, AListThatInvokesTheKeyboardLetsItGoWhenItScrolls) {
  auto typing = std::make_shared<TypingList>();
  auto plain = std::make_shared<testkit::ScriptedRefreshableList>();
  // Both lists go through the same steps as their common base, so only KeyboardInvoke can explain
  // a different outcome.
  for (auto list : {std::static_pointer_cast<testkit::ScriptedRefreshableList>(typing), plain}) {
    showInNavigation(list);
    list->arrive(false, 0, {30});
    settle();
    auto field = fieldOn(*list);
    ASSERT_TRUE(testkit::focus(*field));
    loop().advance(1);
    auto& table = *list->tableView();
    table.setContentOffset({0, 100}, false);
    testkit::updateUI();
    // One check for both rounds: the plain list must keep the focus and the typing list must have
    // given it up.
    EXPECT_EQ(field->isFirstResponder(), list == plain);
  }
}

}  // namespace
}  // namespace zelvo
