/*
 * Opens the synchronised practice screen on the textbook trees and follows taps on its strip,
 * pages, section rows and subject menu to the screens they lead to. The user's target year decides
 * the form: in the current exam year there is no strip and a leaf section opens a course page,
 * otherwise the strip names the chapters and leaves start practice. A test therefore stores the
 * year, and any textbook it needs, before openScreen(). The row and menu helpers find what is
 * shown by page, position or exact label and let the screen settle after a tap.
 */
#include "src/practice/screens/sync_controller.h"

#include <gtest/gtest.h>

#include "platform/web/scripted_page_host.h"
#include "src/controls/zv_table_view.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/color_tool.h"
#include "src/core/model/date_tool.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/core/net/host_provider.h"
#include "src/curriculum/course_proxy.h"
#include "src/curriculum/screens/chapter_tree_cells.h"
#include "src/curriculum/screens/sub_tree_controller.h"
#include "src/curriculum/stage.h"
#include "src/practice/screens/base_exercise_controller.h"
#include "src/web/progress_web_view_controller.h"
#include "tests/practice/screens/practice_screen_test.h"
#include "tests/support/screens/table_cells.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using nlohmann::json;
using platform::CGRect;
using platform::NSIndexPath;

// The synchronised practice of a senior student over the shipped textbooks, its pages on
// scripted hosts.
class SyncControllerTest : public testkit::PracticeScreenTest {
 protected:
  SyncControllerTest() {
    platform::setPageHostFactory([] { return platform::ScriptedPageHost::make(); });
    ZelvoDB::registerDB({"CourseProxy", nullptr});
    CourseProxy::getInstance().initCourseTree();
    Stage::defaultStage().setCurrentZelvoStage(1);
    ZelvoUserDefaults::setSubjectCategory(1);
  }
  // The factory is set outside the fixture and would outlive it, handing scripted hosts to later
  // tests.
  ~SyncControllerTest() override { platform::setPageHostFactory(nullptr); }

  // Stores the user whose target year the screen compares with the current exam year. Calling it
  // again with the same id is how a test changes the year while the screen is covered.
  static void examYear(std::int64_t year) {
    UserInfoEntity user;
    user.setUniqueId("u1");
    user.setTargetYear(year);
    ZelvoDB::defaultDatabase().insertUserInfo(user);
  }
  // Asked of DateTool and not written as a number, so "this year" and "this year + 1" stay right
  // whenever the tests run.
  static std::int64_t thisExamYear() { return DateTool::getCurrentYearForCEE(); }

  void openScreen() {
    screen = std::make_shared<SyncController>();
    open(screen);
  }
  // Null when the item at that index is missing or is not a table; row() passes the null on.
  std::shared_ptr<ZVTableView> page(std::int64_t index) const {
    return std::dynamic_pointer_cast<ZVTableView>(screen->swipeView()->itemViewAtIndex(index));
  }
  std::shared_ptr<RootTreeCell> row(std::int64_t pageIndex, std::int64_t row) const {
    auto table = page(pageIndex);
    return table ? testkit::cellAtRow<RootTreeCell>(*table, row)
                 : nullptr;
  }
  // A missing cell or title gives "", so a comparison fails with readable text instead of
  // dereferencing null.
  std::string rowTitle(std::int64_t pageIndex, std::int64_t index) const {
    auto cell = row(pageIndex, index);
    return cell ? cell->title()->text().value_or("") : "";
  }
  void tapRow(std::int64_t pageIndex, std::int64_t index) {
    auto cell = row(pageIndex, index);
    // A fatal assertion in a helper returns from the helper only; the calling test goes on with
    // its next line.
    ASSERT_TRUE(cell);
    testkit::tap(*cell);
    settle();
  }
  void openMenu() {
    testkit::tap(*screen->titleView());
    settle();
    ASSERT_TRUE(screen->rollDownWidget());
  }
  // The labels in row order, so an index here is also a row number of the menu.
  std::vector<std::string> menuLabels() const {
    std::vector<std::string> labels;
    auto& menu = *screen->rollDownWidget()->rollDownMenu();
    for (std::size_t i = 0; i < menu.subviews().size(); ++i) {
      auto label = menu.row(i).label();
      // A label with a coloured part keeps its words in the attributed text, a plain one in text.
      labels.push_back(label->attributedText() ? label->attributedText()->string() : label->text().value_or(""));
    }
    return labels;
  }
  // The label must match in full: an entry shown with its textbook is "物理|人教版", and "物理" alone
  // would not find it.
  void tapMenuEntry(const std::string& label) {
    auto labels = menuLabels();
    auto found = std::find(labels.begin(), labels.end(), label);
    ASSERT_NE(found, labels.end()) << label;
    testkit::tap(screen->rollDownWidget()->rollDownMenu()->row(static_cast<std::size_t>(found - labels.begin())));
    settle();
  }
  std::string title() const { return screen->navigationItem().title().value_or(""); }

