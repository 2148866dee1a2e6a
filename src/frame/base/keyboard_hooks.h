#pragma once

#include <memory>

#include "platform/foundation/geometry.h"
#include "platform/foundation/notification_center.h"

namespace zelvo {

// A marker: a screen that derives from it is told where the keyboard is.
class KeyboardInvoke {
 public:
  virtual ~KeyboardInvoke() = default;
};

// The keyboard hooks of every base screen, told the keyboard's end frame in screen coordinates;
// only screens that derive from KeyboardInvoke are told.
class KeyboardHooks {
 public:
  virtual ~KeyboardHooks() = default;
  virtual void keyboardWillShowWithFrame(const platform::CGRect& frame) {}
  virtual void keyboardDidShowWithFrame(const platform::CGRect& frame) {}
  virtual void keyboardWillChangeWithFrame(const platform::CGRect& frame) {}
  virtual void keyboardDidChangeWithFrame(const platform::CGRect& frame) {}
  virtual void keyboardWillHideWithFrame(const platform::CGRect& frame) {}
  virtual void keyboardDidHideWithFrame(const platform::CGRect& frame) {}

  // The handlers of the six keyboard notifications: each reads the end frame and calls its hook.
  virtual void keyboardWillShow(const platform::NSNotification& notification);
  virtual void keyboardDidShow(const platform::NSNotification& notification);
  virtual void keyboardWillChangeFrame(const platform::NSNotification& notification);
  virtual void keyboardDidChangeFrame(const platform::NSNotification& notification);
  virtual void keyboardWillHide(const platform::NSNotification& notification);
  virtual void keyboardDidHide(const platform::NSNotification& notification);

 protected:
  // Starts observing the six notifications for as long as `screen` lives, when it adopts
  // KeyboardInvoke; other screens hear nothing.
  void observeKeyboardIfInvoked(const std::weak_ptr<void>& screen);
};

}  // namespace zelvo
