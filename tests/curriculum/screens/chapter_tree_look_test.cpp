#include <gtest/gtest.h>

#include "src/curriculum/screens/chapter_tree_cells.h"
#include "src/curriculum/screens/root_tree_controller.h"
#include "src/curriculum/screens/sub_tree_controller.h"
#include "tests/curriculum/screens/chapter_tree_fixture.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using platform::CGPoint;
using platform::CGRect;
using platform::TreeViewItem;

class ChapterTreeLookTest : public testkit::ChapterTreeTest {
 protected:
  // 必修1 of the senior maths textbook 人教A版: four chapters of sections.
  ChapterTreeLookTest() : textbook(shippedTree("gaozhongshuxue", "人教A版")) {}

  std::shared_ptr<TreeItem> textbook;
};

TEST_F(ChapterTreeLookTest, TheSubTreePageHangsRoundedRowsWithRingsOnADottedLine) {
  ASSERT_TRUE(textbook && textbook->children() && !textbook->children()->empty());
  auto book = textbook->children()->front();
  auto page = std::make_shared<SubTreeController>();
  page->setTreeItem(book);
  page->setTitleString(book->content()->name());
  navigation = showInNavigation(page);
  auto& tree = *page->treeView();
  const double closedHeight = tree.tableView()->contentSize().height;
  auto first = book->children()->front();
  testkit::tap(*tree.cellForItem(TreeViewItem(first)));
  settle();
  // The line follows the opened rows.
  const double openHeight = tree.tableView()->contentSize().height;
  EXPECT_GT(openHeight, closedHeight);
  EXPECT_EQ(tree.lineLayer()->frame(), CGRect::make(32.5, 32, 5, openHeight));
  EXPECT_EQ(tree.lineLayer()->drawHeight(), openHeight - 64);

  auto shot = screenshot();
  ASSERT_TRUE(shot.text("必修1"));
  auto chapter = shot.text("第一章 集合与函数概念");
  auto section = shot.text("1.1 集合");
  auto nextChapter = shot.text("第二章 基本初等函数（Ⅰ）");
  ASSERT_TRUE(chapter);
  ASSERT_TRUE(section);
  ASSERT_TRUE(nextChapter);
  // Sections hang below their chapter, a little further in, before the next chapter.
  EXPECT_GT(section->frame.minY(), chapter->frame.maxY());
  EXPECT_GT(nextChapter->frame.minY(), section->frame.maxY());
  EXPECT_GT(section->frame.minX(), chapter->frame.minX());
  // A white band behind the chapter, its ring in blue on the line at x 35.
  auto chapterCell = tree.cellForItem(TreeViewItem(first));
  const CGRect band = testkit::frameOnScreen(*std::dynamic_pointer_cast<RootTreeCell>(chapterCell)->background());
  EXPECT_TRUE(band.contains({chapter->frame.midX(), chapter->frame.midY()}));
  auto white = shot.pixelAt({band.maxX() - 40, band.midY()});
  EXPECT_EQ(white.r, 0xFF);
  auto ring = shot.pixelAt({35 + 3.5, band.midY()});
  EXPECT_EQ(ring.r, 0x00);
  EXPECT_EQ(ring.b, 0xFE);
  // Grey dots of the line between a section's row and the next, on the page's grey.
  auto sectionCell = tree.cellForItem(TreeViewItem(first->children()->front()));
  const CGRect row = testkit::frameOnScreen(*sectionCell);
  const double tableTop = testkit::frameOnScreen(*tree.tableView()).minY();
  double dotY = tableTop + 32;
  while (dotY < row.minY()) dotY += 10;
  auto dot = shot.pixelAt({35, dotY});
  EXPECT_EQ(dot.r, 0xE6);
  auto page_ = shot.pixelAt({35, dotY + 5});
  EXPECT_EQ(page_.r, 0xF5);
}

TEST_F(ChapterTreeLookTest, TheRootListShowsOneRoundedRowPerEntry) {
  ASSERT_TRUE(textbook && textbook->children());
  auto list = std::make_shared<RootTreeController>();
  list->setMainTreeItem(textbook);
  list->setTitleString(std::string("人教A版"));
  navigation = showInNavigation(list);
  auto shot = screenshot();
  double lastTop = 64;
  for (const char* name : {"必修1", "必修2", "必修3"}) {
    SCOPED_TRACE(name);
    auto entry = shot.text(name);
    ASSERT_TRUE(entry);
    EXPECT_GT(entry->frame.minY(), lastTop);
    EXPECT_LT(entry->frame.minX(), 187.5);
    lastTop = entry->frame.maxY();
  }
  // Rows of 56 points: the second name sits 56 below the first.
  EXPECT_NEAR(shot.text("必修2")->frame.midY() - shot.text("必修1")->frame.midY(), 56, 1);
  auto band = shot.pixelAt({300, shot.text("必修1")->frame.midY()});
  EXPECT_EQ(band.r, 0xFF);
  auto between = shot.pixelAt({300, (shot.text("必修1")->frame.midY() + shot.text("必修2")->frame.midY()) / 2});
  EXPECT_EQ(between.r, 0xF5);
}

}  // namespace
}  // namespace zelvo
