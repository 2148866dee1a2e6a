/*
 * Checks the bundled textbook list, and the chapter tree behind each of its entries, against rules
 * that the curriculum code depends on. All three tests walk the list that the fixture reads from
 * the jiaocai resource: one opens a tree per root id, the others group the entries by kemu and by
 * Chinese name. Because the tests read the data itself, editing the list or a tree can fail them
 * with no code changed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "src/curriculum/course_tree_reader.h"
#include "src/curriculum/resource_json.h"
#include "src/curriculum/zelvo_kemu.h"
#include "tests/support/app_test.h"

namespace zelvo {
namespace {

class ShippedTextbooksTest : public testkit::AppTest {
 protected:
  nlohmann::json results() {
    // EXPECT is used because an ASSERT cannot return from a function with a result. A missing list
    // becomes an empty array, so the loops do nothing and the size checks after them fail.
    auto list = readJsonResource("jiaocai");
    EXPECT_TRUE(list && list->contains("results"));
    return list ? list->value("results", nlohmann::json::array()) : nlohmann::json::array();
  }
};

// Counts the node itself and everything below it; a node with a null child list counts as 1.
int countNodes(const TreeItem& node) {
  int count = 1;
  if (node.children()) {
    for (const auto& child : *node.children()) {
      count += countNodes(*child);
    }
  }
  return count;
}

TEST_F(ShippedTextbooksTest, EveryEditionHasAPlainRootIdAndAChapterTree) {
  std::set<std::string> seen;
  const std::regex plainId("[A-Za-z0-9_-]+");
  for (const auto& entry : results()) {
    auto rootId = entry.at("root_id").get<std::string>();
    EXPECT_TRUE(std::regex_match(rootId, plainId)) << rootId;
    EXPECT_TRUE(seen.insert(rootId).second) << "duplicate " << rootId;
    EXPECT_FALSE(entry.at("name").get<std::string>().empty());

    auto root = readCourseTree(rootId);
    ASSERT_NE(root->children(), nullptr) << rootId;
    // Chapters and their sections, not only a list of titles.
    EXPECT_GT(countNodes(*root), 1 + 2 * static_cast<int>(root->children()->size())) << rootId;
  }
  EXPECT_GE(seen.size(), 18u);
}

TEST_F(ShippedTextbooksTest, EverySubjectHasItsDefaultEdition) {
  std::map<std::string, std::set<std::string>> editions;
  for (const auto& entry : results()) {
    editions[entry.at("kemu")].insert(entry.at("name"));
  }
  const std::vector<std::string> words{"shuxue", "wuli",     "huaxue", "yuwen",  "yingyu",
                                       "lishi",  "zhengzhi", "dili",   "shengwu"};
  // Nine subjects in two stages give 18 keys. This must come before the lookups below, since
  // operator[] would add a missing key and hide the gap.
  EXPECT_EQ(editions.size(), 2 * words.size());
  for (const auto& word : words) {
    EXPECT_TRUE(editions["chuzhong" + word].contains("人教版")) << word;
  }
  // Senior mathematics has its own default edition, so the loop below leaves it out.
  EXPECT_TRUE(editions["gaozhongshuxue"].contains("人教A版"));
  for (const auto& word : words) {
    if (word != "shuxue") {
      EXPECT_TRUE(editions["gaozhong" + word].contains("人教版")) << word;
    }
  }
}

// The textbook screens list a Chinese name's editions of both stages and rely on the one entry
// named after the subject itself, under the senior key, coming after all the others.
TEST_F(ShippedTextbooksTest, EachSubjectNameEndsWithItsOwnSeniorEntry) {
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> byName;
  for (const auto& entry : results()) {
    auto kemu = entry.at("kemu").get<std::string>();
    auto number = ZelvoKemu::getIntKemu(kemu);
    ASSERT_GT(number, 0) << kemu;
    // Appending keeps the order of the list, which the back() checks below depend on.
    byName[*ZelvoKemu::getChineseKemu(number)].emplace_back(kemu, entry.at("name"));
  }
  // Both stages of a subject share one Chinese name, so the 18 keys fold into 9.
  EXPECT_EQ(byName.size(), 9u);
  for (const auto& [chineseName, editions] : byName) {
    int selfNamed = 0;
    for (const auto& edition : editions) {
      selfNamed += edition.second == chineseName;
    }
    EXPECT_EQ(selfNamed, 1) << chineseName;
    EXPECT_EQ(editions.back().second, chineseName);
    EXPECT_TRUE(editions.back().first.starts_with("gaozhong")) << chineseName;
    EXPECT_TRUE(std::any_of(editions.begin(), editions.end(), [](const auto& e) {
      return e.first.starts_with("chuzhong");
    })) << chineseName;
  }
}

}  // namespace
}  // namespace zelvo
