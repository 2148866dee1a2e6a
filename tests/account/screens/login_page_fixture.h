#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/view.h"
#include "tests/support/screens/app_screen_test.h"
#include "tests/support/screens/overlay_probe.h"

namespace zelvo::testing {

// A phone page as the window's root, with the toasts it shows and the requests it sends.
class PhonePageTest : public AppScreenTest {
 protected:
  void showPage(const std::shared_ptr<platform::UIViewController>& page) {
    showRoot(page);
    settle();
  }

  // Serves the loop until every request sent has its reply handled.
  void answered() { FakeHost::settle(); }

  // The toasts on screen and waiting, in the order they show.
  static std::vector<ToastSeen> toasts() {
    std::vector<ToastSeen> all;
    if (auto shown = toastOnScreen()) all.push_back(*shown);
    for (auto& waiting : waitingToasts()) all.push_back(waiting);
    return all;
  }
  static ToastSeen negative(std::string text) { return {std::move(text), 0, 1, {}}; }
  static ToastSeen positive(std::string text) { return {std::move(text), 0, 0, {}}; }

  // Lets every toast run its time.
  void dropToasts() {
    for (int i = 0; i < 120 && !toasts().empty(); ++i) loop().advance(0.5);
  }

  std::vector<RecordedRequest> apiRequests(const std::string& path) const { return requestsTo("/api/v1" + path); }
};

}  // namespace zelvo::testing
