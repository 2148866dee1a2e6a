/*
 * Opens the two chapter-tree screens in a navigation controller, taps their rows and checks which
 * screen follows, with what parameters, and how the rows are drawn. One fixture shows a page over
 * a single chapter, the other a list over a tree with two entries. Each fixture's open() has to
 * run before its tap and cell helpers, since they read the screen it stores. The exam year is set
 * before the page opens, because the page keeps the answer it had on loading. A tap is followed by
 * settle(), and launched() then gives the screen that was opened.
 */
#include <gtest/gtest.h>

#include "src/core/model/color_tool.h"
#include "src/curriculum/screens/chapter_tree_cells.h"
#include "src/curriculum/screens/root_tree_controller.h"
#include "src/curriculum/screens/sub_tree_controller.h"
#include "tests/curriculum/screens/chapter_tree_fixture.h"
#include "tests/support/screens/table_cells.h"

namespace zelvo {
namespace {

using nlohmann::json;
using platform::NSIndexPath;
using platform::TreeViewItem;

// The chapter lives as long as the test, so opening the page again puts a new controller over the
// same nodes.
class SubTreePageTest : public testkit::ChapterTreeTest {
 protected:
  // 第一章 with a section that has a worked example below it, and a section without children.
  SubTreePageTest()
      : chapter(testkit::node("第一章 集合", "c1",
                              {testkit::node("1.1 集合的含义", "s1", {testkit::node("例题 集合的表示", "e1")}),
                               testkit::node("1.2 集合间的关系", "s2")})) {}

  // Tree, title and subject are set before the page goes on screen. Each call makes a new page, so
  // a case in a loop does not inherit the rows an earlier case opened.
  void open(std::optional<std::string> kemu = "gaozhongshuxue") {
    page = std::make_shared<SubTreeController>();
    page->setTreeItem(chapter);
    page->setTitleString(std::string("第一章 集合"));
    page->setKemu(std::move(kemu));
    navigation = showInNavigation(page);
  }
  // The index is not checked: 0 is the section with the worked example below it, 1 the section
  // without children.
  std::shared_ptr<TreeItem> child(std::size_t index) const { return (*chapter->children())[index]; }
  std::shared_ptr<platform::UITableViewCell> cellOf(const std::shared_ptr<TreeItem>& item) const {
    return page->treeView()->cellForItem(TreeViewItem(item));
  }
  // ASSERT_TRUE leaves just this helper, so a missing cell is recorded as a failure while the
  // calling test runs on.
  void tapNode(const std::shared_ptr<TreeItem>& item) {
    auto cell = cellOf(item);
    ASSERT_TRUE(cell);
    testkit::tap(*cell);
    settle();
  }

  std::shared_ptr<TreeItem> chapter;
  std::shared_ptr<SubTreeController> page;
};

// Crosses three exam years with a leaf and a node with children. The year decides where a leaf
// leads; a node with children opens in place whatever the year.
TEST_F(SubTreePageTest, ALeafOpensItsCoursePageInTheExamYearAndPracticeOtherwise) {
  enum Opens { CoursePage, Practice, Nothing };
  struct Case {
    const char* user;
    std::optional<std::int64_t> year;
    bool leaf;
    Opens opens;
  };
  const Case cases[] = {
      {"in the exam year", thisExamYear(), true, CoursePage},
      {"in the exam year", thisExamYear(), false, Nothing},
      {"a year later", thisExamYear() + 1, true, Practice},
      {"a year later", thisExamYear() + 1, false, Nothing},
      {"without a record", std::nullopt, true, Practice},
      {"without a record", std::nullopt, false, Nothing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.user) + (c.leaf ? ", a leaf" : ", a node with children"));
    examYear(c.year);
    open();
    // An empty optional is not equal to any value, so the case without a record expects false
    // here.
    EXPECT_EQ(page->inStageThree(), c.year == thisExamYear());
    tapNode(c.leaf ? child(1) : child(0));
    auto opened = launched();
    switch (c.opens) {
      case CoursePage:
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->className, "ProgressWebViewController");
        // The course address is built from the second argument of the node, "s2", while the title
        // is its name.
        EXPECT_EQ(opened->params, (json{{"url", coursePage("s2")}}));
        EXPECT_EQ(opened->title(), "1.2 集合间的关系");
        break;
      case Practice:
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->className, "BaseExerciseController");
        EXPECT_EQ(opened->params, chapterPractice("1.2 集合间的关系", "gaozhongshuxue", 1));
        break;
      case Nothing:
        // With the page still on top of the stack, the tap has led to no other screen.
        EXPECT_EQ(navigation->topViewController(), page);
        // The tree opened the node instead.
        EXPECT_TRUE(page->treeView()->isItemExpanded(TreeViewItem(child(0))));
        break;
    }
  }
}

