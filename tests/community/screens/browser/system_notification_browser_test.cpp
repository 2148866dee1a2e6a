/*
 * Opens a stored text message from the notification list and looks at the resulting page in a real
 * browser. The message goes into the store first, the list is shown in a navigation controller,
 * and selecting its row pushes a web view controller. Scripts run in the page then report whether
 * the picture, the text and the origin are as expected.
 */
#include <gtest/gtest.h>

#include <string>

#include "src/community/message_proxy.h"
#include "src/community/screens/system_notification_controller.h"
#include "src/web/web_view_controller.h"
#include "tests/support/screens/app_screen_test.h"

namespace zelvo {
namespace {

// One red pixel.
const std::string kPixelPng("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x06\x00\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\xf0\x1f\x00\x05\x00\x01\xff\x89\x99\x3d\x1d\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82", 70);

// A text message's page in the real browser: the message's own HTML, its addresses relative to
// the global host (the fake server).
class SystemNotificationBrowserTest : public testkit::AppScreenTest {};

TEST_F(SystemNotificationBrowserTest, ATextMessageShowsItsHtmlWithAPictureOfTheGlobalHost) {
  server.on("GET", "/pictures/welcome.png").contentType("image/png").body(kPixelPng);
  server.on("POST", "/api/v1/message/confirm").json({{"status", 200}});
  MessageEntity message;
  message.setMessageId("welcome");
  message.setType(MessageEntity::kText);
  message.setTimestamp(1);
  message.setMessageContent(nlohmann::json{{"title", "欢迎来到泽沃"},
                                           {"content", R"(<h1 id="greeting">你好，同学！</h1><img src="/pictures/welcome.png">)"}}
                                .dump());
  MessageProxy::addMessage(message);

  auto list = std::make_shared<SystemNotificationController>();
  auto navigation = showInNavigation(list);
  settle();
  // Selects section 0, row 0 through the delegate method; the message added above is the one
  // expected there.
  list->tableViewDidSelectRowAtIndexPath(*list->tableView(), {0, 0});
  settle();
  auto page = std::dynamic_pointer_cast<WebViewController>(navigation->topViewController());
  ASSERT_TRUE(page);
  auto& web = *page->webView();
  // Waits for the picture's request as well as the end of loading. The src has no host, so the
  // request reaches the fake server only if the page was given that server as its base.
  ASSERT_TRUE(loop().runUntil([&] { return !web.isLoading() && !requestsTo("/pictures/welcome.png").empty(); },
                              kBrowserWait));
  // Polls until the script says "1", the picture's width; it returns an empty text while the image
  // is absent or incomplete. A broken image also counts as complete but has a natural width of 0,
  // so the width proves it was decoded.
  ASSERT_TRUE(loop().runUntil([&] { return web.stringByEvaluatingJavaScriptFromString(
                                               "document.images.length && document.images[0].complete "
                                               "? String(document.images[0].naturalWidth) : ''") == "1"; },
                              kBrowserWait));
  EXPECT_EQ(web.stringByEvaluatingJavaScriptFromString("document.getElementById('greeting').textContent"),
            "你好，同学！");
  EXPECT_EQ(web.stringByEvaluatingJavaScriptFromString("location.origin"), server.baseURL());
}

}  // namespace
}  // namespace zelvo
