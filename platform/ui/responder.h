#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/geometry.h"
#include "platform/foundation/key_value_observing.h"
#include "platform/foundation/life_token.h"

namespace zelvo::platform {

class UITouch;
class UIEvent;

using TouchSet = std::vector<std::shared_ptr<UITouch>>;

// The base of views, view controllers and the application: the touch handlers, which by default
// hand the touches on to the next responder (a view's controller or superview). Responders are
// key-value observable ("title" of a controller, "contentOffset" of a scroll view ...).
class UIResponder : public std::enable_shared_from_this<UIResponder>, public KeyValueObservable {
 public:
  UIResponder() = default;
  virtual ~UIResponder() = default;
  UIResponder(const UIResponder&) = delete;
  UIResponder& operator=(const UIResponder&) = delete;

  virtual UIResponder* nextResponder() const { return nullptr; }

  // The first responder: the one object of a window that typing goes to. Only a view in a
  // window can become it (see UIView); everything else answers no.
  virtual bool canBecomeFirstResponder() const { return false; }
  virtual bool becomeFirstResponder() { return false; }
  virtual bool canResignFirstResponder() const { return true; }
  // True also when this is not the first responder.
  virtual bool resignFirstResponder() { return true; }
  virtual bool isFirstResponder() const { return false; }

  virtual void touchesBegan(const TouchSet& touches, UIEvent* event);
  virtual void touchesMoved(const TouchSet& touches, UIEvent* event);
  virtual void touchesEnded(const TouchSet& touches, UIEvent* event);
  virtual void touchesCancelled(const TouchSet& touches, UIEvent* event);

  // Lives exactly as long as the object; blocks scheduled for later hold it weakly.
  std::weak_ptr<int> lifeToken() const { return life_.token(); }

  // The object as a shared_ptr of its own type; nullptr while it is still being constructed.
  template <class T>
  std::shared_ptr<T> sharedAs() {
    return std::dynamic_pointer_cast<T>(weak_from_this().lock());
  }
  template <class T>
  std::shared_ptr<const T> sharedAs() const {
    return std::dynamic_pointer_cast<const T>(weak_from_this().lock());
  }
  // The same, held weakly: what a block that calls into the object later captures, locking it
  // for the call. Empty while the object is still being constructed.
  template <class T>
  std::weak_ptr<T> weakAs() {
    return sharedAs<T>();
  }

 private:
  LifeToken life_;
};

}  // namespace zelvo::platform