// The year changes between opening and tapping. A page that asked again on the tap would open the
// course page here, so practice shows that the answer from loading was kept.
TEST_F(SubTreePageTest, TheExamYearIsDecidedWhenThePageLoads) {
  examYear(thisExamYear() + 1);
  open();
  examYear(thisExamYear());
  tapNode(child(1));
  ASSERT_TRUE(launched());
  EXPECT_EQ(launched()->className, "BaseExerciseController");
}

TEST_F(SubTreePageTest, TopRowsAreRoundedWithARingAndDeeperRowsArePlain) {
  open();
  tapNode(child(0));
  auto& tree = *page->treeView();
  // Two sections plus the worked example under the opened first one make three rows.
  ASSERT_EQ(tree.numberOfRows(), 3);
  for (std::size_t index : {0u, 1u}) {
    SCOPED_TRACE(index);
    auto top = std::dynamic_pointer_cast<RootTreeCell>(cellOf(child(index)));
    ASSERT_TRUE(top);
    EXPECT_EQ(top->stateView()->currentState(), 1);
    EXPECT_EQ(top->selectionStyle(), platform::UITableViewCellSelectionStyle::None);
    auto& band = top->background()->layer();
    // A radius of half the height turns both ends of the band into half circles, whatever height
    // the layout gives it.
    EXPECT_DOUBLE_EQ(band.cornerRadius(), top->background()->frame().height() / 2);
    EXPECT_EQ(band.borderWidth(), 1);
    // The literal is too large for a signed 32-bit integer, so it is cast to the same signed form
    // as the colour it is compared with.
    EXPECT_EQ(ColorTool::colorToInt(band.borderColor()), static_cast<std::int32_t>(0xFFE6E6E6));
    EXPECT_TRUE(top->background()->clipsToBounds());
    EXPECT_EQ(top->title()->text(), child(index)->content()->name());
  }
  // This node lies one level below the sections, so its cell is looked up after its parent has
  // been opened.
  auto example = (*child(0)->children())[0];
  auto plain = std::dynamic_pointer_cast<SubTreeChildCell>(cellOf(example));
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->title()->text(), "例题 集合的表示");
  EXPECT_EQ(plain->stateView()->currentState(), 0);
  // A deeper leaf leads where a top one does.
  tapNode(example);
  ASSERT_TRUE(launched());
  EXPECT_EQ(launched()->params, chapterPractice("例题 集合的表示", "gaozhongshuxue", 1));
}

// Opened rows are the tree view's own state. The page holds the very object it was given, and
// after the tap the node still says it is not expanded.
TEST_F(SubTreePageTest, ThePageShowsTheOpenersTreeAndChangesNoneOfIt) {
  open();
  tapNode(child(0));
  EXPECT_EQ(page->treeItem(), chapter);
  EXPECT_FALSE(child(0)->expanded());
  EXPECT_EQ(child(0)->children()->size(), 1u);
  EXPECT_EQ(chapter->children()->size(), 2u);
}

