#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace zelvo {

// The toast manager's waiting list. dequeue hands out the object added most recently, so
// objects come out last in, first out: waiting toasts show newest first.
template <class T = void>
class ZVQueue {
 public:
  // A null object is not queued: it could not be told apart from an empty queue.
  void enqueue(std::shared_ptr<T> object) {
    if (object) queue_.push_back(std::move(object));
  }

  // The most recently added object, removed; nullptr when the queue is empty.
  std::shared_ptr<T> dequeue() {
    if (queue_.empty()) return nullptr;
    auto object = std::move(queue_.back());
    queue_.pop_back();
    return object;
  }

  void clear() { queue_.clear(); }
  std::int32_t count() const { return static_cast<std::int32_t>(queue_.size()); }
  // The waiting objects, the one dequeue hands out next last.
  const std::vector<std::shared_ptr<T>>& objects() const { return queue_; }

 private:
  std::vector<std::shared_ptr<T>> queue_;
};

}  // namespace zelvo
