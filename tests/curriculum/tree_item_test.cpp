/*
 * Defines what copying a course tree means: new nodes and new contents all the way down, linked
 * among themselves, with the same flags except that everything is folded. The tests build a small
 * tree with the helper below, copy it at the root or at a chapter, and compare both sides by value
 * and by pointer. They also fix the ownership rule that parents hold their children while a
 * child's link upwards holds nothing.
 */
#include "src/curriculum/tree_item.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace zelvo {
namespace {

// Makes a named node and links it both ways: the child gets its parent and a level one deeper, and
// the parent's list gains the child. The list is created with the first child, so a leaf keeps a
// null list. A null parent gives a node that stands alone.
std::shared_ptr<TreeItem> node(const std::shared_ptr<TreeItem>& parent, const std::string& name) {
  auto item = std::make_shared<TreeItem>();
  auto content = std::make_shared<CourseEntity>();
  content->setName(name);
  item->setContent(content);
  if (parent) {
    item->setParent(parent);
    item->setLevel(parent->level() + 1);
    if (!parent->children()) {
      parent->setChildren(std::make_shared<TreeItemList>());
    }
    parent->children()->push_back(item);
  }
  return item;
}

// root ─ chapter ─┬ first
//                 └ second (last)
struct SmallTree {
  // Members are initialised in the order they are declared, and each line uses the ones before it,
  // so this order must stay.
  std::shared_ptr<TreeItem> root = std::make_shared<TreeItem>();
  std::shared_ptr<TreeItem> chapter = node(root, "第一章");
  std::shared_ptr<TreeItem> first = node(chapter, "1.1");
  std::shared_ptr<TreeItem> second = node(chapter, "1.2");
  SmallTree() {
    chapter->setLastItemMark(true);
    second->setLastItemMark(true);
    // Both upper nodes are opened so that the copy tests can see the folding.
    root->setExpanded(true);
    chapter->setExpanded(true);
    second->setRootMark(true);
    chapter->content()->setQid("c1");
    chapter->content()->setModuleType(3);
  }
};

TEST(TreeItemTest, CopyIsDeepFoldedAndLinkedToItsOwnNodes) {
  SmallTree tree;
  auto copy = tree.root->copy();

  ASSERT_NE(copy->children(), nullptr);
  ASSERT_EQ(copy->children()->size(), 1u);
  auto chapter = copy->children()->at(0);
  EXPECT_NE(chapter, tree.chapter);
  EXPECT_EQ(chapter->parent(), copy);
  EXPECT_FALSE(copy->expanded());
  EXPECT_FALSE(chapter->expanded());
  EXPECT_TRUE(chapter->lastItemMark());
  EXPECT_EQ(chapter->level(), 1);
  // This compares the contents by value, the next line by pointer: equal data in a separate
  // object.
  EXPECT_EQ(*chapter->content(), *tree.chapter->content());
  EXPECT_NE(chapter->content(), tree.chapter->content());

  ASSERT_EQ(chapter->children()->size(), 2u);
  auto second = chapter->children()->at(1);
  EXPECT_EQ(second->parent(), chapter);
  EXPECT_EQ(second->level(), 2);
  EXPECT_TRUE(second->lastItemMark());
  EXPECT_TRUE(second->rootMark());
  EXPECT_FALSE(chapter->children()->at(0)->lastItemMark());

  // The source keeps its own flags and nodes.
  EXPECT_TRUE(tree.root->expanded());
  EXPECT_TRUE(tree.chapter->expanded());
  EXPECT_EQ(tree.first->parent(), tree.chapter);
}

TEST(TreeItemTest, CopyIsIndependentOfTheSource) {
  SmallTree tree;
  auto copy = tree.root->copy();
  auto chapter = copy->children()->at(0);

  chapter->content()->setName("改过的标题");
  chapter->children()->push_back(std::make_shared<TreeItem>());
  chapter->setExpanded(true);

  EXPECT_EQ(tree.chapter->content()->name(), "第一章");
  EXPECT_EQ(tree.chapter->children()->size(), 2u);
  EXPECT_TRUE(tree.chapter->expanded());
}

// A copy taken in mid-tree points up to the original parent, but the parent's list still holds
// just the original. To show the copy in the tree, a caller has to add it there.
TEST(TreeItemTest, CopiedSubtreeKeepsTheSourceParentWhichDoesNotListIt) {
  SmallTree tree;
  auto copy = tree.chapter->copy();

  EXPECT_EQ(copy->parent(), tree.root);
  ASSERT_EQ(tree.root->children()->size(), 1u);
  EXPECT_EQ(tree.root->children()->at(0), tree.chapter);
}

// A null list stays null and an empty list becomes a new empty list, so code that tells the two
// apart treats the copy like its source.
TEST(TreeItemTest, CopyKeepsAbsentAndEmptyChildListsApart) {
  auto bare = std::make_shared<TreeItem>();
  EXPECT_EQ(bare->copy()->children(), nullptr);
  EXPECT_EQ(bare->copy()->content(), nullptr);

  auto empty = std::make_shared<TreeItem>();
  empty->setChildren(std::make_shared<TreeItemList>());
  auto copy = empty->copy();
  ASSERT_NE(copy->children(), nullptr);
  EXPECT_TRUE(copy->children()->empty());
  EXPECT_NE(copy->children(), empty->children());
}

TEST(TreeItemTest, ParentLinkDoesNotKeepTheParentAlive) {
  auto root = std::make_shared<TreeItem>();
  auto child = node(root, "孤儿");
  // This drops the last owning pointer to the root. If the child owned its parent, the two would
  // keep each other alive.
  root.reset();
  EXPECT_EQ(child->parent(), nullptr);
}

TEST(CourseEntityTest, CopyCarriesEveryFieldAndStandsAlone) {
  CourseEntity entity;
  entity.setModuleType(7);
  entity.setRootId("rjb-gzsx");
  entity.setQid("q");
  entity.setName("人教A版");
  entity.setCourse("gaozhongshuxue");
  entity.setCourseName("数学");

  auto copy = entity.copy();
  EXPECT_EQ(*copy, entity);
  // The course id was not set above, and the copy keeps it absent instead of giving it a default.
  EXPECT_EQ(copy->courseId(), std::nullopt);
  copy->setName("人教B版");
  EXPECT_EQ(entity.name(), "人教A版");
}

}  // namespace
}  // namespace zelvo
