#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/label.h"
#include "platform/ui/navigation_controller.h"
#include "src/practice/item_history.h"
#include "tests/support/screens/app_screen_test.h"
#include "tests/support/screens/opener_screen.h"

namespace zelvo::testkit {

// A practice screen opened from a screen in a navigation controller, as the app opens it.
class PracticeScreenTest : public AppScreenTest {
 protected:
  PracticeScreenTest() : opener(std::make_shared<OpenerScreen>()) {}

  void open(const std::shared_ptr<platform::UIViewController>& screen) {
    navigation = openFrom(opener, screen);
    settle();
  }
  std::shared_ptr<platform::UIViewController> topScreen() const { return navigation->topViewController(); }

  // Answers recorded today (kemu 2, not reported), `count` of them.
  static void answeredToday(int count) {
    for (int i = 0; i < count; ++i) {
      ItemHistory::defaultHistory().addItem("q" + std::to_string(i), 1, 1, true, 10, "", false, 2);
    }
  }
  static std::string textOf(const std::shared_ptr<platform::UILabel>& label) {
    return label ? label->text().value_or("") : "";
  }

  std::shared_ptr<OpenerScreen> opener;
  std::shared_ptr<platform::UINavigationController> navigation;
};

}  // namespace zelvo::testkit
