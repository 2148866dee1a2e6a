#pragma once

#include <functional>
#include <memory>

namespace zelvo::platform {

namespace detail {
void registerSharedInstanceReset(std::function<void()> reset);
}

// Drops every shared object made through SharedInstance, newest first, so the next use makes
// them anew. Tests call it between cases; the app never does.
void resetSharedInstances();

// A process-wide object made on first use ("defaultX()"). Held by shared_ptr so the object may
// hand out weak references to itself.
template <class T>
class SharedInstance {
 public:
  template <class Make>
  T& get(Make&& make) {
    if (!object_) {
      object_ = make();
      detail::registerSharedInstanceReset([this] { object_.reset(); });
    }
    return *object_;
  }

  T& get() {
    return get([] { return std::make_shared<T>(); });
  }

  std::shared_ptr<T> pointer() const { return object_; }

 private:
  std::shared_ptr<T> object_;
};

}  // namespace zelvo::platform