  std::shared_ptr<SyncController> screen;
};

TEST_F(SyncControllerTest, OutsideTheExamYearTheStripNamesTheChaptersOfTheFirstTextbook) {
  examYear(thisExamYear() + 1);
  openScreen();
  EXPECT_FALSE(screen->inStageThree());
  EXPECT_EQ(title(), "数学");
  EXPECT_EQ(screen->titleViewTitle()->text(), "数学");
  auto& strip = *screen->titlePageControl();
  EXPECT_FALSE(strip.isHidden());
  EXPECT_EQ(strip.frame(), CGRect::make(0, 0, 375, 44));
  // The constant does not fit a signed 32-bit integer, so it is cast to the signed type before the
  // comparison.
  EXPECT_EQ(ColorTool::colorToInt(*strip.backgroundColor()), static_cast<std::int32_t>(0xFF0099FE));
  EXPECT_EQ(strip.titles(), (std::vector<std::string>{"必修1", "必修2", "必修3", "必修4", "必修5", "选修2-1", "选修2-2"}));
  // The pages start where the 44 point strip ends.
  EXPECT_EQ(screen->swipeView()->frame().minY(), 44);
  // One page for each of the seven titles.
  EXPECT_EQ(screen->swipeView()->numberOfItems(), 7);
  // The rows of a page are the sections of its chapter, each with its arrow and no disc.
  EXPECT_EQ(rowTitle(0, 0), "第一章 集合与函数概念");
  auto first = row(0, 0);
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->icon()->isHidden());
  EXPECT_TRUE(first->stateView()->isHidden());
  EXPECT_EQ(ColorTool::colorToInt(first->background()->layer().borderColor()), static_cast<std::int32_t>(0xFFDDDDDD));
}

TEST_F(SyncControllerTest, ASectionWithChildrenOpensItsSubTreeInTheShownSubject) {
  examYear(thisExamYear() + 1);
  openScreen();
  tapRow(0, 0);
  auto subTree = std::dynamic_pointer_cast<SubTreeController>(topScreen());
  ASSERT_TRUE(subTree);
  // Child 0 of the root is the chapter of page 0, and its first child is the tapped row. The sub
  // tree must get that very item, since the pointers are compared.
  EXPECT_EQ(subTree->treeItem(), (*screen->currentRootTree()->children())[0]->children()->front());
  EXPECT_EQ(subTree->titleString(), "第一章 集合与函数概念");
  EXPECT_EQ(subTree->subjectTitle(), "第一章 集合与函数概念");
  EXPECT_EQ(subTree->kemu(), "gaozhongshuxue");
  // Its leaves start the real exercise screen with the chapter's dictionary.
  auto leaf = subTree->treeItem()->children()->front();
  // The cell is looked up by its tree item, so the leaf needs no row number.
  testkit::tap(*subTree->treeView()->cellForItem(platform::TreeViewItem(leaf)));
  settle();
  auto exercise = std::dynamic_pointer_cast<BaseExerciseController>(topScreen());
  ASSERT_TRUE(exercise);
  EXPECT_EQ(exercise->params()["configParams"]["kemu"], "gaozhongshuxue");
  EXPECT_EQ(exercise->params()["kemu_id"], 1);
  EXPECT_EQ(exercise->params()["configParams"]["tasktype"], 287);
}

