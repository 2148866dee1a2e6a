#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "src/core/net/server_reply.h"

namespace zelvo {

// What the server answered to a request of the phone pages (login, registration, recovery,
// binding), read once.
struct PhoneAnswer {
  ReplyOutcome outcome = ReplyOutcome::NetworkFailure;
  bool answered = false;                // a readable HTTP 200 reply, whatever its own "status"
  std::optional<std::int32_t> status;   // the body's own "status" when it names one
  std::optional<std::string> reason;    // the body's "reason" when it is a text
  bool success = false;                 // the body's "success"
  std::int32_t errorCode = 0;           // the body's "error_code"
  std::optional<bool> available;        // the body's "available" when it names it
  // The body as it came: what a login completes with and what the binding hands its opener.
  nlohmann::json body;

  bool accepted() const { return outcome == ReplyOutcome::Accepted; }
  static PhoneAnswer of(const ServerReply& reply);
};

using PhoneAnswerHandler = std::function<void(const PhoneAnswer& answer)>;

// "/users/sms": a code by SMS to the number.
void requestSmsCode(const std::string& phone, PhoneAnswerHandler done);
// "/users/call": the code read out in a call.
void requestVoiceCode(const std::string& phone, PhoneAnswerHandler done);
// "/auth" with "_method" "PUT": a login with the password.
void loginWithPassword(const std::string& phone, const std::string& password, PhoneAnswerHandler done);
// "/users/verify_phone": whether the code is the one sent to the number (a login by code, or a
// binding).
void verifyPhoneCode(const std::string& phone, const std::string& code, PhoneAnswerHandler done);
// "/auth" with the number: whether an account has it ("available").
void testPhoneAvailability(const std::string& phone, PhoneAnswerHandler done);
// "/users/bind/phone": the password of the number, set with the code sent to it.
void setPhonePassword(const std::string& phone, const std::string& code, const std::string& password,
                      PhoneAnswerHandler done);

}  // namespace zelvo
