/*
 * Checks that a browser started ahead of time is the one that serves the first page.
 */
#include "platform/web/web_engine.h"

#include <gtest/gtest.h>

#include "tests/platform/web/browser_test.h"

namespace zelvo::platform {
namespace {

class WebEngineWarmUpTest : public testkit::BrowserTest {};

TEST_F(WebEngineWarmUpTest, AWarmedUpBrowserServesTheFirstPageAndWarmingAgainChangesNothing) {
  // Ends any browser left running, so the process id below comes from this warm-up.
  WebEngine::shared().terminate();
  WebEngine::shared().warmUp();
  ASSERT_NE(WebEngine::shared().browserProcessId(), -1);
  const pid_t warmed = WebEngine::shared().browserProcessId();
  bool targetReady = false;
  WebEngine::shared().whenTargetReady([&](auto connection, const std::string& targetId, const std::string&, const PageSettings&) {
    targetReady = connection && !targetId.empty();
  });
  // Waits for the prepared target, which needs both a connection and an id, before warming up
  // again.
  ASSERT_TRUE(waitFor([&] { return targetReady; }));

  WebEngine::shared().warmUp();
  loop().runPending();
  ASSERT_TRUE(load(writeBundlePage("warm.html", "<!doctype html><title>warm</title>")));
  EXPECT_EQ(evaluate("document.title"), "warm");
  // The same process id shows that neither the second warm-up nor the load started another
  // browser.
  EXPECT_EQ(WebEngine::shared().browserProcessId(), warmed);
}

}  // namespace
}  // namespace zelvo::platform
