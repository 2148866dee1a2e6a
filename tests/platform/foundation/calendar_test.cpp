/*
 * Turns points in time into calendar fields and back in the zone set on the clock, and splits the
 * difference of two times into chosen units. The same fields name another instant in another zone,
 * so a case that needs a zone sets it before it builds its times.
 */
#include "platform/foundation/calendar.h"

#include <gtest/gtest.h>

#include "tests/support/app_test.h"

namespace zelvo::platform {
namespace {

class CalendarTest : public testkit::AppTest {};

TEST_F(CalendarTest, ComponentsAreLocalToTheClocksZone) {
  standAt(2027, 1, 1, 0, 30, 15);  // still 2026 in UTC
  EXPECT_EQ(dateComponents(clock().wallNow()), (DateComponents{2027, 1, 1, 0, 30, 15}));
  using std::chrono::milliseconds;
  // Part seconds are dropped, not rounded: 15.999 still reads 15, and a millisecond before 15
  // reads 14.
  EXPECT_EQ(dateComponents(clock().wallNow() + milliseconds(999)).second, 15);
  EXPECT_EQ(dateComponents(clock().wallNow() + milliseconds(1000)).second, 16);
  EXPECT_EQ(dateComponents(clock().wallNow() - milliseconds(1)).second, 14);
  clock().setTimeZoneId("UTC");
  // Shanghai is eight hours ahead, so half past midnight on 1 January is 16:30 of the day before.
  EXPECT_EQ(dateComponents(clock().wallNow()), (DateComponents{2026, 12, 31, 16, 30, 15}));
  // Back again: nothing of the last zone stays behind.
  clock().setTimeZoneId("Asia/Shanghai");
  EXPECT_EQ(dateComponents(clock().wallNow()), (DateComponents{2027, 1, 1, 0, 30, 15}));
}

TEST_F(CalendarTest, FieldsOutOfRangeCarryOver) {
  EXPECT_EQ(dateComponents(dateFromComponents({2026, 13, 1, 0, 0, 0})),
            (DateComponents{2027, 1, 1, 0, 0, 0}));
  // Day 0 of March is 28 February 2026, and hour 24 of that day is midnight on 1 March.
  EXPECT_EQ(dateComponents(dateFromComponents({2026, 3, 0, 24, 0, 0})),
            (DateComponents{2026, 3, 1, 0, 0, 0}));
}

TEST_F(CalendarTest, DifferenceFillsOnlyTheChosenUnitsLargestFirst) {
  const auto from = dateFromComponents({2025, 6, 3, 7, 30, 0});
  const auto to = dateFromComponents({2026, 6, 6, 10, 0, 20});
  const auto all = CalendarUnit::year | CalendarUnit::day | CalendarUnit::hour |
                   CalendarUnit::minute | CalendarUnit::second;
  // One year leads to 3 June 2026 07:30 and three days to 6 June 07:30, which leaves 2:30:20. The
  // month was not asked for and stays 0.
  EXPECT_EQ(calendarDifference(from, to, all), (DateComponents{1, 0, 3, 2, 30, 20}));
  // With no year to take them up, the days are 365 + 3; the 2:30:20 left over is dropped.
  EXPECT_EQ(calendarDifference(from, to, CalendarUnit::day), (DateComponents{0, 0, 368, 0, 0, 0}));
  EXPECT_EQ(
      calendarDifference(from, to, CalendarUnit::year | CalendarUnit::month | CalendarUnit::day),
      (DateComponents{1, 0, 3, 0, 0, 0}));
  EXPECT_EQ(calendarDifference(to, from, all), (DateComponents{-1, 0, -3, -2, -30, -20}));
}

TEST_F(CalendarTest, DayDifferenceCountsCalendarDaysAcrossDaylightSaving) {
  // New York's clocks went forward on 8 March 2026: that day had 23 hours.
  clock().setTimeZoneId("America/New_York");
  const auto from = dateFromComponents({2026, 3, 7, 12, 0, 0});
  const auto to = dateFromComponents({2026, 3, 9, 12, 0, 0});
  EXPECT_EQ(calendarDifference(from, to, CalendarUnit::day | CalendarUnit::hour),
            (DateComponents{0, 0, 2, 0, 0, 0}));
  // Hours alone count the time that really passed: 23 to noon on the 8th, then 24.
  EXPECT_EQ(calendarDifference(from, to, CalendarUnit::hour).hour, 47);
}

}  // namespace
}  // namespace zelvo::platform
