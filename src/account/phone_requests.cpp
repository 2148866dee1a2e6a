/*
 * Sends the phone pages' requests and turns each reply into a PhoneAnswer. A request function
 * builds its URL, hands it to the shared NetworkRequest as a get or a weirdPost, and wraps the
 * caller's handler with answering(), which reads the reply through PhoneAnswer::of. The functions
 * return nothing, so the outcome, failures included, reaches the caller through the handler.
 */
#include "src/account/phone_requests.h"

#include "platform/foundation/json_values.h"
#include "src/core/net/network_request.h"

namespace zelvo {

namespace {

// The caller's handler is moved into the closure, which keeps it until the reply comes. With an
// empty handler the request is still sent and its reply is dropped unread.
std::shared_ptr<NetworkHandler> answering(PhoneAnswerHandler done) {
  return NetworkHandler::judged([done = std::move(done)](const ServerReply& reply) {
    if (done) done(PhoneAnswer::of(reply));
  });
}

}  // namespace

PhoneAnswer PhoneAnswer::of(const ServerReply& reply) {
  PhoneAnswer answer;
  answer.outcome = reply.outcome();
  answer.answered = reply.answered();
  // A refusal of 4xx or 5xx may still say why in its body.
  const auto& status = reply.field("status");
  if (!status.is_null()) answer.status = platform::intValue(status);
  answer.reason = reply.reason();
  answer.success = platform::boolValue(reply.field("success"));
  answer.errorCode = platform::intValue(reply.field("error_code"));
  // Asked for apart from its value, so that a body without the key leaves the optional empty
  // instead of reading as false: {"available": false} gives false, {} gives no value.
  if (reply.body.is_object() && reply.body.contains("available")) {
    answer.available = platform::boolValue(reply.field("available"));
  }
  answer.body = reply.body;
  return answer;
}

void requestSmsCode(const std::string& phone, PhoneAnswerHandler done) {
  NetworkRequest::defaultRequest().get(ZVUrl::api("/users/sms", {{"phone_number", phone}}), answering(std::move(done)));
}

void requestVoiceCode(const std::string& phone, PhoneAnswerHandler done) {
  NetworkRequest::defaultRequest().get(ZVUrl::api("/users/call", {{"phone_number", phone}}),
                                       answering(std::move(done)));
}

void loginWithPassword(const std::string& phone, const std::string& password, PhoneAnswerHandler done) {
  // Which copy of the parameters the server reads is not known, so they go in both.
  NetworkRequest::defaultRequest().weirdPost(
      ZVUrl::api("/auth", {{"username", phone}, {"password", password}, {"_method", "PUT"}}),
      answering(std::move(done)));
}

void verifyPhoneCode(const std::string& phone, const std::string& code, PhoneAnswerHandler done) {
  NetworkRequest::defaultRequest().get(ZVUrl::api("/users/verify_phone", {{"phone_number", phone}, {"code", code}}),
                                       answering(std::move(done)));
}

void testPhoneAvailability(const std::string& phone, PhoneAnswerHandler done) {
  NetworkRequest::defaultRequest().get(ZVUrl::api("/auth", {{"username", phone}}), answering(std::move(done)));
}

void setPhonePassword(const std::string& phone, const std::string& code, const std::string& password,
                      PhoneAnswerHandler done) {
  // Which copy of the parameters the server reads is not known, so they go in both.
  auto url = ZVUrl::api("/users/bind/phone", {{"phone_number", phone}, {"code", code}, {"password", password}});
  // Set before the URL is handed to weirdPost; loginWithPassword leaves its own URL's type alone.
  url->setSerializerType(URLSerializerJSON);
  NetworkRequest::defaultRequest().weirdPost(url, answering(std::move(done)));
}

}  // namespace zelvo
