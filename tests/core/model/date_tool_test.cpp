/*
 * Checks date texts, parsing and day arithmetic against a clock that standAt sets to a chosen
 * local time. Expected values are local, eight hours ahead of UTC, so the tests depend on that
 * time zone. Tests that involve "now" must call standAt first, because the helpers read the
 * current time themselves.
 */
#include "src/core/model/date_tool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "platform/foundation/calendar.h"
#include "tests/support/app_test.h"

namespace zelvo {
namespace {

using std::chrono::seconds;

class DateToolTest : public testkit::AppTest {
 protected:
  // Months run from 1 to 12, and parts left out mean midnight.
  static DateTool::Date local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return platform::dateFromComponents({y, mo, d, h, mi, s});
  }
  static double secondsOf(DateTool::Date date) {
    return std::chrono::duration<double>(date.time_since_epoch()).count();
  }
};

// Days are full 24-hour spans, not calendar days. From 10:00 on 6 June, 10:01 the day before is 23
// h 59 min back and still counted in hours, while 9:00 is 25 h back and becomes "yesterday". Up to
// 25 days are counted; 26 days back, 11 May, shows month and day. The year appears from two whole
// years on: 2024-06-07 is one day short of that, 2024-06-06 is not.
TEST_F(DateToolTest, RelativeTextsAtAFixedLocalTime) {
  standAt(2026, 6, 6, 10, 0, 0);
  const auto now = clock().wallNow();
  const struct {
    DateTool::Date date;
    const char* text;
  } cases[] = {
      {now - seconds(30), "刚刚"},
      {now - seconds(59), "刚刚"},
      {now - seconds(5 * 60), "5分钟前"},
      {now - seconds(3 * 3600), "3小时前"},
      {local(2026, 6, 5, 10, 1), "23小时前"},
      {local(2026, 6, 5, 9, 0), "昨天"},
      {local(2026, 6, 4, 10, 0), "前天"},
      {local(2026, 6, 3, 10, 0), "3天前"},
      {local(2026, 5, 12, 10, 0), "25天前"},
      {local(2026, 5, 11, 10, 0), "05-11"},
      {local(2026, 2, 26, 10, 0), "02-26"},
      // Whole years only choose how an old date is written; the days still count.
      {local(2025, 6, 6, 10, 0), "06-06"},
      {local(2025, 6, 3, 10, 0), "06-03"},
      {local(2024, 6, 7, 10, 0), "06-07"},
      {local(2024, 6, 6, 10, 0), "2024-06-06"},
      {local(2023, 5, 7, 10, 0), "2023-05-07"},
      // The future is "just now".
      {now + seconds(3600), "刚刚"},
      {now + seconds(3 * 86400), "刚刚"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DateTool::relativeDateFromDate(c.date), c.text)
        << DateTool::getTimeString(c.date, "yyyy-MM-dd HH:mm:ss");
  }
}

TEST_F(DateToolTest, RelativeTextFromMillisecondsAndFromText) {
  standAt(2026, 6, 6, 10, 0, 0);
  const auto nowMs = static_cast<uint64_t>(clock().wallNowSeconds() * 1000);
  // 90000 ms is one and a half minutes, and the part of a minute is cut.
  EXPECT_EQ(DateTool::relativeDateFromTime(nowMs - 90000), "1分钟前");
  EXPECT_EQ(DateTool::relativeDateFromString("2026-06-06 07:00:00", "yyyy-MM-dd HH:mm:ss"),
            "3小时前");
  EXPECT_EQ(DateTool::relativeDateFromString("not a date", "yyyy-MM-dd HH:mm:ss"), std::nullopt);
}

// The last second of 7 July still belongs to the current year's exam, and midnight starts the
// next: from then on the result is the calendar year plus one.
TEST_F(DateToolTest, ExamYearTurnsOnTheEighthOfJuly) {
  const struct {
    int month, day, hour, minute, second;
    int64_t examYear;
  } cases[] = {
      {1, 1, 0, 0, 0, 2026}, {6, 7, 10, 0, 0, 2026}, {7, 7, 23, 59, 59, 2026},
      {7, 8, 0, 0, 0, 2027}, {8, 1, 10, 0, 0, 2027}, {12, 31, 23, 59, 59, 2027},
  };
  for (const auto& c : cases) {
    standAt(2026, c.month, c.day, c.hour, c.minute, c.second);
    EXPECT_EQ(DateTool::getCurrentYearForCEE(), c.examYear) << c.month << "-" << c.day;
  }
}

TEST_F(DateToolTest, CurrentYearAndMonthAreLocal) {
  // 00:30 here is 16:30 on 31 December in UTC, so a helper working in UTC would return 2026 and
  // 12.
  standAt(2027, 1, 1, 0, 30);  // still December 2026 in UTC
  EXPECT_EQ(DateTool::getCurrentYearInt(), 2027);
  EXPECT_EQ(DateTool::getCurrentMonthInt(), 1);
  EXPECT_EQ(DateTool::getCurrentYearForCEE(), 2027);
}

TEST_F(DateToolTest, DefaultPatternUsesTheTwelveHourClockWithoutAMark) {
  standAt(2026, 6, 6, 15, 4, 5);
  // 15 o'clock reads 03 with no morning or afternoon mark, so this text cannot be parsed back to
  // the same time. Pass a pattern with HH where the hour matters.
  EXPECT_EQ(DateTool::getTimeString(clock().wallNow()), "2026-06-06 03:04:05");
  EXPECT_EQ(DateTool::getTimeString(clock().wallNow(), "HH:mm"), "15:04");
  EXPECT_EQ(DateTool::getSimpleDateString(clock().wallNow()), "2026-06-06");
}

TEST_F(DateToolTest, TextToSecondsGivesZeroWhenItDoesNotParse) {
  standAt(2026, 6, 6, 15, 4, 5);
  EXPECT_EQ(DateTool::getTimeFromString("2026-06-06 15:04:05", "yyyy-MM-dd HH:mm:ss"),
            clock().wallNowSeconds());
  // 0.0 is also the value of the epoch itself, so a caller cannot tell a failed parse from that
  // moment.
  EXPECT_EQ(DateTool::getTimeFromString("2026-06-06", "yyyy-MM-dd HH:mm:ss"), 0.0);
}

TEST_F(DateToolTest, FormatterDateByMSTakesSeconds) {
  EXPECT_EQ(DateTool::getFormatterDateByMS(0, "yyyy"), "1970");
  // 1000 is taken as seconds, under 17 minutes after the epoch, so the date is still 1 January.
  EXPECT_EQ(DateTool::getFormatterDateByMS(1000, "yyyy-MM-dd"), "1970-01-01");
  EXPECT_EQ(DateTool::getFormatterDateByMS(1780711200, "yyyy-MM-dd HH:mm"), "2026-06-06 10:00");
  // Milliseconds passed by mistake are far beyond any real date, yet give a text, not a crash.
  EXPECT_EQ(DateTool::getFormatterDateByMS(1780711200000, "yyyy").size(), 4u);
}

// Rounding 1780761599.999 to the nearest second would reach midnight and show the next day;
// cutting keeps 6 June.
TEST_F(DateToolTest, SimpleDateFromMillisecondsCutsToWholeSeconds) {
  EXPECT_EQ(DateTool::getSimpleDateStringFromMS(1780761599999), "2026-06-06");  // 23:59:59.999
  EXPECT_EQ(DateTool::getSimpleDateStringFromMS(1780761600000), "2026-06-07");
}

TEST_F(DateToolTest, DaysBackAndTheirStart) {
  standAt(2026, 3, 3, 15, 4, 5);
  // Stepping back this way keeps the time of day, unlike the AtBeginning helpers, which go to
  // local midnight.
  EXPECT_EQ(DateTool::getNDaysFromNow(2), clock().wallNow() - seconds(2 * 86400));
  EXPECT_EQ(DateTool::getNDaysAtBeginningString(1), "2026-03-02 00:00:00");
  // 2026 is not a leap year, so three days before 3 March is 28 February.
  EXPECT_EQ(DateTool::getNDaysAtBeginningString(3), "2026-02-28 00:00:00");
  EXPECT_EQ(secondsOf(DateTool::getNDaysAtBeginning(0)), secondsOf(local(2026, 3, 3)));
  EXPECT_EQ(secondsOf(DateTool::getNDaysAtBeginning(1)), secondsOf(local(2026, 3, 2)));
}

}  // namespace
}  // namespace zelvo
