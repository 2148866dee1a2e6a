#pragma once

#include <cstdint>
#include <memory>
#include <variant>

#include "platform/services/qq_authorization.h"

namespace zelvo {

// What the social gateway asks of the application delegate.
class SnsGateWayDelegate {
 public:
  // A platform's authorisation object, or the number a channel without one gets.
  using OAuth = std::variant<std::shared_ptr<platform::QQAuthorization>, std::int64_t>;

  virtual ~SnsGateWayDelegate() = default;
  // The login type the gateway last asked for.
  virtual void switchToRequestLoginType(std::int32_t type) = 0;
  // For QQ (1) its authorisation object, nullptr when no QQ app id is configured; 0 otherwise.
  virtual OAuth getSpecificOAuthForType(std::int32_t type) = 0;
};

}  // namespace zelvo
