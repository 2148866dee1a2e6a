#include <gtest/gtest.h>

#include "src/practice/screens/my_bag_controller.h"
#include "src/practice/screens/topic_collection_controller.h"
#include "tests/road/road_test.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using testing::tap;

// A student practises the first chapter of each mode on its first visit, wrongly in the
// textbook's and rightly in the comprehensive one, then finds only the wrong item in 错题本.
class PracticeRoad : public testing::RoadTest {
 protected:
  std::shared_ptr<MyBagController> openNotebook() {
    tap(*studyTab()->bagButton());
    std::shared_ptr<MyBagController> notebook;
    EXPECT_TRUE(reach([&] { return (notebook = inFront<MyBagController>()) != nullptr; }));
    loop().advance(1);
    return notebook;
  }
};

TEST_F(PracticeRoad, EachModesChapterShowsAnItemOnItsFirstVisitAndOnlyTheWrongOneIsInTheNotebook) {
  launch();
  logInWithCode();
  passTheFirstRun();

  std::string wrong, right;
  for (const std::int32_t mode : {StudyExerModeTextbook, StudyExerModeComprehensive}) {
    SCOPED_TRACE(mode);
    chooseMode(mode);
    const auto chapter = firstChapter();
    ASSERT_FALSE(chapter.empty());
    auto exercise = tapPencil(chapter);
    ASSERT_TRUE(exercise);
    const auto qid = itemShown(*exercise->webView());
    ASSERT_FALSE(qid.empty());
    const bool answersRight = mode == StudyExerModeComprehensive;
    answer(*exercise->webView(), answersRight);
    (answersRight ? right : wrong) = qid;
    if (!answersRight) lookAtExerciseDayAndNight("exercise", *exercise);
    backToRoot();
  }
  ASSERT_NE(wrong, right);

  // The counts are read as the notebook is built, before its pulls land: the second look
  // shows them.
  auto notebook = openNotebook();
  ASSERT_TRUE(notebook);
  backToRoot();
  notebook = openNotebook();
  ASSERT_TRUE(notebook);
  EXPECT_EQ(notebook->incorrectCount(), 1);
  EXPECT_EQ(notebook->historyCount(), 2);
  lookDayAndNight("notebook", [&](const testing::ScreenCapture& shot, bool) {
    auto count = notebook->tile(MyBagController::kIncorrectTile).countLabel.lock();
    ASSERT_TRUE(count);
    auto drawn = shot.text(count->text().value_or(""));
    ASSERT_TRUE(drawn);
    EXPECT_TRUE(shot.text("错题本"));
  });

  tap(*notebook->tile(MyBagController::kIncorrectTile).container.lock());
  std::shared_ptr<TopicCollectionController> list;
  ASSERT_TRUE(reach([&] { return (list = inFront<TopicCollectionController>()) != nullptr; }));
  ASSERT_TRUE(waitFor([&] { return list->webView()->invokeJSfunction("String(list.items.length)") == "1"; }));
  EXPECT_EQ(list->webView()->invokeJSfunction("String(list.items[0].qid)"), wrong);
}

}  // namespace
}  // namespace zelvo
