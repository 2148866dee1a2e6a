#pragma once

#include <string>

namespace zelvo::platform {

// Stand-in of the feedback service: the app key the app gives it, and its own modal screen
// (FeedbackViewController). The key is kept, never written out.
class FeedbackService {
 public:
  static FeedbackService& sharedInstance();

  const std::string& appKey() const { return appKey_; }
  void setAppKey(std::string key) { appKey_ = std::move(key); }

  // Each time the service's screen is opened: one "feedback" outbox line.
  void recordOpening();

 private:
  std::string appKey_;
};

}  // namespace zelvo::platform
