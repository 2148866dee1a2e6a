#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/web/chromium_page_host.h"
#include "tests/platform/web/recording_delegate.h"
#include "tests/support/app_test.h"
#include "tests/support/fake_server.h"

namespace zelvo::testkit {

// A page of the real browser under a fresh resources folder whose web bundle the test writes.
// The browser itself is shared by every test of the executable.
class BrowserTest : public AppTest {
 protected:
  BrowserTest();
  ~BrowserTest() override;

  // Writes a file below the web bundle (or, with an absolute-looking "outside/" name, beside
  // it) and returns its file URL.
  std::string writeBundlePage(const std::string& name, const std::string& html);
  std::string writeOutsidePage(const std::string& name, const std::string& html);

  // Loads the address and serves the loop until the load finished or failed.
  bool load(const std::string& url, platform::HTTPHeaders headers = {});
  // Serves the loop until the condition holds, at most kBrowserWait of real time.
  bool waitFor(const std::function<bool()>& condition);
  std::string evaluate(const std::string& script) { return host->evaluateScriptAndWait(script); }

  std::shared_ptr<platform::ChromiumPageHost> host = platform::ChromiumPageHost::make();
  std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();

 private:
  std::string write(const std::filesystem::path& path, const std::string& html);
};

// Made before the browser side of a test and ended after it, so that the browser's idle
// connections to the server have closed when the server stops.
struct WithFakeServer {
  FakeServer server;
};

class BrowserServerTest : public WithFakeServer, public BrowserTest {};

}  // namespace zelvo::testkit
