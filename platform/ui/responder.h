#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/geometry.h"

namespace zelvo::platform {

class UITouch;
class UIEvent;

using TouchSet = std::vector<std::shared_ptr<UITouch>>;

// The base of views, view controllers and the application: the touch handlers, which by default
// hand the touches on to the next responder (a view's controller or superview).
class UIResponder : public std::enable_shared_from_this<UIResponder> {
 public:
  UIResponder() = default;
  virtual ~UIResponder() = default;
  UIResponder(const UIResponder&) = delete;
  UIResponder& operator=(const UIResponder&) = delete;

  virtual UIResponder* nextResponder() const { return nullptr; }

  virtual void touchesBegan(const TouchSet& touches, UIEvent* event);
  virtual void touchesMoved(const TouchSet& touches, UIEvent* event);
  virtual void touchesEnded(const TouchSet& touches, UIEvent* event);
  virtual void touchesCancelled(const TouchSet& touches, UIEvent* event);

  // Key-value observing: the callback runs after every change of the key's value that the
  // class announces ("title" of a controller, "contentOffset" of a scroll view ...).
  using ObservationId = std::uint64_t;
  ObservationId addObserver(const std::string& key, std::function<void()> callback);
  void removeObserver(ObservationId id);

  // Lives exactly as long as the object; blocks scheduled for later hold it weakly.
  std::weak_ptr<int> lifeToken() const { return life_; }

  // The object as a shared_ptr of its own type; nullptr while it is still being constructed.
  template <class T>
  std::shared_ptr<T> sharedAs() {
    return std::dynamic_pointer_cast<T>(weak_from_this().lock());
  }
  template <class T>
  std::shared_ptr<const T> sharedAs() const {
    return std::dynamic_pointer_cast<const T>(weak_from_this().lock());
  }

 protected:
  // Runs the key's observers, on a snapshot so an observer may remove itself.
  void didChangeValueForKey(const std::string& key);

 private:
  struct Observer {
    ObservationId id;
    std::string key;
    std::function<void()> callback;
  };
  std::vector<Observer> observers_;
  ObservationId nextObserverId_ = 1;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace zelvo::platform
