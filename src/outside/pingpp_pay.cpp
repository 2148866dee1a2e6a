/*
 * Carries a payment from order to result. payWithEntity requests the charge, ChargeReply passes a
 * usable one to the payment client, and the client's callback goes through report, which maps
 * errors and adds the order's details. Returns through the URL scheme enter at handleReturn and
 * join the same path. Every result leaves through reportResult, which looks up the current
 * delegate.
 */
#include "src/outside/pingpp_pay.h"

#include "platform/foundation/json_values.h"
#include "platform/foundation/shared_instance.h"
#include "src/core/net/host_provider.h"
#include "src/core/net/zv_url.h"

namespace zelvo {

namespace {

constexpr std::int64_t kFailed = 1;

// An absent text becomes JSON null, so its key stays in the query and the extras.
nlohmann::json optionalText(const std::optional<std::string>& text) {
  return text ? nlohmann::json(*text) : nlohmann::json();
}

nlohmann::json channelExtra(const PayEntity& entity) { return {{"extra_channel", optionalText(entity.channel())}}; }

// The reply of the charge request: a charge object goes on to the payment client, anything else
// (a "charge" of another type included) is a failed payment. The caller's handler hears first
// either way.
class ChargeReply : public NetworkRequestHandler {
 public:
  // The reply object owns the order, the handler and both functions, so they stay alive while the
  // request is pending.
  ChargeReply(std::shared_ptr<PayEntity> entity, std::shared_ptr<NetworkRequestHandler> handler,
              std::function<void(const std::shared_ptr<PayEntity>&, const nlohmann::json& charge)> pay,
              std::function<void(const std::shared_ptr<PayEntity>&)> fail)
      : entity_(std::move(entity)), handler_(std::move(handler)), pay_(std::move(pay)), fail_(std::move(fail)) {}

  void onReply(const ServerReply& reply, const HTTPRequestOperation& operation) override {
    const auto& charge = reply.field("charge");
    // Both tests are needed: an error reply may still have a body, and an answered one may lack a
    // charge object.
    if (reply.answered() && charge.is_object()) {
      if (handler_) handler_->onSuccess(reply.body, 200, operation);
      pay_(entity_, charge);
      // Returning here keeps the outcomes exclusive: a reply leads either to pay_ or to fail_.
      return;
    }
    // An answered reply without a charge may bring no error of its own, so one is built for the
    // handler.
    const auto error = reply.error.value_or(
        NSError{platform::NSURLErrorDomain, platform::NSURLErrorBadServerResponse, "no charge"});
    if (handler_) handler_->onFailure(reply.body, reply.statusCode, error, operation);
    fail_(entity_);
  }

 private:
  std::shared_ptr<PayEntity> entity_;
  std::shared_ptr<NetworkRequestHandler> handler_;
  std::function<void(const std::shared_ptr<PayEntity>&, const nlohmann::json&)> pay_;
  std::function<void(const std::shared_ptr<PayEntity>&)> fail_;
};

}  // namespace

PingppPay& PingppPay::sharedPingPay() {
  static platform::SharedInstance<PingppPay> shared;
  return shared.get();
}

// Codes are compared exactly, including case: "wx" has a name, "WX" has none.
std::optional<std::string> PingppPay::getNameFromChannel(const std::string& channel) {
  if (channel == "alipay") return "支付宝";
  if (channel == "wx") return "微信";
  if (channel == "upacp") return "银联";
  if (channel == "bfb") return "百度钱包";
  return std::nullopt;
}

// The entity is dereferenced at once and must not be null. The returned true means that the
// request was issued; the outcome arrives later through the handler and the delegate.
bool PingppPay::payWithEntity(const std::shared_ptr<PayEntity>& entity, std::shared_ptr<NetworkRequestHandler> handler) {
  auto url = NUrl::url(HostProvider::globalHost() + kChargePath,
                       {{"order_id", optionalText(entity->orderId())}, {"channel", optionalText(entity->channel())}});
  // The one wrapper at the time of the reply hears it: results go to the screen that loaded last.
  auto pay = [](const std::shared_ptr<PayEntity>& order, const nlohmann::json& charge) {
    // The client gets the charge as JSON text. Its callback holds the order by shared_ptr, so the
    // extras can still be read when the payment ends.
    platform::PaymentClient::sharedInstance().createPayment(
        platform::jsonText(charge), kReturnScheme,
        [order](const std::string&, const std::optional<platform::PaymentError>& error) {
          sharedPingPay().report(order, error);
        });
  };
  auto fail = [](const std::shared_ptr<PayEntity>& order) { sharedPingPay().reportResult(kFailed, channelExtra(*order)); };
  NetworkRequest::defaultRequest().get(url, std::make_shared<ChargeReply>(entity, std::move(handler), pay, fail));
  return true;
}

// The client's numbering differs from PayCallback's: its 5 becomes 4 (cancelled), its 9 becomes 2
// (network error). Other codes up to 10, zero and negatives included, become 1, while 11 gives
// nothing. A new case must return a value from PayCallback's list.
std::optional<std::int64_t> PingppPay::resultForErrorCode(std::int64_t code) {
  switch (code) {
    case 3: return 5;
    case 4: return 6;
    case 5: return 4;
    case 9: return 2;
    default: break;
  }
  if (code > 10) return std::nullopt;
  return 1;
}

void PingppPay::handleReturn(const std::string&, const std::optional<platform::PaymentError>& error) {
  // The order here is the one last given to setSharedPayEntity; payments started by payWithEntity
  // carry theirs in the callback instead.
  report(sharedPayEntity_, error);
}

void PingppPay::report(const std::shared_ptr<PayEntity>& entity, const std::optional<platform::PaymentError>& error) {
  // A missing error is what marks a payment as paid; no error code maps to 0.
  if (!error) {
    std::optional<nlohmann::json> extra;
    if (entity) {
      extra = nlohmann::json{{"extra_channel", optionalText(entity->channel())},
                             {"extra_callback_url", optionalText(entity->callbackUrl())},
                             {"extra_amount", entity->amount()}};
    }
    reportResult(0, extra);
    return;
  }
  auto mapped = resultForErrorCode(error->code);
  if (!mapped) return;
  std::optional<nlohmann::json> extra;
  if (entity) extra = channelExtra(*entity);
  reportResult(*mapped, extra);
}

void PingppPay::reportResult(std::int64_t result, const std::optional<nlohmann::json>& extra) {
  // Locking the weak pointer keeps the delegate alive during the call. If it is already gone, the
  // result is dropped.
  if (auto delegate = payCallbackDelegate()) delegate->payment(*this, result, extra);
}

}  // namespace zelvo
