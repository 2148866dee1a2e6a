#include <gtest/gtest.h>

#include "src/practice/item_detail.h"
#include "src/practice/item_history.h"
#include "src/practice/screens/study_banner_cell.h"
#include "tests/road/road_test.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using testkit::tap;

// On a fresh install nothing has cached the day's item: the daily card still opens it, and the
// answer is recorded.
class DailyQuestionRoad : public testkit::RoadTest {};

TEST_F(DailyQuestionRoad, AFreshInstallsDailyQuestionShowsItsItemAndRecordsTheAnswer) {
  launch();
  logInWithCode();
  passTheFirstRun();
  auto tab = studyTab();
  ASSERT_TRUE(reach([&] { return tab->bannerArray().is_array() && !tab->bannerArray().empty(); }));
  auto banners = tab->bannerCell();
  ASSERT_TRUE(banners);
  auto carousel = banners->cycleScrollView();
  // The card is the first page; the carousel turns every few seconds.
  ASSERT_TRUE(reach([&] { return carousel->currentPageIndex() == 0; }));
  const std::string today = server->content().daily["gaozhong"][0]["id"];
  EXPECT_FALSE(ItemDetail::hasItem(today));
  tap(*carousel);

  std::shared_ptr<BaseExerciseController> exercise;
  ASSERT_TRUE(reach([&] { return (exercise = inFront<BaseExerciseController>()) != nullptr; }));
  loop().advance(1);
  if (exercise->hintView() && exercise->hintView()->contentView()->superview()) {
    tap(*exercise->hintView()->contentView());
    loop().advance(1);
  }
  EXPECT_EQ(itemShown(*exercise->webView()), today);
  EXPECT_EQ(exercise->params()["next_qid"], today);

  answer(*exercise->webView(), true);
  const auto history = ItemHistory::defaultHistory().getHistory(std::nullopt, 0, exercise->currentCourse(), false);
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0].value("qid", ""), today);

  lookAtExerciseDayAndNight("daily", *exercise);
}

}  // namespace
}  // namespace zelvo
