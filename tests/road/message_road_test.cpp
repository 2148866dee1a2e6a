#include <gtest/gtest.h>

#include "platform/foundation/json_values.h"
#include "src/community/screens/notification_controller.h"
#include "src/community/screens/system_notification_controller.h"
#include "src/web/progress_web_view_controller.h"
#include "src/web/web_view_controller.h"
#include "tests/road/road_test.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

// What the page's text is set in, in CSS pixels, and how wide the page is laid out; read once
// the page and its style sheet have loaded, as a picture wider than the phone widens the page
// until the sheet fits it.
constexpr const char* kTypeScript =
    "JSON.stringify({ready: document.readyState, size: Math.min.apply(null, Array.from(document.querySelectorAll('p, li'))"
    ".map(function (e) { return parseFloat(getComputedStyle(e).fontSize); })),"
    " width: window.innerWidth, text: document.body.textContent.length})";

// 我的 → 系统通知 → a message: its page is set for the phone's width in type a student reads.
class MessageRoad : public testkit::RoadTest {
 protected:
  // The page of the screen in front, evaluated; "" when there is none.
  std::string evaluateInPage(const std::string& script) {
    if (auto page = inFront<WebViewController>()) return page->webView()->invokeJSfunction(script);
    auto progress = inFront<ProgressWebViewController>();
    if (!progress) return "";
    std::string result;
    bool done = false;
    progress->webView()->evaluateJavaScript(script, [&](const std::string& value) {
      result = value;
      done = true;
    });
    waitFor([&] { return done; });
    return result;
  }
};

TEST_F(MessageRoad, EachSystemMessageOpensAReadablePageAtThePhonesWidth) {
  launch();
  logInWithCode();
  passTheFirstRun();
  openTab(1);
  openPersonalCentreRow("系统通知");
  auto notices = inFront<NotificationController>();
  if (!notices) {
    // The list may stand alone in front.
    ASSERT_TRUE(inFront<SystemNotificationController>());
  }
  std::shared_ptr<SystemNotificationController> list =
      notices ? notices->systemList() : inFront<SystemNotificationController>();
  ASSERT_TRUE(list);
  if (notices && notices->titlePageControl()) {
    testkit::tap(*notices->titlePageControl()->titleViews().at(1));
    loop().advance(1);
  }
  ASSERT_TRUE(reach([&] { return !list->datas().empty(); })) << "no system messages";
  const auto count = static_cast<std::int64_t>(list->datas().size());
  for (std::int64_t row = 0; row < count; ++row) {
    SCOPED_TRACE(row);
    tapRow(*list->tableView(), row);
    ASSERT_TRUE(reach([&] { return inFront<WebViewController>() || inFront<ProgressWebViewController>(); }));
    nlohmann::json type;
    ASSERT_TRUE(waitFor([&] {
      type = nlohmann::json::parse(evaluateInPage(kTypeScript), nullptr, false);
      return type.is_object() && platform::stringValue(type["ready"]) == "complete" &&
             platform::integerValue(type["text"]) > 0;
    }));
    EXPECT_GE(platform::doubleValue(type["size"]), 14) << type;
    EXPECT_LE(platform::integerValue(type["width"]), 414) << type;
    if (row == 0) {
      // The page takes the app's theme: by day on its light grey, by night on its dark.
      lookDayAndNight("message", [](const testkit::ScreenCapture& shot, bool night) {
        if (night) {
          EXPECT_LT(shot.pixelAt({4, 400}).r, 80);
        } else {
          EXPECT_GT(shot.pixelAt({4, 400}).r, 200);
        }
      });
    }
    screenInFront()->navigationController()->popViewControllerAnimated(false);
    loop().advance(1);
  }
}

}  // namespace
}  // namespace zelvo
