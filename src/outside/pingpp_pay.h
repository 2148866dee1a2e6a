#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/services/payment_client.h"
#include "src/outside/pay_entity.h"

namespace zelvo {

class PingppPay;

// Payment results: 0 paid, 1 failed, 2 network error, 3 insufficient balance, 4 cancelled,
// 5 the channel's app is not installed, 6 the channel is not supported.
class PayCallback {
 public:
  virtual ~PayCallback() = default;
  // extra: "extra_channel", and for a payment also "extra_callback_url" and "extra_amount".
  virtual void payment(PingppPay& pay, std::int64_t result, const std::optional<nlohmann::json>& extra) = 0;
};

// The payment wrapper: the order being paid, kept for the return through the app's URL scheme,
// and the screen that hears how it ended.
class PingppPay {
 public:
  static PingppPay& sharedPingPay();

  std::shared_ptr<PayCallback> payCallbackDelegate() const { return payCallbackDelegate_.lock(); }
  void setPayCallbackDelegate(std::weak_ptr<PayCallback> delegate) { payCallbackDelegate_ = std::move(delegate); }
  const std::shared_ptr<PayEntity>& sharedPayEntity() const { return sharedPayEntity_; }
  void setSharedPayEntity(std::shared_ptr<PayEntity> entity) { sharedPayEntity_ = std::move(entity); }

  // The result of a payment client's error code; nothing for a code above 10, which no
  // delegate hears of.
  static std::optional<std::int64_t> resultForErrorCode(std::int64_t code);

  // How a payment that came back through the app's URL scheme ended, told to the delegate:
  // paid is 0 with the order's channel, callback address and amount (no extra without an
  // order); an error is its mapped result with the order's channel. The result text tells
  // nothing more.
  void handleReturn(const std::string& result, const std::optional<platform::PaymentError>& error);

 private:
  std::weak_ptr<PayCallback> payCallbackDelegate_;
  std::shared_ptr<PayEntity> sharedPayEntity_;
};

}  // namespace zelvo
