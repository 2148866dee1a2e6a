#pragma once

#include <memory>

namespace zelvo::platform {

// Whether a weak link was made from an object at all. A link taken before its object was held
// by a shared_ptr (weak_from_this in a constructor) is empty, not expired: target–action then
// treats it as "no target", so the action still runs.
inline bool linksAnObject(const std::weak_ptr<void>& link) {
  std::weak_ptr<void> none;
  return link.owner_before(none) || none.owner_before(link);
}

}  // namespace zelvo::platform
