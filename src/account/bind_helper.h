#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/foundation/subscription.h"

namespace zelvo {

// Runs a sign-in through the social gateway and hands its outcome on as one status. It also
// listens to the platforms' bind notifications, which change nothing.
class BindHelper {
 public:
  // The statuses of the result.
  static constexpr std::int32_t kSignedIn = 1;
  static constexpr std::int32_t kFailed = 2;
  static constexpr std::int32_t kCancelled = 3;
  static constexpr std::int32_t kSignedInNewAccount = 5;

  // (status, failed, channel type)
  using Result = std::function<void(std::int32_t status, bool failed, std::int32_t type)>;

  static BindHelper& defaultBinder();

  BindHelper();

  // Signs in with the channel of the type, then with the own server; a missing result is skipped.
  void bindWithType(std::int32_t type, Result result);

 private:
  std::vector<platform::Subscription> bindObservations_;
};

}  // namespace zelvo
