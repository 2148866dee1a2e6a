#include "platform/services/feedback_service.h"

#include <mutex>

#include "platform/foundation/shared_instance.h"
#include "platform/services/outbox.h"

namespace zelvo::platform {

FeedbackService& FeedbackService::sharedInstance() {
  static std::mutex making;
  static SharedInstance<FeedbackService> shared;
  std::lock_guard lock(making);
  return shared.get();
}

void FeedbackService::recordOpening() {
  Outbox::append("feedback", {{"type", "open"}, {"has_app_key", !appKey_.empty()}});
}

}  // namespace zelvo::platform
