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
    auto qid = itemShown(*exercise->webView());
    ASSERT_FALSE(qid.empty());
    const bool answersRight = mode == StudyExerModeComprehensive;
    auto* page = exercise->webView().get();
    if (qid == wrong) {
      // Both chapters are on sets: the next item, with a swipe.
      testing::swipe(*exercise->view(), platform::UISwipeGestureRecognizerDirectionLeft);
      loop().advance(1);
      page = exercise->isMainWebViewAsCurrent() ? exercise->webView().get() : exercise->cachedWebView().get();
      qid = itemShown(*page);
      ASSERT_FALSE(qid.empty());
      ASSERT_NE(qid, wrong);
    }
    answer(*page, answersRight);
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
  // The account's own wrong items of the subject come from the server besides this one.
  std::int32_t seeded = 0;
  for (const auto& entry : student()["wrong_items"]) seeded += entry["kemu"] == "gaozhongshuxue" && entry["qid"] != wrong;
  EXPECT_EQ(notebook->incorrectCount(), seeded + 1);
  // The pulled wrong items join the history too.
  EXPECT_EQ(notebook->historyCount(), seeded + 2);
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
  ASSERT_TRUE(waitFor([&] {
    return list->webView()->invokeJSfunction("String(list.items.length)") == std::to_string(seeded + 1);
  }));
  const auto listed = list->webView()->invokeJSfunction("list.items.map(function (i) { return i.qid; }).join(' ')");
  EXPECT_NE(listed.find(wrong), std::string::npos) << listed;
  EXPECT_EQ(listed.find(right), std::string::npos) << listed;
  lookDayAndNight("wrong-items", [&](const testing::ScreenCapture& shot, bool) {
    EXPECT_TRUE(shot.textInside(studyTab()->cachedKemuTitle(), {{0, 20}, {375, 44}}));
  });
}

// The pencil a student taps on a section, a row of its own in an opened chapter, opens the
// section's practice as a chapter's pencil does.
TEST_F(PracticeRoad, ASectionsPencilOpensItsPractice) {
  launch();
  logInWithCode();
  passTheFirstRun();
  auto root = studyTab()->rootTreeItem();
  ASSERT_TRUE(root && root->children());
  std::shared_ptr<TreeItem> chapter;
  for (const auto& node : *root->children()) {
    if (node->children() && !node->children()->empty()) {
      chapter = node;
      break;
    }
  }
  ASSERT_TRUE(chapter) << "no chapter with sections";
  auto chapterRow = row(chapter->content()->name().value_or(""));
  ASSERT_TRUE(chapterRow);
  tap(*chapterRow->contentLabel());
  loop().advance(1);
  ASSERT_TRUE(chapter->expanded());
  const auto section = chapter->children()->front()->content()->name().value_or("");
  auto exercise = tapPencil(section);
  ASSERT_TRUE(exercise);
  EXPECT_FALSE(itemShown(*exercise->webView()).empty());
}

}  // namespace
}  // namespace zelvo
