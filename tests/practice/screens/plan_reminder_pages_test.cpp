/*
 * Opens the two reminder pages and checks their text, their buttons and how they close. Both take
 * today's count and target from the user defaults, which the fixture fills before a page exists. A
 * page may be pushed or presented, and either way its buttons must lead back to the opener.
 */
#include "src/practice/screens/plan_reminder_pages.h"

#include <gtest/gtest.h>

#include "src/core/model/color_tool.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/frame/screen_classes.h"
#include "tests/practice/screens/practice_screen_test.h"

namespace zelvo {
namespace {

using testkit::tap;

class ReminderPageTest : public testkit::PracticeScreenTest {
 protected:
  ReminderPageTest() {
    ZelvoUserDefaults::setPlanAnswerCount(12);
    ZelvoUserDefaults::setPlanTargetAnswerCount(30);
  }
  // Made by class name, so the name has to be registered; an unknown name or another type ends as
  // null and is caught by the first test.
  static std::shared_ptr<NotificationPlanController> greeting() {
    return std::dynamic_pointer_cast<NotificationPlanController>(ScreenClasses::make("NotificationPlanController"));
  }
};

TEST_F(ReminderPageTest, ShowsTodaysCountAgainstTheTarget) {
  auto page = greeting();
  ASSERT_TRUE(page);
  open(page);
  EXPECT_EQ(textOf(page->exerCountLabel()), "已做题数:12/30");
  EXPECT_EQ(ColorTool::colorToInt(*page->view()->backgroundColor()), 0xFF01A3EFu);
  EXPECT_EQ(page->exerNowButton()->title(), "马上做题");
  EXPECT_EQ(page->cancelButton()->title(), "偷懒不做");
  EXPECT_EQ(page->exerNowButton()->cornerRadius(), page->exerNowButton()->frame().height() / 2);

  // The page already open was built on the old target, so a second one is made. It prints 1000000
  // in digits, where the plan page shows ∞.
  ZelvoUserDefaults::setPlanTargetAnswerCount(1000000);
  auto unlimited = greeting();
  open(unlimited);
  EXPECT_EQ(textOf(unlimited->exerCountLabel()), "已做题数:12/1000000");
}

TEST_F(ReminderPageTest, EitherButtonClosesThePagePushedOrPresented) {
  for (bool exerNow : {true, false}) {
    auto pushed = greeting();
    open(pushed);
    ASSERT_EQ(topScreen(), pushed);
    tap(exerNow ? *pushed->exerNowButton() : *pushed->cancelButton());
    settle();
    EXPECT_EQ(topScreen(), opener) << exerNow;
    // Being off the top is not enough: the opener must be the only controller left on the stack.
    EXPECT_EQ(navigation->viewControllers().size(), 1u);

    auto presented = greeting();
    // The pushed page is gone by now, so the top controller that presents is the opener itself.
    navigation->topViewController()->presentViewController(presented, false);
    settle();
    ASSERT_EQ(opener->presentedViewController(), presented);
    tap(exerNow ? *presented->exerNowButton() : *presented->cancelButton());
    settle();
    EXPECT_FALSE(opener->presentedViewController()) << exerNow;
    EXPECT_EQ(topScreen(), opener);
  }
}

TEST_F(ReminderPageTest, TheOlderPageShowsThePresentTimeAndClosesToo) {
  // The clock is set before the page opens, and the 5 seconds do not appear in the label's 12:30.
  standAt(2026, 6, 6, 12, 30, 5);
  auto page = std::make_shared<PlanNotificationController>();
  open(page);
  EXPECT_EQ(textOf(page->timeLabel()), "12:30");
  EXPECT_EQ(textOf(page->exerCountLabel()), "已做题数:12/30");
  EXPECT_EQ(page->exerNowButton()->title(), "马上做题");
  EXPECT_EQ(page->cancelButton()->cornerRadius(), page->cancelButton()->frame().height() / 2);
  tap(*page->cancelButton());
  settle();
  EXPECT_EQ(topScreen(), opener);
}

TEST_F(ReminderPageTest, LooksLikeAGreeting) {
  // The button's dark gold on its yellow.
  keepFixedColours({ColorTool::colorFromHex(0xFFB28500)});
  auto page = greeting();
  open(page);
  auto shot = screenshot();
  auto count = shot.text("已做题数:12/30");
  auto exerNow = shot.text("马上做题");
  auto cancel = shot.text("偷懒不做");
  ASSERT_TRUE(count && exerNow && cancel);
  EXPECT_LT(count->frame.maxY(), exerNow->frame.minY());
  EXPECT_LT(exerNow->frame.maxY(), cancel->frame.minY());
  // Half of a screen 375 points wide, so the button is centred.
  EXPECT_NEAR(exerNow->frame.midX(), 187.5, 2);
}

}  // namespace
}  // namespace zelvo
