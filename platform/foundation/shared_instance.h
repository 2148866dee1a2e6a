#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace zelvo::platform {

namespace detail {
void registerSharedInstanceReset(std::function<void()> reset);
// Held while a shared object is being made. Recursive, so a constructor may use other shared
// objects.
std::recursive_mutex& sharedInstanceMaking();
}  // namespace detail

// Drops every shared object made through SharedInstance, newest first, so the next use makes
// them anew. Tests call it between cases; the app never does.
void resetSharedInstances();

// A process-wide object made on first use ("defaultX()"), once even when several threads ask
// for it first: the one form of a shared instance, so callers add no lock of their own. Held by
// shared_ptr so the object may hand out weak references to itself. The object lives to the end
// of the process: the end of the program frees none of them, so however the statics happen to
// go, no shared object's destructor runs on another that has gone, and get() never hands one
// out freed. Only resetSharedInstances drops them.
template <class T>
class SharedInstance {
 public:
  constexpr SharedInstance() = default;
  SharedInstance(const SharedInstance&) = delete;
  SharedInstance& operator=(const SharedInstance&) = delete;

  template <class Make>
  T& get(Make&& make) {
    if (T* made = made_.load(std::memory_order_acquire)) return *made;
    std::lock_guard lock(detail::sharedInstanceMaking());
    auto& object = held_.object;
    if (!object) {
      object = make();
      made_.store(object.get(), std::memory_order_release);
      detail::registerSharedInstanceReset([this] {
        made_.store(nullptr, std::memory_order_release);
        held_.object.reset();
      });
    }
    return *object;
  }

  T& get() {
    return get([] { return std::make_shared<T>(); });
  }

  std::shared_ptr<T> pointer() const { return held_.object; }

 private:
  // A holder whose end leaves the object alone.
  union Held {
    constexpr Held() : object() {}
    ~Held() {}
    std::shared_ptr<T> object;
  };

  Held held_;
  std::atomic<T*> made_{nullptr};
};

}  // namespace zelvo::platform