// The nameless root is just a container. Its children are the rows: row 0 has a section below it,
// row 1 is a leaf.
class RootTreeListTest : public testkit::ChapterTreeTest {
 protected:
  RootTreeListTest()
      : tree(testkit::node("", "", {testkit::node("第一章 集合", "c1", {testkit::node("1.1 集合的含义", "s1")}),
                                    testkit::node("第二章 函数", "c2")})) {}
  // No subject and no title are given, which the practice test below depends on.
  void open() {
    list = std::make_shared<RootTreeController>();
    list->setMainTreeItem(tree);
    navigation = showInNavigation(list);
  }
  void tapRow(std::int64_t row) {
    auto cell = list->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0));
    ASSERT_TRUE(cell);
    testkit::tap(*cell);
    settle();
  }
  // Popping without animation brings the list back to the top before the next row is tapped.
  void back() {
    navigation->popToRootViewControllerAnimated(false);
    settle();
  }

  std::shared_ptr<TreeItem> tree;
  std::shared_ptr<RootTreeController> list;
};

TEST_F(RootTreeListTest, AnEntryWithChildrenOpensItsSubTreeAndAnyOtherItsCoursePage) {
  examYear(thisExamYear());
  open();
  ASSERT_EQ(list->tableView()->numberOfRowsInSection(0), 2);
  EXPECT_FALSE(list->refreshControl());

  tapRow(0);
  auto subTree = std::dynamic_pointer_cast<SubTreeController>(navigation->topViewController());
  ASSERT_TRUE(subTree);
  EXPECT_EQ(subTree->treeItem(), (*tree->children())[0]);
  EXPECT_EQ(subTree->titleString(), "第一章 集合");
  EXPECT_EQ(navigation->navigationBar()->topItem()->title(), "第一章 集合");
  back();

  // The course page whatever the exam year, and untitled.
  examYear(thisExamYear() + 1);
  // On a sub-tree page this year would send a leaf to practice; row 1 is a leaf of the list itself
  // and still opens its course page.
  tapRow(1);
  ASSERT_TRUE(launched());
  EXPECT_EQ(launched()->className, "ProgressWebViewController");
  EXPECT_EQ(launched()->params, (json{{"url", coursePage("c2")}}));
  EXPECT_FALSE(launched()->title());
}

// The list was given no subject, so the sub-tree page it opens has none to pass on. The expected
// last argument is then -1, where a page with a subject has 1.
TEST_F(RootTreeListTest, PracticeBelowTheListHasNoSubject) {
  examYear(thisExamYear() + 1);
  open();
  tapRow(0);
  auto subTree = std::dynamic_pointer_cast<SubTreeController>(navigation->topViewController());
  ASSERT_TRUE(subTree);
  auto cell = subTree->treeView()->cellForItem(TreeViewItem((*(*tree->children())[0]->children())[0]));
  ASSERT_TRUE(cell);
  testkit::tap(*cell);
  settle();
  ASSERT_TRUE(launched());
  EXPECT_EQ(launched()->params, chapterPractice("1.1 集合的含义", std::nullopt, -1));
}

TEST_F(RootTreeListTest, RowsAreRoundedBandsWithTheirDiscAsBuilt) {
  open();
  auto cell = testkit::cellAtRow<RootTreeCell>(*list->tableView(), 1);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->title()->text(), "第二章 函数");
  // The sub-tree page uses the same cell class with state 1 and a border of E6E6E6; in this list
  // it shows state 2 and DDDDDD.
  EXPECT_EQ(cell->stateView()->currentState(), 2);
  EXPECT_TRUE(cell->icon()->isHidden());
  EXPECT_EQ(ColorTool::colorToInt(cell->background()->layer().borderColor()), static_cast<std::int32_t>(0xFFDDDDDD));
  EXPECT_DOUBLE_EQ(cell->background()->layer().cornerRadius(), cell->background()->frame().height() / 2);
  // The table's row height must agree with the height the cell states for itself.
  EXPECT_DOUBLE_EQ(list->tableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)).height(),
                   cell->getCellHeight());
}

}  // namespace
}  // namespace zelvo
