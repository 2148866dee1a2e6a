/*
 * Each test starts and ends with shared objects dropped, owns its data root and clock, and can set
 * that clock to a local date and time. The destructor's body runs before members die, so the reset
 * happens while the data root still exists.
 */
#include "tests/support/app_test.h"

#include <unicode/calendar.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include "platform/foundation/shared_instance.h"

namespace zelvo::testkit {

AppTest::AppTest() {
  platform::resetSharedInstances();
  home_.emplace();
  clock_ = std::make_shared<platform::ManualClock>();
  platform::setClock(clock_);
}

AppTest::~AppTest() {
  platform::resetSharedInstances();
  platform::setClock(nullptr);
}

void AppTest::standAt(int year, int month, int day, int hour, int minute, int second) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::TimeZone> zone(
      icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(clock_->timeZoneId())));
  // The calendar takes ownership of the zone, hence the release.
  std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(zone.release(), status));
  calendar->clear();
  // ICU counts months from zero, so June is passed as 5.
  calendar->set(year, month - 1, day, hour, minute, second);
  UDate millis = calendar->getTime(status);
  clock_->setWallSeconds(millis / 1000.0);
}

void AppTest::restartProcess() { platform::resetSharedInstances(); }

}  // namespace zelvo::testkit
