/*
 * Shows the message composer and the feedback screen over a presenter in a test window, taps their
 * buttons, and checks what they report and what they leave in the outbox. Time is advanced after
 * presenting and dismissing, so that a screen has settled before the next step. The outbox file
 * grows through a whole test, so its final text covers all passes of a loop.
 */
#include <gtest/gtest.h>

#include "platform/foundation/file_locations.h"
#include "platform/services/feedback_service.h"
#include "platform/services/outbox.h"
#include "platform/services/screens/feedback_view_controller.h"
#include "platform/services/screens/message_compose_view_controller.h"
#include "tests/support/ui/window_test.h"

namespace zelvo::platform {
namespace {

// Keeps a list rather than the last result, so a composer that reported twice would be noticed.
struct ComposeResults : MFMessageComposeViewControllerDelegate {
  std::vector<MessageComposeResult> results;
  void messageComposeViewController(MFMessageComposeViewController&, MessageComposeResult result) override {
    results.push_back(result);
  }
};

class ServiceScreensTest : public testkit::WindowTest {
 protected:
  std::shared_ptr<UIViewController> presenter = std::make_shared<UIViewController>();
  // The presenter's initializer runs before this body, so there is already a controller to show.
  ServiceScreensTest() { showRoot(presenter); }

  std::shared_ptr<MFMessageComposeViewController> presentComposer(const std::shared_ptr<ComposeResults>& results) {
    auto composer = std::make_shared<MFMessageComposeViewController>();
    composer->setRecipients({"13800138000"});
    composer->setBody("一起来泽沃刷题吧");
    composer->setMessageComposeDelegate(results);
    presenter->presentViewController(composer, false);
    loop().advance(1);
    return composer;
  }
};

TEST_F(ServiceScreensTest, TheComposerEndsOnceAndRecordsOnlyASentMessage) {
  struct Case {
    MessageComposeResult sendResult;
    bool tapSend;
    MessageComposeResult expected;
  };
  // The first case scripts Sent but taps cancel and expects Cancelled: the scripted result counts
  // only when send is tapped.
  for (auto c : {Case{MessageComposeResult::Sent, false, MessageComposeResult::Cancelled},
                 Case{MessageComposeResult::Failed, true, MessageComposeResult::Failed},
                 Case{MessageComposeResult::Sent, true, MessageComposeResult::Sent}}) {
    auto results = std::make_shared<ComposeResults>();
    auto composer = presentComposer(results);
    composer->setSendResult(c.sendResult);
    testkit::tap(c.tapSend ? *composer->sendButton() : *composer->cancelButton());
    // A second tap, on a composer that has already ended, must add no result. In the first case it
    // is a send after a cancel.
    testkit::tap(*composer->sendButton());
    loop().advance(0);
    EXPECT_EQ(results->results, std::vector{c.expected});
    presenter->dismissViewControllerAnimated(false);
    loop().advance(1);
  }
  // Three passes leave one line, from the case that was really sent; the cancelled and failed ones
  // write nothing.
  EXPECT_EQ(readFile(Outbox::path("sms")),
            "{\"body\":\"一起来泽沃刷题吧\",\"recipients\":[\"13800138000\"],\"type\":\"sent\"}\n");
}

TEST_F(ServiceScreensTest, EachOpeningOfTheFeedbackScreenIsOneLineAndCloseClosesIt) {
  FeedbackService::sharedInstance().setAppKey("umeng-secret");
  for (int i = 0; i < 2; ++i) {
    auto feedback = std::make_shared<FeedbackViewController>();
    presenter->presentViewController(feedback, false);
    loop().advance(1);
    testkit::tap(*feedback->closeButton());
    loop().advance(1);
    // The presenter has to be free again before the next pass can present.
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
  }
  // The line notes that a key was set, not the key itself.
  EXPECT_EQ(readFile(Outbox::path("feedback")),
            "{\"has_app_key\":true,\"type\":\"open\"}\n{\"has_app_key\":true,\"type\":\"open\"}\n");
}

}  // namespace
}  // namespace zelvo::platform
