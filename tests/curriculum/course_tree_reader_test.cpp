/*
 * Covers turning a textbook's JSON into a tree of TreeItem nodes. readCourseTree takes a root id,
 * reads textbooks/<id>.json from the resource folder and hands back a root at level 0, while
 * parseCourseChildren hangs the nodes of one JSON list under a given parent and goes down through
 * nested lists. The tests pin levels, parent links, last-item marks and content, and then the
 * input that must leave only a bare root. Callers can rely on a non-null root in each of those
 * cases.
 */
#include "src/curriculum/course_tree_reader.h"

#include <gtest/gtest.h>

#include "tests/support/resource_folder.h"
#include "tests/support/app_test.h"

namespace zelvo {
namespace {

using nlohmann::json;

class CourseTreeReaderTest : public testkit::AppTest {
 protected:
  testkit::ResourceFolder resources{home() / "resources"};
};

TEST_F(CourseTreeReaderTest, ReadsEntriesWithLevelsContentAndLastMarks) {
  resources.write("textbooks/book.json", R"({"tree": {"children": [
    {"id": "c1", "name": "第一章", "course_id": "77",
     "children": [{"id": "s1", "name": "1.1"}, {"id": "s2", "name": "1.2"}]},
    {"id": "c2", "name": "第二章"},
    {"id": "c3", "name": "第三章", "children": []}]}})");

  auto root = readCourseTree("book");
  EXPECT_EQ(root->level(), 0);
  EXPECT_EQ(root->content(), nullptr);
  EXPECT_EQ(root->parent(), nullptr);
  ASSERT_NE(root->children(), nullptr);
  ASSERT_EQ(root->children()->size(), 3u);

  const auto& first = root->children()->at(0);
  EXPECT_EQ(first->level(), 1);
  EXPECT_EQ(first->parent(), root);
  EXPECT_EQ(first->content()->qid(), "c1");
  EXPECT_EQ(first->content()->name(), "第一章");
  EXPECT_EQ(first->content()->courseId(), "77");
  EXPECT_EQ(first->content()->rootId(), std::nullopt);
  ASSERT_EQ(first->children()->size(), 2u);
  EXPECT_EQ(first->children()->at(1)->level(), 2);
  EXPECT_EQ(first->children()->at(1)->parent(), first);
  // The mark is set per list: s2 closes its own list at level 2, just as c3 closes the top one.
  EXPECT_TRUE(first->children()->at(1)->lastItemMark());
  EXPECT_FALSE(first->children()->at(0)->lastItemMark());

  EXPECT_EQ(root->children()->at(1)->content()->courseId(), std::nullopt);
  EXPECT_EQ(root->children()->at(1)->children(), nullptr);
  // A nested empty list leaves the node without a children list.
  EXPECT_EQ(root->children()->at(2)->children(), nullptr);
  EXPECT_FALSE(root->children()->at(0)->lastItemMark());
  EXPECT_FALSE(root->children()->at(1)->lastItemMark());
  EXPECT_TRUE(root->children()->at(2)->lastItemMark());
}

TEST_F(CourseTreeReaderTest, EntriesWithoutIdAndBareListsGiveNodesWithoutContent) {
  auto root = std::make_shared<TreeItem>();
  parseCourseChildren(json::parse(R"([
    {"name": "无编号", "children": [{"id": "a", "name": "甲"}]},
    [{"id": "b", "name": "乙"}, [{"id": "c"}]],
    7,
    {"id": "d", "children": "not a list"}])"),
                      root);

  // Each array element gives a node, even the number 7, so positions in the JSON and in the tree
  // agree.
  ASSERT_EQ(root->children()->size(), 4u);
  const auto& unnamed = root->children()->at(0);
  EXPECT_EQ(unnamed->content(), nullptr);
  ASSERT_EQ(unnamed->children()->size(), 1u);
  EXPECT_EQ(unnamed->children()->at(0)->content()->name(), "甲");

  // A list inside a list becomes a node without content that holds the inner entries one level
  // further down: the outer list is at level 1, b at 2 and c at 3.
  const auto& bare = root->children()->at(1);
  EXPECT_EQ(bare->content(), nullptr);
  EXPECT_EQ(bare->level(), 1);
  ASSERT_EQ(bare->children()->size(), 2u);
  EXPECT_EQ(bare->children()->at(0)->level(), 2);
  EXPECT_EQ(bare->children()->at(0)->content()->qid(), "b");
  EXPECT_EQ(bare->children()->at(1)->children()->at(0)->level(), 3);
  EXPECT_EQ(bare->children()->at(1)->children()->at(0)->content()->name(), std::nullopt);

  EXPECT_EQ(root->children()->at(2)->content(), nullptr);
  EXPECT_EQ(root->children()->at(2)->children(), nullptr);
  // A children value that is not a list is ignored, and the node keeps its own content.
  EXPECT_EQ(root->children()->at(3)->content()->qid(), "d");
  EXPECT_EQ(root->children()->at(3)->children(), nullptr);
  EXPECT_TRUE(root->children()->at(3)->lastItemMark());
}

TEST_F(CourseTreeReaderTest, UnreadableTreesGiveTheBareRoot) {
  // Each file fails at a different step: cut-off JSON, no tree, no children, children as an
  // object, an empty list, and an array at the top.
  resources.write("textbooks/broken.json", R"({"tree": {"children": [)");
  resources.write("textbooks/notree.json", R"({"children": [{"id": "a"}]})");
  resources.write("textbooks/nochildren.json", R"({"tree": {}})");
  resources.write("textbooks/wrongtype.json", R"({"tree": {"children": {"id": "a"}}})");
  resources.write("textbooks/empty.json", R"({"tree": {"children": []}})");
  resources.write("textbooks/list.json", R"([1, 2])");
  // A name that would leave the resource folder is never opened.
  std::filesystem::create_directories(home() / "outside");
  // This tree is well formed, so a child on the root would reveal that the file had been read.
  std::ofstream(home() / "outside" / "book.json") << R"({"tree": {"children": [{"id": "x"}]}})";

  for (const char* rootId : {"broken", "notree", "nochildren", "wrongtype", "empty", "list",
                             "missing", "", "../outside/book", "a/b", "a.b"}) {
    auto root = readCourseTree(rootId);
    ASSERT_NE(root, nullptr) << rootId;
    EXPECT_EQ(root->level(), 0) << rootId;
    EXPECT_EQ(root->children(), nullptr) << rootId;
    EXPECT_EQ(root->content(), nullptr) << rootId;
  }
}

}  // namespace
}  // namespace zelvo
