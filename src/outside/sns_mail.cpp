/*
 * Registers a channel whose login and share only swap the stored handler for their key and return
 * false. Neither calls the handler, so a caller learns the outcome from the return value alone.
 */
#include "src/outside/sns_mail.h"

#include "platform/foundation/shared_instance.h"
#include "src/outside/sns_classes.h"

namespace zelvo {

namespace {
platform::SharedInstance<SnsMail> sharedMail;
}  // namespace

SnsMail& SnsMail::defaultSns() { return sharedMail.get(); }

ZELVO_SNS(SnsMail)

SnsMail::SnsMail() : SNS("mail://") {}

bool SnsMail::SSOLogin(const nlohmann::json&, const OAuth&, const std::shared_ptr<SnsHandler>& handler) {
  setHandler(kSnsHandlerSSO, handler);
  return false;
}

bool SnsMail::shareWithEntity(const std::shared_ptr<SnsShareEntity>&, const std::shared_ptr<SnsHandler>& handler) {
  setHandler(kSnsHandlerShare, handler);
  return false;
}

}  // namespace zelvo