// The target year equals the current exam year here, which removes the strip and moves the pages
// up to the top edge.
TEST_F(SyncControllerTest, InTheExamYearThereIsNoStripAndALeafSectionOpensItsCoursePage) {
  examYear(thisExamYear());
  openScreen();
  EXPECT_TRUE(screen->inStageThree());
  EXPECT_TRUE(screen->titlePageControl()->isHidden());
  EXPECT_EQ(screen->swipeView()->frame().minY(), 0);
  EXPECT_EQ(rowTitle(0, 0), "集合");
  // This section has no children, so it opens its course page at once instead of a sub tree.
  tapRow(0, 0);
  auto course = std::dynamic_pointer_cast<ProgressWebViewController>(topScreen());
  ASSERT_TRUE(course);
  EXPECT_EQ(course->url(), HostProvider::globalHost() + "/course/show/gaozhongshuxue-zonghe-1-1?mode=light");
  EXPECT_EQ(course->title(), "集合");
}

TEST_F(SyncControllerTest, OutsideTheExamYearALeafSectionStartsPracticeInTheShownSubject) {
  examYear(thisExamYear() + 1);
  // A textbook named like its subject gives an entry without a textbook part, which is why the
  // plain "物理" is found in the menu below.
  CourseProxy::getInstance().setMaterialName("物理", "gaozhongwuli", false);
  openScreen();
  openMenu();
  tapMenuEntry("物理");
  EXPECT_EQ(title(), "物理");
  EXPECT_EQ(rowTitle(0, 0), "运动的描述");
  // The first physics section is a leaf, so practice starts straight from this screen, with no sub
  // tree in between.
  tapRow(0, 0);
  auto exercise = std::dynamic_pointer_cast<BaseExerciseController>(topScreen());
  ASSERT_TRUE(exercise);
  // Compared whole, so a missing or an extra key fails too; the section's title appears in it
  // three times.
  const json expected = {{"configParams",
                          {{"type", 1},
                           {"subtype", 4},
                           {"kemu", "gaozhongwuli"},
                           {"title", "运动的描述"},
                           {"module_name", "运动的描述"},
                           {"tasktype", 287},
                           {"host", HostProvider::globalHost()}}},
                         {"kemu_id", 5},
                         {"kemu_subject_string", "运动的描述"},
                         {"page_id", 0}};
  EXPECT_EQ(exercise->params(), expected);
}

