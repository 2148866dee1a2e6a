/*
 * Checks the exam countdown card: the texts it picks for a date, the height of its block, its time
 * over the window and its final look. fillTexts works from the current date, so the clock is set
 * before it wherever the texts matter, and the card is filled before it is shown. Time is advanced
 * by hand, so the four seconds of the animation need no real waiting.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "platform/foundation/device_profile.h"
#include "platform/ui/screen.h"
#include "src/frame/count_down_screen_view.h"
#include "tests/support/ui/screenshot_test.h"
#include "tests/support/ui/window_test.h"

namespace zelvo {
namespace {

using platform::CGRect;

struct DateCase {
  int year, month, day;
  std::string title, count;
  std::optional<std::string> dayText;  // nothing: the interface's text stays
};

// Names a failing case by its date; otherwise gtest would print the raw bytes of the struct.
void PrintTo(const DateCase& c, std::ostream* os) { *os << c.year << "-" << c.month << "-" << c.day; }

class CountDownTexts : public testkit::AppTest, public ::testing::WithParamInterface<DateCase> {};

TEST_P(CountDownTexts, ByCalendarDaysToSevenJune) {
  const auto& c = GetParam();
  standAt(c.year, c.month, c.day, 10);
  auto card = std::make_shared<CountDownScreenView>(platform::UIScreen::mainScreen().bounds());
  // Taken before fillTexts, because on 7 and 8 June that call has to leave this label as it was.
  const auto interfaceDayText = card->countDownDayLabel()->text();
  card->fillTexts();
  EXPECT_EQ(card->countDownTitleLabel()->text(), c.title);
  EXPECT_EQ(card->countDownLabel()->text(), c.count);
  EXPECT_EQ(card->countDownDayLabel()->text(), c.dayText ? std::optional(*c.dayText) : interfaceDayText);
}

// Counts are whole calendar days. From 1 January 2026 it is 151 days to 1 June and 6 more to the
// 7th, so 157. From 10 June 2019 the next exam is 363 days off, because 29 February 2020 lies
// between; from 10 June 2016 it is 362. A count of 1 takes the singular "Day".
INSTANTIATE_TEST_SUITE_P(
    Dates, CountDownTexts,
    ::testing::Values(DateCase{2026, 1, 1, "距高考", "157", "Days"}, DateCase{2026, 6, 1, "距高考", "6", "Days"},
                      DateCase{2026, 6, 5, "距高考", "2", "Days"}, DateCase{2026, 6, 6, "距高考", "1", "Day"},
                      DateCase{2026, 6, 7, "高考", "1st", std::nullopt},
                      DateCase{2026, 6, 8, "高考", "2nd", std::nullopt},
                      // The exam is over: the days to next year's, one more when that year is a leap year.
                      DateCase{2019, 6, 10, "距高考", "363", "Days"}, DateCase{2016, 6, 10, "距高考", "362", "Days"},
                      DateCase{2026, 7, 7, "距高考", "335", "Days"},
                      // From 8 July the exam year is the next one.
                      DateCase{2026, 7, 8, "距高考", "334", "Days"}));

using CountDownCard = testkit::AppTest;

TEST_F(CountDownCard, TheBlockIsLowerOnTheShortScreen) {
  for (auto [height, block] : {std::pair{480.0, 160.0}, {568.0, 230.0}, {667.0, 230.0}}) {
    // Has to come before the card is built, since the card gets its frame from the screen's
    // bounds.
    platform::DeviceProfile::current().setScreenSize({320, height});
    auto card = std::make_shared<CountDownScreenView>(platform::UIScreen::mainScreen().bounds());
    card->layoutIfNeeded();
    // The constraint shows which height was chosen, and the frame shows that layout obeyed it.
    EXPECT_EQ(card->containerHeightConstraint(), block);
    EXPECT_EQ(card->calendarContainer()->frame().height(), block) << height;
    EXPECT_EQ(card->view()->frame(), CGRect::make(0, 0, 320, height));
  }
}

class CountDownOverWindow : public testkit::WindowTest {};

TEST_F(CountDownOverWindow, CoversEverythingForTwoSecondsThenGrowsAndFadesForTwo) {
  auto root = std::make_shared<platform::UIViewController>();
  showRoot(root);
  auto card = std::make_shared<CountDownScreenView>(platform::UIScreen::mainScreen().bounds());
  card->fillTexts();
  card->showOverWindow(window());
  // The last subview is drawn on top, which is how the card covers the root.
  ASSERT_EQ(window().subviews().back(), card);
  EXPECT_EQ(card->frame(), platform::UIScreen::mainScreen().bounds());

  // 1.9 seconds is still within the steady two. The next step reaches 3.0, halfway through the
  // fade, and the last reaches 4.1, just past the end.
  loop().advance(1.9);
  EXPECT_EQ(card->layer().presentationProperties().opacity, 1);
  loop().advance(1.1);
  // The presentation values are what is on screen mid-animation; the view's own properties already
  // hold their end values. The wide bounds leave room for the easing curve.
  const double opacity = card->layer().presentationProperties().opacity;
  EXPECT_GT(opacity, 0.2);
  EXPECT_LT(opacity, 0.8);
  const double scale = card->layer().presentationProperties().transform.a;
  EXPECT_GT(scale, 1.2);
  EXPECT_LT(scale, 1.8);
  loop().advance(1.1);
  EXPECT_EQ(card->superview(), nullptr);
  EXPECT_EQ(card->alpha(), 0);
}

class CountDownLook : public testkit::ScreenshotTest {};

TEST_F(CountDownLook, ThreeTextsInTheBlockOverTheLaunchImage) {
  standAt(2026, 6, 1, 10);
  auto card = std::make_shared<CountDownScreenView>(platform::UIScreen::mainScreen().bounds());
  card->fillTexts();
  card->showOverWindow(window());
  // Brings layout up to date before the picture is taken and the block's frame is read.
  testkit::updateUI();
  auto shot = screenshot();
  const CGRect block = testkit::frameOnScreen(*card->calendarContainer());
  EXPECT_TRUE(shot.textInside("距高考", block));
  EXPECT_TRUE(shot.textInside("6", block));
  EXPECT_TRUE(shot.textInside("Days", block));
  EXPECT_LT(shot.text("距高考")->frame.maxY(), shot.text("6")->frame.minY());
  // The extra point lets these two label frames touch or overlap slightly.
  EXPECT_LT(shot.text("6")->frame.maxY(), shot.text("Days")->frame.minY() + 1);
  EXPECT_TRUE(shot.image("LaunchImage-800-667h@2x.png"));
  // Runs past the four seconds, so the card's animation is over before the fixture is torn down.
  loop().advance(5);
}

}  // namespace
}  // namespace zelvo
