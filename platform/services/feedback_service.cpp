/*
 * Keeps one shared service and writes a line per opening that tells whether an app key is set.
 */
#include "platform/services/feedback_service.h"

#include "platform/foundation/shared_instance.h"
#include "platform/services/outbox.h"

namespace zelvo::platform {

FeedbackService& FeedbackService::sharedInstance() {
  static SharedInstance<FeedbackService> shared;
  return shared.get();
}

void FeedbackService::recordOpening() {
  Outbox::append("feedback", {{"type", "open"}, {"has_app_key", !appKey_.empty()}});
}

}  // namespace zelvo::platform
