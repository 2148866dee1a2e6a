#include "src/web/progress_web_view_controller.h"

#include <gtest/gtest.h>

#include "platform/web/scripted_page_host.h"
#include "src/core/net/request_headers.h"
#include "tests/support/app_test.h"

namespace zelvo {
namespace {

using platform::ScriptedPageHost;

class ProgressWebViewTest : public testing::AppTest {
 protected:
  ProgressWebViewTest() {
    platform::setPageHostFactory([this] {
      hosts.push_back(ScriptedPageHost::make());
      return hosts.back();
    });
  }
  ~ProgressWebViewTest() override { platform::setPageHostFactory(nullptr); }

  std::vector<ScriptedPageHost::Load> loads() const {
    std::vector<ScriptedPageHost::Load> all;
    for (const auto& host : hosts) all.insert(all.end(), host->loads().begin(), host->loads().end());
    return all;
  }

  std::vector<std::shared_ptr<ScriptedPageHost>> hosts;
};

TEST_F(ProgressWebViewTest, TheAddressLoadsWithTheAppsHeadersWhenTheViewLoads) {
  auto page = ProgressWebViewController::newInstance();
  page->setTitle("集合");
  page->setUrl("http://127.0.0.1:9/course/show/7?mode=light");
  EXPECT_TRUE(loads().empty());
  page->view();
  loop().runPending();
  const auto all = loads();
  ASSERT_EQ(all.size(), 1u);
  const auto& request = all[0].request;
  EXPECT_EQ(request.url, "http://127.0.0.1:9/course/show/7?mode=light");
  EXPECT_EQ(platform::HTTPHeaders(request.headers),
            platform::HTTPHeaders(RequestHeaders::allHeaders().begin(), RequestHeaders::allHeaders().end()));
  EXPECT_EQ(page->webView()->superview(), page->view());
}

TEST_F(ProgressWebViewTest, WithoutAnAddressNothingLoads) {
  for (const std::optional<std::string>& address : {std::optional<std::string>(""), std::optional<std::string>()}) {
    auto page = ProgressWebViewController::newInstance();
    page->setUrl(address);
    page->view();
    loop().runPending();
    EXPECT_TRUE(page->webView());
  }
  EXPECT_TRUE(loads().empty());
}

}  // namespace
}  // namespace zelvo
