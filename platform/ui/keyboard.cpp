/*
 * Slides a keyboard panel in and out to follow the first responder. Code that changes the
 * responder holds a Keyboard::Change; when the last of these ends, follow looks the responder up
 * and calls move if the panel has to rise or fall. move posts the notifications around the
 * animation and numbers each slide, so that one cut short finishes silently. The counter, the
 * visible flag and the slide number all live on the keyboard object.
 */
#include "platform/ui/keyboard.h"

#include "platform/foundation/device_profile.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/shared_instance.h"
#include "platform/ui/button.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"

namespace zelvo::platform {

nlohmann::json valueWithCGRect(const CGRect& rect) {
  return {{"x", rect.minX()}, {"y", rect.minY()}, {"width", rect.width()}, {"height", rect.height()}};
}

CGRect CGRectValue(const nlohmann::json& value) {
  auto number = [&](const char* key) {
    // Each field falls back to 0 on its own. The contains check must come before value[key], as
    // indexing a const JSON object by a missing key is undefined.
    return value.is_object() && value.contains(key) && value[key].is_number() ? value[key].get<double>() : 0.0;
  };
  return CGRect::make(number("x"), number("y"), number("width"), number("height"));
}

namespace {

// Touches outside the panel reach the windows below.
class KeyboardWindow : public UIWindow {
 public:
  std::shared_ptr<UIView> hitTest(CGPoint point, const UIEvent* event) override {
    auto hit = UIWindow::hitTest(point, event);
    // move stretches this window over the whole screen, so a hit on the window itself means that
    // no view inside it was touched.
    return hit.get() == this ? nullptr : hit;
  }
};

const char* returnKeyTitle(UIReturnKeyType type) {
  switch (type) {
    case UIReturnKeyType::Go:
      return "前往";
    case UIReturnKeyType::Google:
    case UIReturnKeyType::Search:
    case UIReturnKeyType::Yahoo:
      return "搜索";
    case UIReturnKeyType::Join:
      return "加入";
    case UIReturnKeyType::Next:
      return "下一项";
    case UIReturnKeyType::Route:
      return "路线";
    case UIReturnKeyType::Send:
      return "发送";
    case UIReturnKeyType::Done:
      return "完成";
    case UIReturnKeyType::EmergencyCall:
      return "紧急呼叫";
    default:
      return "换行";
  }
}

}  // namespace

// The grey panel with its return key; the letters are typed on the computer's keyboard.
class Keyboard::Panel : public UIView {
 public:
  Panel() {
    setBackgroundColor(UIColor::colorWithRGBA(0.82, 0.84, 0.86, 1));
    returnKey_ = std::make_shared<UIButton>();
    returnKey_->setBackgroundColor(UIColor::colorWithRGBA(0.67, 0.70, 0.74, 1));
    returnKey_->layer().setCornerRadius(5);
    returnKey_->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    // Looks up the target at the time of the tap, so the return goes to whichever input has focus
    // then.
    returnKey_->addTarget([](UIControl&, UIEvent*) { KeyboardFocus::shared().typeText("\n"); },
                          UIControlEventTouchUpInside);
    addSubview(returnKey_);
  }

  void setReturnKeyType(UIReturnKeyType type) { returnKey_->setTitle(returnKeyTitle(type), UIControlStateNormal); }

  void layoutSubviews() override {
    const CGRect b = bounds();
    // Pinned to the bottom right corner: in a 320x216 panel the key sits at 229, 170, leaving 3
    // points on the right and 4 below.
    returnKey_->setFrame(CGRect::make(b.width() - 91, b.height() - 46, 88, 42));
  }

