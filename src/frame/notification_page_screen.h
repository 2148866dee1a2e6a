#pragma once

#include <cstdint>

namespace zelvo {

// The notification page, for the push wrapper, which makes it by class name and cannot see its
// class.
class NotificationPageScreen {
 public:
  static constexpr const char* kClassName = "NotificationController";

  virtual ~NotificationPageScreen() = default;
  // The tab shown when the page comes on screen: 0 the Q&A messages, 1 the system messages.
  virtual void setCurrentPage(std::int64_t page) = 0;
};

}  // namespace zelvo
