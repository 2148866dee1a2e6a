#pragma once

#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/foundation/geometry.h"
#include "platform/foundation/life_token.h"
#include "platform/ui/key_input.h"

namespace zelvo::platform {

class UIView;
class UIWindow;

// The keyboard's notifications, posted on the default centre with the user info below.
inline constexpr const char* UIKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* UIKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr const char* UIKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* UIKeyboardDidHideNotification = "UIKeyboardDidHideNotification";
inline constexpr const char* UIKeyboardWillChangeFrameNotification = "UIKeyboardWillChangeFrameNotification";
inline constexpr const char* UIKeyboardDidChangeFrameNotification = "UIKeyboardDidChangeFrameNotification";
// Frames in screen coordinates (read them with CGRectValue), the duration in seconds and the
// animation curve's number.
inline constexpr const char* UIKeyboardFrameBeginUserInfoKey = "UIKeyboardFrameBeginUserInfoKey";
inline constexpr const char* UIKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline constexpr const char* UIKeyboardAnimationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";
inline constexpr const char* UIKeyboardAnimationCurveUserInfoKey = "UIKeyboardAnimationCurveUserInfoKey";

// A rectangle as user info carries it: {"x", "y", "width", "height"}; a zero rectangle for
// anything else.
nlohmann::json valueWithCGRect(const CGRect& rect);
CGRect CGRectValue(const nlohmann::json& value);

// The on-screen keyboard's stand-in. It comes up while the first responder that typing reaches
// (KeyboardFocus) has text-input traits, and goes down when none has: a panel of the device
// profile's keyboard height sliding in from the bottom on the run loop's clock, in a window of
// its own above the app's that takes touches only on the panel. Each move posts will-change-frame
// and will-show (or will-hide) as it starts, and did-change-frame and did-show (or did-hide) when
// it has ended. Its return key types a return.
class Keyboard {
 public:
  static constexpr double kAnimationDuration = 0.25;
  static constexpr std::int64_t kAnimationCurve = 7;

  static Keyboard& shared();
  Keyboard();
  ~Keyboard();
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  // Up, or on its way up.
  bool isVisible() const { return visible_; }
  // Where it is or is going, in screen coordinates: below the screen while down.
  CGRect frame() const;
  // The traits of the input it came up for, read as it came up.
  UIKeyboardType keyboardType() const { return keyboardType_; }
  UIReturnKeyType returnKeyType() const { return returnKeyType_; }
  // Its window, visible while the keyboard is up or moving, and the panel in it.
  const std::shared_ptr<UIWindow>& window() const { return window_; }
  std::shared_ptr<UIView> view() const;

  // First-responder changes made while one of these lives count as one: the keyboard follows
  // when the outermost ends.
  class Change {
   public:
    Change();
    ~Change();
    Change(const Change&) = delete;
    Change& operator=(const Change&) = delete;
  };

 private:
  class Panel;
  void follow();
  void move(bool up);
  CGRect frameFor(bool up) const;

  std::shared_ptr<UIWindow> window_;
  std::shared_ptr<Panel> panel_;
  std::weak_ptr<UIView> input_;
  bool visible_ = false;
  int changes_ = 0;
  std::uint64_t moves_ = 0;
  LifeToken life_;
  UIKeyboardType keyboardType_ = UIKeyboardType::Default;
  UIReturnKeyType returnKeyType_ = UIReturnKeyType::Default;
};

}  // namespace zelvo::platform