TEST_F(SyncControllerTest, TheMenuListsSubjectsWithATreeAndMarksAnotherTextbookInBlue) {
  examYear(thisExamYear() + 1);
  // No chemistry tree has this textbook name, so the subject must drop out of the menu.
  CourseProxy::getInstance().setMaterialName("无此版", "gaozhonghuaxue", false);
  CourseProxy::getInstance().setMaterialName("物理", "gaozhongwuli", false);
  openScreen();
  openMenu();
  // Chemistry, second of the stage's subjects, has no such tree.
  auto labels = menuLabels();
  ASSERT_GE(labels.size(), 2u);
  EXPECT_EQ(labels[0], "数学|人教A版");
  EXPECT_EQ(labels[1], "物理") << "named like its textbook";
  // Matching only the start of a label also catches chemistry followed by a textbook.
  EXPECT_EQ(std::count_if(labels.begin(), labels.end(), [](const std::string& l) { return l.find("化学") == 0; }), 0);
  auto& first = *screen->rollDownWidget()->rollDownMenu()->row(0).label()->attributedText();
  // The subject's own characters may carry no colour at all, so null is accepted and only the blue
  // is ruled out.
  const auto plain = first.attributesAtIndex(0).foregroundColor;
  EXPECT_FALSE(plain && ColorTool::colorToInt(*plain) == 0xFF0099FEu);
  // Positions count characters, not bytes: 数 0, 学 1, the bar 2, 人 3, 教 4, A 5, 版 6.
  for (std::size_t index : {2u, 6u}) {  // the bar and the last character of 人教A版
    auto colour = first.attributesAtIndex(index).foregroundColor;
    ASSERT_TRUE(colour) << index;
    EXPECT_EQ(ColorTool::colorToInt(*colour), static_cast<std::int32_t>(0xFF0099FE)) << index;
  }
  // An entry after the missing subject still opens its own subject.
  tapMenuEntry("物理");
  // Physics stands in row 1, the place chemistry has among the stage's subjects. Using the row as
  // an index into that list would open the wrong subject.
  EXPECT_EQ(title(), "物理");
  EXPECT_EQ(screen->titleViewTitle()->text(), "物理");
  EXPECT_EQ(screen->titlePageControl()->titles().front(), "力学");
  // Passes when the menu is gone and also when it still exists but is in no window.
  EXPECT_FALSE(screen->rollDownWidget()->rollDownMenu() && screen->rollDownWidget()->rollDownMenu()->window());
}

TEST_F(SyncControllerTest, TheShownSubjectOnlyClosesTheMenu) {
  examYear(thisExamYear() + 1);
  // Named like its subject, so the entry reads plain "数学" and can be tapped by that label.
  CourseProxy::getInstance().setMaterialName("数学", "gaozhongshuxue", false);
  openScreen();
  auto tree = screen->currentRootTree();
  openMenu();
  ASSERT_TRUE(screen->dimBackgroundView());
  EXPECT_GT(screen->dimBackgroundView()->alpha(), 0);
  tapMenuEntry("数学");
  // The same root as before the menu opened: choosing the shown subject must not rebuild the tree.
  EXPECT_EQ(screen->currentRootTree(), tree);
  EXPECT_EQ(screen->titlePageControl()->titles().front(), "必修1");
  // The dimming view still exists after closing; only its alpha returns to 0.
  EXPECT_EQ(screen->dimBackgroundView()->alpha(), 0);
  EXPECT_FALSE(screen->rollDownWidget()->rollDownMenu()->window());
}

TEST_F(SyncControllerTest, TheStripFollowsThePagesByWholeScreenWidths) {
  examYear(thisExamYear() + 1);
  openScreen();
  auto& strip = *screen->titlePageControl();
  // Halfway between pages 1 and 2 the strip stays at 1, because the offset is cut down to whole
  // widths: 562.5 / 375 = 1.5 gives 1, and 2.2 below gives 2. Rounding would already give 2 here.
  screen->swipeView()->scrollView()->setContentOffset({375 * 1.5, 0});
  EXPECT_EQ(strip.selectedPosition(), 1);
  EXPECT_EQ(strip.titleViews()[1]->alpha(), 1);
  EXPECT_EQ(strip.titleViews()[0]->alpha(), ScrollTitlePageControl::kDimmedAlpha);
  screen->swipeView()->scrollView()->setContentOffset({375 * 2.2, 0});
  EXPECT_EQ(strip.selectedPosition(), 2);
  // A tap on a title moves the pages at once.
  screen->scrollTitlePageControl(strip, "必修5", 4);
  EXPECT_EQ(screen->swipeView()->currentItemIndex(), 4);
}

