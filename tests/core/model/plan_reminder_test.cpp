/*
 * Checks when the daily reminder fires next, with one parameter row per moment: the clock is set
 * to it in 2026 and the computed date is compared as text.
 */
#include "src/core/model/plan_reminder.h"

#include <gtest/gtest.h>

#include <ostream>

#include "platform/foundation/date_format.h"
#include "tests/support/app_test.h"

namespace zelvo {
namespace {

struct FireCase {
  int month, day, hour, minute, second;
  const char* fires;
};

// gtest looks for this function in the namespace of FireCase, so it must stay beside the type.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const FireCase& c, std::ostream* os) {
  *os << c.month << "-" << c.day << " " << c.hour << ":" << c.minute << ":" << c.second;
}

class PlanReminderTest : public testkit::AppTest, public ::testing::WithParamInterface<FireCase> {};

TEST_P(PlanReminderTest, FiresAtHalfPastTwelveTodayOrOnTheNextCalendarDay) {
  const auto& c = GetParam();
  standAt(2026, c.month, c.day, c.hour, c.minute, c.second);
  EXPECT_EQ(platform::formatDate(PlanReminder::nextFireDate(clock().wallNow()), "yyyy-MM-dd HH:mm:ss"), c.fires);
}

// The limit is exact: at 12:29:59 the reminder is one second away, while at 12:30:00 it already
// moves to the next day. The last three rows cross the end of a month, of February in a non-leap
// year, and of the year.
INSTANTIATE_TEST_SUITE_P(Moments, PlanReminderTest,
                         ::testing::Values(FireCase{6, 6, 9, 0, 0, "2026-06-06 12:30:00"},
                                           FireCase{6, 6, 12, 29, 59, "2026-06-06 12:30:00"},
                                           FireCase{6, 6, 12, 30, 0, "2026-06-07 12:30:00"},
                                           FireCase{6, 6, 12, 45, 0, "2026-06-07 12:30:00"},
                                           FireCase{6, 6, 13, 10, 0, "2026-06-07 12:30:00"},
                                           FireCase{6, 30, 15, 0, 0, "2026-07-01 12:30:00"},
                                           FireCase{2, 28, 15, 0, 0, "2026-03-01 12:30:00"},
                                           FireCase{12, 31, 15, 0, 0, "2027-01-01 12:30:00"}));

}  // namespace
}  // namespace zelvo
