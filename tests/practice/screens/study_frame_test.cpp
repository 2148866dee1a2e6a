/*
 * Checks what the study tab does around its appearance: the delayed offer of a default textbook,
 * the first-run cover and guide, the one-time hint and the notebook button. openNow() shows the
 * tab without letting time pass, and the tests then advance the loop's clock to just before and
 * just after a step is due. Which steps come depends on the stored textbook, the first-run flags
 * and the stage, so these are normally set before openNow().
 */
#include <gtest/gtest.h>

#include "src/controls/icon_dialog_view.h"
#include "src/curriculum/screens/first_config_material_controller.h"
#include "platform/ui/application.h"
#include "src/frame/splash_controller.h"
#include "src/frame/zelvo_app_delegate.h"
#include "src/practice/screens/my_bag_controller.h"
#include "tests/practice/screens/study_fixture.h"

namespace zelvo {
namespace {

using nlohmann::json;
using testkit::tap;

class StudyFrameTest : public testkit::StudyTabTest {
 protected:
  // Runs after the base constructor has set up the course tree, and leaves the subject without a
  // stored textbook, the state in which the dialog comes up. Tests that don't want the dialog
  // store a textbook first.
  StudyFrameTest() {
    CourseProxy::getInstance().deleteAll();
    storeChoice(1, "gaozhongshuxue", "数学", 0);
  }
  // Shows the tab with the clock standing, so the delayed steps are timed from its appearance.
  void openNow() {
    tab = StudyController::newInstance();
    navigation = std::make_shared<platform::UINavigationController>(tab);
    showRoot(navigation);
    // Serves the requests only. The fixture's answered() would also let animations end, which
    // takes time on the clock the tests measure by.
    FakeHost::settle();
  }
  // The textbook dialogs on the window.
  std::vector<std::shared_ptr<IconDialogView>> dialogs() {
    // Looks at the window itself because tab->iconDialogView() still returns the dialog after it
    // has closed.
    std::vector<std::shared_ptr<IconDialogView>> found;
    for (const auto& view : window().subviews()) {
      if (auto dialog = std::dynamic_pointer_cast<IconDialogView>(view)) found.push_back(dialog);
    }
    return found;
  }
  std::optional<std::string> storedTextbook() {
    return CourseProxy::getInstance().getCurrentMaterialNameByCourseNullable("gaozhongshuxue");
  }
};

TEST_F(StudyFrameTest, QuickRebuildsOpenOneTextbookDialogAfterASecond) {
  openNow();
  // Together with the appearance these make three rebuilds within the second, yet one dialog may
  // open. The clock stops at 0.9 and then at 1.1 to bracket the delay.
  tab->reconfigForExerMode(0);
  tab->reconfigForExerMode(0);
  loop().advance(0.9);
  EXPECT_TRUE(dialogs().empty());
  loop().advance(0.2);
  ASSERT_EQ(dialogs().size(), 1u);
  settle();
  EXPECT_EQ(dialogs().size(), 1u);
  auto dialog = tab->iconDialogView();
  ASSERT_TRUE(dialog);
  ASSERT_EQ(dialog->extraButtons().size(), 1u);
}

TEST_F(StudyFrameTest, ATextbookStoredWithinTheSecondKeepsTheDialogAway) {
  openNow();
  // Stored after the tab appeared but before the delay ran out, so the check for a textbook has to
  // be made when the delay ends.
  storeTextbook("gaozhongshuxue", "人教B版");
  loop().advance(1.5);
  EXPECT_TRUE(dialogs().empty());
  EXPECT_FALSE(tab->iconDialogView());
}

TEST_F(StudyFrameTest, ConfirmStoresTheDefaultTextbookOnceAndForAll) {
  server.on("PUT", "/api/v1/users/math/target").json({{"status", 200}});
  openNow();
  loop().advance(1.1);
  auto dialog = tab->iconDialogView();
  ASSERT_TRUE(dialog);
  tap(*dialog->confirmButton());
  answered();
  EXPECT_EQ(storedTextbook(), "人教A版");
  EXPECT_TRUE(dialogs().empty());
  auto sent = requestsTo("/api/v1/users/math/target");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(sent[0].body.find("jiaocai"), std::string::npos);
  tab->reconfigForExerMode(0);
  loop().advance(1.5);
  EXPECT_TRUE(dialogs().empty());
  // The same object as before means that the rebuild made no second dialog.
  EXPECT_EQ(tab->iconDialogView(), dialog);
}

TEST_F(StudyFrameTest, ATapBesideTheDialogStoresNothingSoItComesBack) {
  openNow();
  loop().advance(1.1);
  ASSERT_EQ(dialogs().size(), 1u);
  tap(window(), platform::CGPoint{10, 10});
  settle();
  EXPECT_TRUE(dialogs().empty());
  EXPECT_FALSE(storedTextbook());
  // Closing without a choice leaves nothing stored, so the next rebuild starts the delay afresh.
  tab->reconfigForExerMode(0);
  loop().advance(1.1);
  EXPECT_EQ(dialogs().size(), 1u);
}

TEST_F(StudyFrameTest, TheExtraButtonStoresAndOpensTheTextbookListAfterAMoment) {
  openNow();
  loop().advance(1.1);
  auto dialog = tab->iconDialogView();
  ASSERT_TRUE(dialog);
  tap(*dialog->extraButtons()[0]);
  EXPECT_EQ(storedTextbook(), "人教A版");
  // The textbook is stored at the tap itself, but the list opens later: not yet at 0.2, there by
  // 0.4.
  loop().advance(0.2);
  EXPECT_FALSE(pushed());
  loop().advance(0.2);
  settle();
  auto list = std::dynamic_pointer_cast<FirstConfigMaterialController>(pushed());
  ASSERT_TRUE(list);
  EXPECT_EQ(list->title(), "设置教材");
}

TEST_F(StudyFrameTest, TheNotebookButtonOpensTheSubjectsNotebook) {
  openNow();
  tap(*tab->bagButton());
  settle();
  auto notebook = std::dynamic_pointer_cast<MyBagController>(pushed());
  ASSERT_TRUE(notebook);
  EXPECT_EQ(notebook->title(), "数学本子");
  EXPECT_EQ(notebook->cachedCourseTitle(), "数学");
  EXPECT_EQ(notebook->cachedCourseInt(), tab->cachedKemuInt());
}

TEST_F(StudyFrameTest, TheFirstRunCoversTheTabUntilTheGuideShows) {
  storeTextbook("gaozhongshuxue", "人教A版");
  ZelvoUserDefaults::setIsFirstTimeVisit(true);
  ZelvoUserDefaults::insertBool(true, StudyController::kFirstEnterKey);
  // The configuration names the guide's pictures.
  auto delegate = std::make_shared<ZelvoAppDelegate>();
  platform::UIApplication::sharedApplication().setDelegate(delegate);
  openNow();
  // Held in a local pointer so that its superview can still be checked once the tab has taken it
  // down.
  auto cover = tab->cover();
  ASSERT_TRUE(cover);
  EXPECT_EQ(cover->superview(), tab->view());
  EXPECT_EQ(cover->frame(), tab->view()->bounds());
  loop().advance(0.9);
  EXPECT_FALSE(tab->presentedViewController());
  loop().advance(0.2);
  settle();
  auto guide = std::dynamic_pointer_cast<SplashController>(tab->presentedViewController());
  ASSERT_TRUE(guide);
  EXPECT_FALSE(cover->superview());
  EXPECT_FALSE(tab->hintView());
  // The guide leaves this flag set, so the hint is still due at a later appearance. The default is
  // false, so true can only be a stored value.
  EXPECT_TRUE(ZelvoUserDefaults::getBool(StudyController::kFirstEnterKey, false));
  // The application object is shared, so the delegate must not stay behind for the next test.
  platform::UIApplication::sharedApplication().setDelegate(nullptr);
}

TEST_F(StudyFrameTest, TheHintShowsOnceToASeniorAfterTheGuide) {
  storeTextbook("gaozhongshuxue", "人教A版");
  ZelvoUserDefaults::insertBool(true, StudyController::kFirstEnterKey);
  openNow();
  EXPECT_FALSE(tab->cover());
  loop().advance(1.1);
  auto hint = tab->hintView();
  ASSERT_TRUE(hint);
  EXPECT_TRUE(hint->contentView()->superview());
  EXPECT_FALSE(ZelvoUserDefaults::getBool(StudyController::kFirstEnterKey, true));
  // A second appearance with the flag now cleared must keep the same hint object instead of making
  // another.
  tab->viewDidAppear(false);
  loop().advance(1.1);
  EXPECT_EQ(tab->hintView(), hint);
}

TEST_F(StudyFrameTest, AJuniorGetsNoHint) {
  setStage(0);
  ZelvoUserDefaults::insertBool(true, StudyController::kFirstEnterKey);
  openNow();
  loop().advance(1.1);
  EXPECT_FALSE(tab->hintView());
  // The flag stays set for a junior, as it is cleared only when the hint is shown.
  EXPECT_TRUE(ZelvoUserDefaults::getBool(StudyController::kFirstEnterKey, false));
}

}  // namespace
}  // namespace zelvo
