#pragma once

#include "tests/support/fake_host.h"
#include "tests/support/ui/screenshot_test.h"

namespace zelvo::testkit {

// The base of a screen's tests: a fresh data root and the manual clock (AppTest), a visible key
// window of the device profile's screen (WindowTest), text measured in the pinned font with
// screenshot() for look checks (ScreenshotTest), and the fake server as the app's hosts
// (FakeHost). Drive the screen with the UI driver (ui_driver.h): tap, advance the clock, then
// assert on what it shows.
class ScreenTest : public ScreenshotTest, public FakeHost {};

}  // namespace zelvo::testkit
