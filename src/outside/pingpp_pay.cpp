#include "src/outside/pingpp_pay.h"

#include "platform/foundation/shared_instance.h"

namespace zelvo {

namespace {
nlohmann::json optionalText(const std::optional<std::string>& text) {
  return text ? nlohmann::json(*text) : nlohmann::json();
}
}  // namespace

PingppPay& PingppPay::sharedPingPay() {
  static platform::SharedInstance<PingppPay> shared;
  return shared.get();
}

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

void PingppPay::handleReturn(const std::string& result, const std::optional<platform::PaymentError>& error) {
  auto delegate = payCallbackDelegate();
  if (!delegate) return;
  const auto& entity = sharedPayEntity_;
  if (!error) {
    std::optional<nlohmann::json> extra;
    if (entity) {
      extra = nlohmann::json{{"extra_channel", optionalText(entity->channel())},
                             {"extra_callback_url", optionalText(entity->callbackUrl())},
                             {"extra_amount", entity->amount()}};
    }
    delegate->payment(*this, 0, extra);
    return;
  }
  auto mapped = resultForErrorCode(error->code);
  if (!mapped) return;
  std::optional<nlohmann::json> extra;
  if (entity) extra = nlohmann::json{{"extra_channel", optionalText(entity->channel())}};
  delegate->payment(*this, *mapped, extra);
}

}  // namespace zelvo
