#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/services/payment_client.h"
#include "src/core/net/network_request.h"
#include "src/outside/i_pay.h"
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

// The payment wrapper: asks the own server for the charge of an order, hands it to the payment
// client and tells the screen that hears it how the payment ended. The order being paid is kept
// for the return through the app's URL scheme.
class PingppPay : public IPay {
 public:
  static constexpr const char* kChargePath = "/payment/pingpp/pay";
  static constexpr const char* kReturnScheme = "zelvo_payment";

  static PingppPay& sharedPingPay();

  // GET of the charge ("order_id", "channel") on the global host, with the app's headers and the
  // login cookie. A 200 reply with a "charge" is the handler's success and goes to the payment
  // client; anything else is the handler's failure, then result 1. Always true.
  bool payWithEntity(const std::shared_ptr<PayEntity>& entity, std::shared_ptr<NetworkRequestHandler> handler);
  bool payWithEntity(const std::shared_ptr<PayEntity>& entity) override { return payWithEntity(entity, nullptr); }
  // Paying a bare price is not offered: nothing is sent.
  bool payWithPrice(double) override { return false; }
  // "支付宝", "微信", "银联" or "百度钱包"; nothing for another code.
  static std::optional<std::string> getNameFromChannel(const std::string& channel);

  std::shared_ptr<PayCallback> payCallbackDelegate() const override { return payCallbackDelegate_.lock(); }
  void setPayCallbackDelegate(std::weak_ptr<PayCallback> delegate) override { payCallbackDelegate_ = std::move(delegate); }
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
  // How a payment of the order ended, told to the delegate; without an order the extras are left out.
  void report(const std::shared_ptr<PayEntity>& entity, const std::optional<platform::PaymentError>& error);
  void reportResult(std::int64_t result, const std::optional<nlohmann::json>& extra);

  std::weak_ptr<PayCallback> payCallbackDelegate_;
  std::shared_ptr<PayEntity> sharedPayEntity_;
};

}  // namespace zelvo
