/*
 * Formats times and parses texts by pattern in the clock's zone, with Gregorian years whatever the
 * locale. Parsing gives seconds since 1970, or nothing unless the whole text names a real date.
 * Expected values come from localSeconds, which uses the zone set at the moment of the call, so a
 * change of zone has to come before it.
 */
#include "platform/foundation/date_format.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/foundation/calendar.h"
#include "tests/support/app_test.h"

namespace zelvo::platform {
namespace {

class DateFormatTest : public testkit::AppTest {
 protected:
  // Gives the double that parseDate is expected to return for these local fields. In Shanghai,
  // midnight on 5 June 2026 stands for 16:00 UTC on the 4th.
  static double localSeconds(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return std::chrono::duration<double>(
               dateFromComponents({y, mo, d, h, mi, s}).time_since_epoch())
        .count();
  }
};

TEST_F(DateFormatTest, FormatsInTheClocksTimeZone) {
  standAt(2026, 6, 6, 15, 4, 5);
  EXPECT_EQ(formatDate(clock().wallNow(), "yyyy-MM-dd HH:mm:ss"), "2026-06-06 15:04:05");
  // Small "hh" is the 12-hour clock, so 15 comes out as 03, with nothing to mark the afternoon.
  EXPECT_EQ(formatDate(clock().wallNow(), "yyyy-MM-dd hh:mm:ss"), "2026-06-06 03:04:05");
  clock().setTimeZoneId("UTC");
  EXPECT_EQ(formatDate(clock().wallNow(), "yyyy-MM-dd HH:mm:ss"), "2026-06-06 07:04:05");
  // Formatters are kept per zone: going back gives the first zone's time again.
  clock().setTimeZoneId("Asia/Shanghai");
  EXPECT_EQ(formatDate(clock().wallNow(), "yyyy-MM-dd HH:mm:ss"), "2026-06-06 15:04:05");
}

TEST_F(DateFormatTest, CountsGregorianYearsWhateverTheLocalesOwnCalendar) {
  standAt(2026, 6, 6, 10);
  // Left to these locales, 2026 would be 2569 in the Thai Buddhist calendar and year 8 of its era
  // in the Japanese one.
  for (const char* locale : {"th_TH", "ja_JP@calendar=japanese", "zh_CN"}) {
    clock().setLocaleId(locale);
    EXPECT_EQ(formatDate(clock().wallNow(), "yyyy-MM-dd"), "2026-06-06") << locale;
    EXPECT_EQ(parseDate("2026-06-06", "yyyy-MM-dd"), localSeconds(2026, 6, 6)) << locale;
  }
}

TEST_F(DateFormatTest, UnknownPatternLetterFormatsAsNothing) {
  // The whole result is empty, even though "yyyy" alone would have given a year.
  EXPECT_EQ(formatDate(clock().wallNow(), "yyyy-jJ"), "");
}

TEST_F(DateFormatTest, ReadsTextsThatNameARealDate) {
  EXPECT_EQ(parseDate("2026-06-05 09:05:07", "yyyy-MM-dd HH:mm:ss"),
            localSeconds(2026, 6, 5, 9, 5, 7));
  EXPECT_EQ(parseDate("2026-06-05 21:05:07", "yyyy-MM-dd HH:mm:ss"),
            localSeconds(2026, 6, 5, 21, 5, 7));
  EXPECT_EQ(parseDate("20260605", "yyyyMMdd"), localSeconds(2026, 6, 5));
  // One-digit fields, literal characters between them and a year at the end are read as well.
  EXPECT_EQ(parseDate("6月5日 2026", "M月d日 yyyy"), localSeconds(2026, 6, 5));
  // Without a morning/afternoon mark "hh" reads 00 and 12 as midnight, so a day's start written
  // on the 12-hour clock parses back to it.
  EXPECT_EQ(parseDate("2026-06-05 00:00:00", "yyyy-MM-dd hh:mm:ss"), localSeconds(2026, 6, 5));
  EXPECT_EQ(parseDate("2026-06-05 12:30:00", "yyyy-MM-dd hh:mm:ss"),
            localSeconds(2026, 6, 5, 0, 30));
}

TEST_F(DateFormatTest, RefusesTextsThatAreNotAWholeRealDate) {
  // Besides empty and senseless texts, the rows hold fields that do not exist (30 February, or
  // hour 13 under "hh"), text left over after the pattern, a wrong separator, and text that stops
  // before the pattern does.
  struct Case {
    const char* text;
    const char* pattern;
  } cases[] = {
      {"garbage", "yyyy-MM-dd"},
      {"", "yyyy-MM-dd"},
      {"", ""},
      {"2026-02-30", "yyyy-MM-dd"},
      {"2026-13-01", "yyyy-MM-dd"},
      {"2026-06-05 25:00:00", "yyyy-MM-dd HH:mm:ss"},
      {"2026-06-05 13:00:00", "yyyy-MM-dd hh:mm:ss"},
      {"2026-06-05x", "yyyy-MM-dd"},
      {"2026-06-05 10:00:00", "yyyy-MM-dd"},
      {"2026/06/05", "yyyy-MM-dd"},
      {"2026-06-05", "yyyy-MM-dd HH:mm:ss"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parseDate(c.text, c.pattern), std::nullopt)
        << '"' << c.text << "\" with " << c.pattern;
  }
}

TEST_F(DateFormatTest, MidnightSkippedByDaylightSavingReadsAsTheDaysFirstHour) {
  // São Paulo's clocks went from 00:00 straight to 01:00 on 4 November 2018.
  clock().setTimeZoneId("America/Sao_Paulo");
  auto start = parseDate("2018-11-04 00:00:00", "yyyy-MM-dd HH:mm:ss");
  ASSERT_TRUE(start);
  // This is 03:00 UTC. With summer time just begun, São Paulo is two hours behind, which makes it
  // 01:00 there.
  EXPECT_EQ(*start, 1541300400.0);
  clock().setWallSeconds(*start);
  EXPECT_EQ(formatDate(clock().wallNow(), "yyyy-MM-dd HH:mm"), "2018-11-04 01:00");
}

}  // namespace
}  // namespace zelvo::platform
