/*
 * Keeps a reduced copy of each charge in memory and in the outbox, then ends the payment through
 * finish(), which an accepted return address also reaches.
 */
#include "platform/services/payment_client.h"

#include "platform/foundation/run_loop.h"
#include "platform/foundation/shared_instance.h"
#include "platform/services/outbox.h"

namespace zelvo::platform {

namespace {
// The parts of a charge that say what is paid; its credentials stay out of the outbox.
nlohmann::json chargeRecord(const std::string& text) {
  // The false turns parse exceptions off: broken text gives a discarded value, which is no object,
  // so the record holds just its type.
  auto charge = nlohmann::json::parse(text, nullptr, false);
  nlohmann::json record = {{"type", "charge"}};
  if (!charge.is_object()) return record;
  for (const char* key : {"id", "channel", "amount", "order_no"}) {
    if (charge.contains(key)) record[key] = charge[key];
  }
  return record;
}
}  // namespace

PaymentClient& PaymentClient::sharedInstance() {
  static SharedInstance<PaymentClient> shared;
  return shared.get();
}

void PaymentClient::createPayment(const std::string& charge, const std::string& returnScheme, Completion completion) {
  if (!returnScheme.empty()) returnScheme_ = returnScheme;
  auto record = chargeRecord(charge);
  charges_.push_back(record);
  Outbox::append("payment", record);
  finish(std::move(completion));
}

bool PaymentClient::handleOpenURL(const std::string& url, Completion completion) {
  // The colon is part of the match: the scheme "pay" takes "pay:done" but not "payment:done".
  if (url.compare(0, returnScheme_.size() + 1, returnScheme_ + ":") != 0) return false;
  finish(std::move(completion));
  return true;
}

void PaymentClient::finish(Completion completion) {
  if (!completion) return;
  // The outcome is copied now, so scripting another one before the turn runs does not change this
  // payment.
  RunLoop::main().dispatchAsync(
      [completion = std::move(completion), outcome = outcome_] { completion(outcome.result, outcome.error); });
}

}  // namespace zelvo::platform
