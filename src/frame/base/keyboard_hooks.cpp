/*
 * Turns keyboard notifications into hooks that receive only the keyboard's end frame.
 * observeKeyboardIfInvoked registers the handlers for screens marked with KeyboardInvoke; each
 * handler reads the frame and passes it to its hook. Handlers and hooks are both virtual, so a
 * screen that overrides a handler has to call the base version to keep the hook working.
 */
#include "src/frame/base/keyboard_hooks.h"

#include "platform/ui/keyboard.h"

namespace zelvo {

using platform::NSNotification;

namespace {

// Missing user info or a missing key gives an empty rectangle, so hooks are still called, with a
// zero frame.
platform::CGRect endFrameOf(const NSNotification& notification) {
  if (!notification.userInfo.is_object()) return {};
  auto end = notification.userInfo.find(platform::UIKeyboardFrameEndUserInfoKey);
  return end == notification.userInfo.end() ? platform::CGRect{} : platform::CGRectValue(*end);
}

}  // namespace

void KeyboardHooks::keyboardWillShow(const NSNotification& n) { keyboardWillShowWithFrame(endFrameOf(n)); }
void KeyboardHooks::keyboardDidShow(const NSNotification& n) { keyboardDidShowWithFrame(endFrameOf(n)); }
void KeyboardHooks::keyboardWillChangeFrame(const NSNotification& n) { keyboardWillChangeWithFrame(endFrameOf(n)); }
void KeyboardHooks::keyboardDidChangeFrame(const NSNotification& n) { keyboardDidChangeWithFrame(endFrameOf(n)); }
void KeyboardHooks::keyboardWillHide(const NSNotification& n) { keyboardWillHideWithFrame(endFrameOf(n)); }
void KeyboardHooks::keyboardDidHide(const NSNotification& n) { keyboardDidHideWithFrame(endFrameOf(n)); }

// The cast looks at the complete object, so it must run after construction: inside a base
// constructor the derived marker would not be found.
void KeyboardHooks::observeKeyboardIfInvoked(const std::weak_ptr<void>& screen) {
  if (!dynamic_cast<KeyboardInvoke*>(this)) return;
  using Handler = void (KeyboardHooks::*)(const NSNotification&);
  const std::pair<const char*, Handler> handlers[] = {
      {platform::UIKeyboardDidShowNotification, &KeyboardHooks::keyboardDidShow},
      {platform::UIKeyboardDidHideNotification, &KeyboardHooks::keyboardDidHide},
      {platform::UIKeyboardDidChangeFrameNotification, &KeyboardHooks::keyboardDidChangeFrame},
      {platform::UIKeyboardWillShowNotification, &KeyboardHooks::keyboardWillShow},
      {platform::UIKeyboardWillHideNotification, &KeyboardHooks::keyboardWillHide},
      {platform::UIKeyboardWillChangeFrameNotification, &KeyboardHooks::keyboardWillChangeFrame},
  };
  auto& center = platform::NSNotificationCenter::defaultCenter();
  // The centre skips an observer whose screen has gone, so `this` is alive whenever it is called.
  for (const auto& [name, handler] : handlers) {
    // Calling through the member pointer still dispatches virtually, so overridden handlers are
    // reached.
    center.addObserver(screen, name, [this, handler](const NSNotification& n) { (this->*handler)(n); });
  }
}

}  // namespace zelvo
