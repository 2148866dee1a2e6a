#pragma once

#include <memory>

namespace zelvo::platform {

// Tells a callback that its object may be gone where no shared_ptr holds the object (yet): the
// object keeps a LifeToken and hands out lifeToken(); the callback captures that and returns at
// once when it has expired. A responder held by a shared_ptr hands a callback weakAs<T>() instead.
// A copy of an object gets a token of its own.
class LifeToken {
 public:
  LifeToken() = default;
  LifeToken(const LifeToken&) {}
  LifeToken& operator=(const LifeToken&) { return *this; }

  std::weak_ptr<int> token() const { return life_; }

 private:
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace zelvo::platform