TEST_F(SyncControllerTest, TheTitleLabelMirrorsTheNavigationTitleWhileShown) {
  examYear(thisExamYear() + 1);
  openScreen();
  screen->setTitle(std::string("生物学科"));
  EXPECT_EQ(screen->titleViewTitle()->text(), "生物学科");
  const auto label = screen->titleViewTitle()->frame();
  // Label, gap of 4 and arrow of 10 are centred together in 200 points. A label 56 wide starts at
  // (200 - 14 - 56) * 0.5 = 65, its arrow runs from 125 to 135, and 65 points remain on the right.
  EXPECT_DOUBLE_EQ(label.minX(), (200 - 14 - label.width()) * 0.5);
  EXPECT_EQ(screen->titleViewImage()->frame(), CGRect::make(label.maxX() + 4, 10, 10, 10));
  // Appearing twice keeps one observation, and leaving ends it.
  screen->viewWillAppear(false);
  screen->viewDidDisappear(false);
  screen->setTitle(std::string("数学"));
  // The navigation title has changed, but the label keeps its old text once the screen is gone.
  EXPECT_EQ(screen->titleViewTitle()->text(), "生物学科");
}

// Leaves the screen on physics, changes the year while another screen covers it, and checks that
// coming back rebuilds it for the exam year.
TEST_F(SyncControllerTest, AChangedExamYearAtAppearanceGoesBackToMaths) {
  examYear(thisExamYear() + 1);
  openScreen();
  openMenu();
  tapMenuEntry("物理|人教版");
  EXPECT_EQ(title(), "物理");
  // Something has to cover the screen, since the year is compared when it appears again.
  auto pushed = std::make_shared<BaseThemeController>();
  screen->pushViewController(pushed);
  settle();
  examYear(thisExamYear());
  navigation->popViewControllerAnimated(false);
  settle();
  EXPECT_TRUE(screen->inStageThree());
  EXPECT_EQ(title(), "数学");
  EXPECT_EQ(screen->titleViewTitle()->text(), "数学");
  EXPECT_TRUE(screen->titlePageControl()->isHidden());
  EXPECT_EQ(screen->swipeView()->frame().minY(), 0);
  // The strip is hidden now, but its titles must still come from the new tree.
  EXPECT_EQ(screen->titlePageControl()->titles().front(), "集合与逻辑用语");
}

using SyncControllerLookTest = SyncControllerTest;

TEST_F(SyncControllerLookTest, TheStripRunsAboveTheRoundedSectionRows) {
  examYear(thisExamYear() + 1);
  openScreen();
  auto shot = screenshot();
  auto maths = shot.text("数学");
  ASSERT_TRUE(maths);
  // The title sits 7 points left of the middle of 375, half of the 14 taken by the gap and the
  // arrow.
  EXPECT_NEAR(maths->frame.midX(), 187.5 - 7, 2);
  EXPECT_TRUE(shot.image("actionbar_down_arrow"));
  auto chapter = shot.text("必修1");
  ASSERT_TRUE(chapter);
  // Screenshot coordinates start at the top of the screen, so the strip begins at 64 here and not
  // at 0 as in its own frame.
  EXPECT_TRUE(CGRect::make(0, 64, 375, 44).contains({chapter->frame.midX(), chapter->frame.midY()}));
  // Taken close to the right edge at half the strip's height; the blue part of 0xFF0099FE is 0xFE.
  auto strip = shot.pixelAt({370, 64 + 22});
  EXPECT_EQ(strip.b, 0xFE);
  auto section = shot.text("第一章 集合与函数概念");
  auto next = shot.text("第二章 基本初等函数（Ⅰ）");
  ASSERT_TRUE(section);
  ASSERT_TRUE(next);
  EXPECT_GT(section->frame.minY(), 64 + 44);
  // The middles of neighbouring rows are 56 points apart, which fixes the row height together with
  // its spacing.
  EXPECT_NEAR(next->frame.midY() - section->frame.midY(), 56, 1);
  EXPECT_TRUE(shot.image("icon_common_right_arrow"));
  auto band = shot.pixelAt({300, section->frame.midY()});
  EXPECT_EQ(band.r, 0xFF);
}

}  // namespace
}  // namespace zelvo
