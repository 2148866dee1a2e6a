/*
 * Passes touches that an object does not handle along the nextResponder() chain until it ends, and
 * keeps the observer list whose callbacks run when a key is reported as changed.
 */
#include "platform/ui/responder.h"

#include <algorithm>

namespace zelvo::platform {

void UIResponder::touchesBegan(const TouchSet& touches, UIEvent* event) {
  if (auto* next = nextResponder()) next->touchesBegan(touches, event);
}

void UIResponder::touchesMoved(const TouchSet& touches, UIEvent* event) {
  if (auto* next = nextResponder()) next->touchesMoved(touches, event);
}

void UIResponder::touchesEnded(const TouchSet& touches, UIEvent* event) {
  if (auto* next = nextResponder()) next->touchesEnded(touches, event);
}

void UIResponder::touchesCancelled(const TouchSet& touches, UIEvent* event) {
  if (auto* next = nextResponder()) next->touchesCancelled(touches, event);
}

UIResponder::ObservationId UIResponder::addObserver(const std::string& key, std::function<void()> callback) {
  auto id = nextObserverId_++;
  observers_.push_back({id, key, std::move(callback)});
  return id;
}

void UIResponder::removeObserver(ObservationId id) {
  std::erase_if(observers_, [id](const Observer& o) { return o.id == id; });
}

void UIResponder::didChangeValueForKey(const std::string& key) {
  // A callback may destroy this object or add and remove observers, so the ids are collected first
  // and each is looked up again: if 1 removes 2, then 2 is skipped and 3 still runs. Observers
  // added meanwhile wait for the next change.
  std::vector<ObservationId> ids;
  for (auto& o : observers_) {
    if (o.key == key) ids.push_back(o.id);
  }
  std::weak_ptr<int> life = life_;
  for (auto id : ids) {
    if (life.expired()) return;
    auto it = std::find_if(observers_.begin(), observers_.end(), [id](const Observer& o) { return o.id == id; });
    if (it == observers_.end()) continue;
    // Copied because a callback that removes its own observer would otherwise destroy itself while
    // running.
    auto callback = it->callback;
    if (callback) callback();
  }
}

}  // namespace zelvo::platform