 private:
  std::shared_ptr<UIButton> returnKey_;
};

Keyboard& Keyboard::shared() {
  static SharedInstance<Keyboard> instance;
  return instance.get();
}

Keyboard::Keyboard() : window_(std::make_shared<KeyboardWindow>()), panel_(std::make_shared<Panel>()) {
  window_->setWindowLevel(UIWindowLevelNormal + 1);
  window_->addSubview(panel_);
  // Parked below the screen, so the first slide starts from the bottom edge.
  panel_->setFrame(frameFor(false));
}

Keyboard::~Keyboard() = default;

std::shared_ptr<UIView> Keyboard::view() const { return panel_; }

CGRect Keyboard::frame() const { return frameFor(visible_); }

CGRect Keyboard::frameFor(bool up) const {
  const CGRect screen = UIScreen::mainScreen().bounds();
  const double height = DeviceProfile::current().keyboardHeight();
  return CGRect::make(0, up ? screen.height() - height : screen.height(), screen.width(), height);
}

Keyboard::Change::Change() { ++shared().changes_; }

Keyboard::Change::~Change() {
  auto& keyboard = shared();
  // If focus passes from one field to another inside an outer Change, the count stays above zero
  // in between, and the keyboard sees only the final responder instead of dropping and rising
  // again.
  if (--keyboard.changes_ == 0) keyboard.follow();
}

void Keyboard::follow() {
  auto responder = KeyboardFocus::shared().firstResponder();
  auto* traits = dynamic_cast<UITextInputTraits*>(responder.get());
  // Covers both no responder and one without the traits, since casting a null pointer gives null.
  if (!traits) {
    input_.reset();
    if (visible_) move(false);
    return;
  }
  // While the keyboard is up for the same input, its traits are not read again. An input that has
  // been destroyed locks to null and so never matches the live responder.
  if (visible_ && input_.lock() == responder) return;
  input_ = responder;
  keyboardType_ = traits->keyboardType();
  returnKeyType_ = traits->returnKeyType();
  panel_->setReturnKeyType(returnKeyType_);
  // Going from one input to another while up only refreshes the traits; nothing slides and no
  // notification is posted.
  if (!visible_) move(true);
}

void Keyboard::move(bool up) {
  // From where it is on screen, which is not where it was going when a move is cut short.
  const CGRect begin = panel_->layer().presentationLayer()->frame(), end = frameFor(up);
  // Set before the notifications go out, so an observer that asks isVisible or frame gets the new
  // state.
  visible_ = up;
  // If a show is slide 1 and a hide starts as slide 2 before it ends, the completion of slide 1
  // finds moves_ at 2 and posts no did-show.
  const auto move = ++moves_;
  const nlohmann::json info = {{UIKeyboardFrameBeginUserInfoKey, valueWithCGRect(begin)},
                               {UIKeyboardFrameEndUserInfoKey, valueWithCGRect(end)},
                               {UIKeyboardAnimationDurationUserInfoKey, kAnimationDuration},
                               {UIKeyboardAnimationCurveUserInfoKey, kAnimationCurve}};
  auto& center = NSNotificationCenter::defaultCenter();
  // The panel's frame is set in window coordinates but announced as screen coordinates; the two
  // agree because the window covers the screen.
  window_->setFrame(UIScreen::mainScreen().bounds());
  // The window has to be visible for the rise to be seen, while a fall hides it only in the
  // completion, after the panel has left.
  if (up) window_->setHidden(false);
  center.postNotificationName(UIKeyboardWillChangeFrameNotification, nullptr, info);
  center.postNotificationName(up ? UIKeyboardWillShowNotification : UIKeyboardWillHideNotification, nullptr, info);
  // The completion may outlive the keyboard, so it tests the life token before reading moves_
  // through this.
  UIView::animateWithDuration(
      kAnimationDuration, 0, UIViewAnimationOptionBeginFromCurrentState,
      [&] { panel_->setFrame(end); },
      [this, life = life_.token(), move, up, info](bool) {
        // A later move took over.
        if (life.expired() || move != moves_) return;
        if (!up) window_->setHidden(true);
        auto& center = NSNotificationCenter::defaultCenter();
        center.postNotificationName(UIKeyboardDidChangeFrameNotification, nullptr, info);
        center.postNotificationName(up ? UIKeyboardDidShowNotification : UIKeyboardDidHideNotification, nullptr, info);
      });
}

}  // namespace zelvo::platform
