/*
 * Takes two screenshots of the question form, one untouched and one filled in, and checks what is
 * drawn and where. The form is opened through the navigation stack with a subject given, then
 * filled, and editing is ended before the second shot. The expectations compare positions within
 * each picture instead of exact frames.
 */
#include <gtest/gtest.h>

#include "src/frame/base/base_themable_controller.h"
#include "src/frame/screen_classes.h"
#include "src/qa/screens/raise_question_controller.h"
#include "tests/support/screens/app_screen_test.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

class RaiseQuestionLookTest : public testing::AppScreenTest {};

// The form opened on the physics subject with a title and a line of text.
TEST_F(RaiseQuestionLookTest, TheFormWithATitleAndSomeText) {
  auto opener = std::make_shared<BaseThemableController>();
  showInNavigation(opener);
  auto form = std::dynamic_pointer_cast<RaiseQuestionController>(
      ScreenClasses::make("RaiseQuestionController", {{"tag", "物理"}}));
  opener->startViewController(form, false);
  settle();
  // Taken before anything is entered, as both placeholders are drawn only while their fields are
  // empty.
  auto empty = screenshot("empty");
  ASSERT_TRUE(empty.text("请描述清楚你的问题(不少于10个字)"));
  ASSERT_TRUE(empty.text("添加问题的补充说明(最多800字)"));
  EXPECT_LT(empty.text("请描述清楚你的问题(不少于10个字)")->frame.maxY(),
            empty.text("添加问题的补充说明(最多800字)")->frame.minY());
  EXPECT_TRUE(empty.image("icon_community_raise_question_camera"));

  form->titleInputField()->setText("斜面上的物块受力分析");
  // Typed rather than set, so the counter follows the input as it does for a user.
  testing::type(*form->contentInputTextView(), "物块沿斜面下滑，求加速度");
  // Ends editing so the second picture shows the form at rest.
  form->view()->endEditing(true);
  settle();
  auto shot = screenshot();
  ASSERT_TRUE(shot.text("提问"));
  ASSERT_TRUE(shot.text("斜面上的物块受力分析"));
  ASSERT_TRUE(shot.text("物块沿斜面下滑，求加速度"));
  EXPECT_FALSE(shot.text("添加问题的补充说明(最多800字)"));
  ASSERT_TRUE(shot.text("12/788"));
  EXPECT_GT(shot.text("12/788")->frame.minX(), window().bounds().width() / 2);
  ASSERT_TRUE(shot.text("问题分类"));
  ASSERT_TRUE(shot.text("数学"));
  ASSERT_TRUE(shot.text("化学"));
  // The chosen subject stands at the right of the heading, on its line.
  const auto heading = shot.text("问题分类")->frame;
  // The subject's name can appear in the grid as well as beside the heading, so a plain lookup
  // could return the wrong one. Every drawn text is tried until one lies in the right half within
  // 4 points of the heading's middle.
  bool chosenBesideHeading = false;
  for (const auto& text : shot.texts()) {
    if (text.text == "物理" && text.frame.minX() > window().bounds().width() / 2 &&
        std::abs(text.frame.midY() - heading.midY()) < 4)
      chosenBesideHeading = true;
  }
  EXPECT_TRUE(chosenBesideHeading);
  ASSERT_TRUE(shot.text("提交问题"));
  EXPECT_GT(shot.text("提交问题")->frame.minY(), window().bounds().height() - 64);
}

}  // namespace
}  // namespace zelvo
