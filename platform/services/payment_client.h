#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace zelvo::platform {

// The numeric code of a payment that did not go through.
struct PaymentError {
  std::int64_t code = 0;
};

// Stand-in of the payment-aggregation client: it takes a charge from the own server, would show
// the channel's payment pages, and comes back through the app's return scheme. Each charge goes
// to the "payment" outbox (its id, channel, amount and order number only), and every payment
// ends a run-loop turn later with the scripted outcome: cancelled (code 5) unless a test says
// otherwise. Main thread only.
class PaymentClient {
 public:
  using Completion = std::function<void(const std::string& result, const std::optional<PaymentError>& error)>;
  struct Outcome {
    std::string result = "cancel";
    std::optional<PaymentError> error = PaymentError{5};
  };

  static constexpr const char* kDefaultReturnScheme = "zelvo_payment";

  static PaymentClient& sharedInstance();

  // Starts paying the charge (JSON text) with the scheme the app is opened with afterwards.
  void createPayment(const std::string& charge, const std::string& returnScheme, Completion completion);
  // Takes an address of the return scheme only; a taken one ends with the outcome.
  bool handleOpenURL(const std::string& url, Completion completion);

  // Tests: how the following payments end.
  void scriptOutcome(Outcome outcome) { outcome_ = std::move(outcome); }
  // The charges handed over, as recorded.
  const std::vector<nlohmann::json>& charges() const { return charges_; }

 private:
  void finish(Completion completion);

  std::string returnScheme_ = kDefaultReturnScheme;
  Outcome outcome_;
  std::vector<nlohmann::json> charges_;
};

}  // namespace zelvo::platform
