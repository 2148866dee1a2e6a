/*
 * Runs a small screen from tap to pixels on the screen fixture: a tap on its button sends a
 * request to the fixture's fake server, the JSON answer goes into a label, and a screenshot shows
 * both label and button. The request finishes after the tap has returned, so the test lets it
 * settle and updates the UI before it looks at the result.
 */
#include "tests/support/ui/screen_test.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/foundation/deployment_settings.h"
#include "platform/foundation/http_client.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/view_controller.h"

namespace zelvo::platform {
namespace {

// A screen built the way the app's screens are: outlets made in viewDidLoad, a button that asks
// the global host and shows the answer.
class GreetingScreen : public UIViewController {
 public:
  void viewDidLoad() override {
    view()->setBackgroundColor(UIColor::whiteColor());
    greeting_ = view()->addSubview<UILabel>(CGRect{20, 100, 335, 30});
    greeting_->setText("还没有问候");
    ask_ = view()->addSubview<UIButton>(CGRect{20, 150, 335, 44});
    ask_->setBackgroundColor(UIColor::colorWithRGBA(0, 0, 1, 1));
    ask_->setTitle("问好", UIControlStateNormal);
    ask_->addTarget(weak_from_this(), [this](UIControl&, UIEvent*) { ask(); }, UIControlEventTouchUpInside);
  }

  // Both outlets are null until viewDidLoad has run, so the view must be loaded before either
  // accessor is called.
  UILabel& greeting() { return *greeting_; }
  UIButton& askButton() { return *ask_; }

 private:
  void ask() {
    HttpRequest request;
    request.url = DeploymentSettings::current().globalHost() + "/api/v1/greeting";
    // The callback holds a bare `this`, which does not keep the screen alive. The life token is
    // therefore tested before any member is touched.
    HttpClient::shared().send(std::move(request), [this, life = lifeToken()](const HttpResponse& response) {
      if (life.expired()) return;
      // With exceptions turned off, a malformed body gives a discarded value, which is no object,
      // and the label keeps its old text.
      auto reply = nlohmann::json::parse(response.body, nullptr, false);
      if (reply.is_object()) greeting_->setText(reply.value("text", ""));
    });
  }

  std::shared_ptr<UILabel> greeting_;
  std::shared_ptr<UIButton> ask_;
};

class ScreenFixtureTest : public testkit::ScreenTest {};

TEST_F(ScreenFixtureTest, TapAsksTheFakeHostAndTheScreenShowsTheAnswer) {
  server.on("GET", "/api/v1/greeting").json({{"text", "早上好"}});
  auto screen = std::make_shared<GreetingScreen>();
  showRoot(screen);
  EXPECT_EQ(window().bounds().size, (CGSize{375, 667}));
  EXPECT_EQ(screen->view()->frame(), window().bounds());

  testkit::tap(screen->askButton());
  settle();
  testkit::updateUI();
  ASSERT_EQ(requestsTo("/api/v1/greeting").size(), 1u);
  EXPECT_EQ(screen->greeting().text(), "早上好");

  // The answer is drawn where the label stands, the button's colour where its frame says.
  auto shot = screenshot("greeting");
  auto answer = shot.text("早上好");
  ASSERT_TRUE(answer);
  EXPECT_TRUE(CGRect::make(20, 100, 335, 30).contains(answer->frame.origin));
  EXPECT_FALSE(shot.text("还没有问候"));
  // (30, 160) is 10 points inside the button's top left corner. (30, 220) lies below its bottom
  // edge at 194, where the white background shows.
  EXPECT_EQ(shot.pixelAt({30, 160}), (RGBA8{0, 0, 255, 255}));
  EXPECT_EQ(shot.pixelAt({30, 220}), (RGBA8{255, 255, 255, 255}));
}

}  // namespace
}  // namespace zelvo::platform
