#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/foundation/error.h"

namespace zelvo {

// The outcome of one call to a social channel: a success with the channel's result (null when
// it has none) or a failure with a code and, where one exists, the error. A block left empty is
// skipped.
struct SnsHandler {
  // Failure codes. The own-server channel also reports 0 for a failed request, just before 1.
  static constexpr std::int64_t kFailed = 1;
  static constexpr std::int64_t kCancelled = 2;

  using SuccessBlock = std::function<void(const nlohmann::json& result)>;
  using FailureBlock =
      std::function<void(std::int64_t code, const std::optional<platform::NSError>& error)>;

  static std::shared_ptr<SnsHandler> initWithSuccess(SuccessBlock success, FailureBlock failure) {
    auto handler = std::make_shared<SnsHandler>();
    handler->successBlock = std::move(success);
    handler->failureBlock = std::move(failure);
    return handler;
  }

  void onSuccess(const nlohmann::json& result) const {
    if (successBlock) successBlock(result);
  }
  void onFailure(std::int64_t code, const std::optional<platform::NSError>& error) const {
    if (failureBlock) failureBlock(code, error);
  }

  SuccessBlock successBlock;
  FailureBlock failureBlock;
};

}  // namespace zelvo
