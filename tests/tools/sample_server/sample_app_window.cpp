/*
 * Runs the app's delegate and window against a local sample server. The constructor points four
 * host settings at the server through the environment, then gives the shared application a
 * delegate and a visible window; the destructor detaches both and clears the settings. Tests wait
 * through reach(), which alternates between draining HTTP requests and advancing the loop's clock.
 */
#include "tests/tools/sample_server/sample_app_window.h"

#include <cstdlib>

#include "platform/foundation/http_client.h"
#include "platform/ui/application.h"
#include "src/core/db/zelvo_db.h"

namespace zelvo::testkit {

namespace {

constexpr const char* kHostSettings[] = {"ZELVO_GLOBAL_HOST", "ZELVO_CDN_API_BASE", "ZELVO_PICTURE_HOST",
                                         "ZELVO_UPLOAD_HOST"};

}  // namespace

SampleAppWindowTest::SampleAppWindowTest() {
  setenv("ZELVO_GLOBAL_HOST", server.baseURL().c_str(), 1);
  setenv("ZELVO_CDN_API_BASE", server.apiBase().c_str(), 1);
  setenv("ZELVO_PICTURE_HOST", server.pictureHost().c_str(), 1);
  setenv("ZELVO_UPLOAD_HOST", server.uploadHost().c_str(), 1);
  ZelvoDB::registerDB({"CourseProxy", nullptr});

  delegate = std::make_shared<ZelvoAppDelegate>();
  platform::UIApplication::sharedApplication().setDelegate(delegate);
  appWindow = std::make_shared<ZVSlidingMenuWindow>();
  appWindow->makeKeyAndVisible();
  delegate->setWindow(appWindow);
}

SampleAppWindowTest::~SampleAppWindowTest() {
  appWindow->setRootViewController(nullptr);
  appWindow->setHidden(true);
  platform::UIApplication::sharedApplication().setDelegate(nullptr);
  for (const char* name : kHostSettings) unsetenv(name);
}

bool SampleAppWindowTest::reach(const std::function<bool()>& condition) {
  // Forty rounds of 0.25 s give the condition up to 10 s of loop time. Requests are drained first,
  // since a reply may be what makes it true.
  for (int round = 0; round < 40; ++round) {
    if (!loop().runUntil([] { return platform::HttpClient::shared().pendingCount() == 0; })) return false;
    if (condition()) return true;
    loop().advance(0.25);
  }
  // The fortieth advance comes after the last check in the loop, so its effect is looked at here.
  return condition();
}

}  // namespace zelvo::testkit
