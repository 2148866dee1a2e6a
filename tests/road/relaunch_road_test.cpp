#include <gtest/gtest.h>

#include "src/core/model/zelvo_user_defaults.h"
#include "src/practice/screens/my_bag_controller.h"
#include "tests/road/road_test.h"
#include "tests/support/ui/app_events.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using testkit::tap;

// The second `bash scripts/run`: a new app over the same data root and a new sample server over
// the same state file find the student logged in, with the notebook as it was.
class RelaunchRoad : public testkit::RoadTest {
 protected:
  // The notebook's wrong and history counts, on a second look (the first is read before the
  // notebook's pulls land).
  std::pair<std::int32_t, std::int32_t> notebookCounts() {
    std::shared_ptr<MyBagController> notebook;
    for (int look = 0; look < 2; ++look) {
      if (look > 0) backToRoot();
      tap(*studyTab()->bagButton());
      EXPECT_TRUE(reach([&] { return (notebook = inFront<MyBagController>()) != nullptr; }));
      if (!notebook) return {-1, -1};
      loop().advance(1);
    }
    return {notebook->incorrectCount(), notebook->historyCount()};
  }
};

TEST_F(RelaunchRoad, TheSecondRunFindsTheStudentLoggedInWithTheNotebookKept) {
  launch();
  logInWithCode();
  passTheFirstRun();
  auto exercise = tapPencil(firstChapter());
  ASSERT_TRUE(exercise);
  ASSERT_FALSE(itemShown(*exercise->webView()).empty());
  answer(*exercise->webView(), false);
  backToRoot();
  const auto before = notebookCounts();
  EXPECT_GE(before.first, 1);
  backToRoot();

  quit();
  launch();
  // The launch's own steps and the session check of the first activation.
  testkit::AppEvents::returnToApp();
  ASSERT_TRUE(reach([&] { return inFront<StudyController>() != nullptr; })) << "not on the study tab";
  EXPECT_TRUE(ZelvoUserDefaults::isLogin());
  loop().advance(2);
  EXPECT_TRUE(reach([] { return true; }));
  EXPECT_TRUE(ZelvoUserDefaults::isLogin()) << "the session check logged the student out";
  EXPECT_EQ(notebookCounts(), before);
  lookDayAndNight("notebook", [&](const testkit::ScreenCapture& shot, bool) { EXPECT_TRUE(shot.text("错题本")); });
}

}  // namespace
}  // namespace zelvo
