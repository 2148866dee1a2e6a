#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

#include "platform/foundation/clock.h"
#include "platform/foundation/run_loop.h"
#include "tests/support/temp_home.h"

namespace zelvo::testkit {

// The base of every test that touches process state: a fresh data root, the manual clock
// standing at 2026-06-06 10:00 in Asia/Shanghai (locale zh_CN), and no shared object left over
// from an earlier test.
class AppTest : public ::testing::Test {
 protected:
  AppTest();
  ~AppTest() override;

  // How long a test waits on the real browser. A page that loads in a second on a quiet machine
  // can take tens of seconds on a busy one; a passing test never waits this out.
  static constexpr std::chrono::seconds kBrowserWait{60};

  platform::RunLoop& loop() { return platform::RunLoop::main(); }
  platform::ManualClock& clock() { return *clock_; }
  const std::filesystem::path& home() const { return home_->path(); }

  // Moves the manual clock to a local time in the clock's time zone.
  void standAt(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

  // Drops the shared objects, as a restart of the process would, keeping the data root.
  void restartProcess();

 private:
  std::optional<TempHome> home_;
  std::shared_ptr<platform::ManualClock> clock_;
};

}  // namespace zelvo::testkit
