/*
 * Pins the junior curriculum table and the trees built from it. JuniorStage hands out one shared
 * table keyed by course id; getSubjectsByCourses picks the groups of one course, and
 * generateTreeForCourse turns them into a fresh tree of groups and sections. The tests check the
 * menu order, exact totals, ids without an entry, the shape of a tree, and that changing a tree
 * reaches neither another tree nor the table.
 */
#include "src/curriculum/junior_stage.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/curriculum/curriculum_counts.h"
#include "tests/support/app_test.h"

namespace zelvo {
namespace {

using nlohmann::json;

class JuniorStageTest : public testkit::AppTest {};

TEST_F(JuniorStageTest, HoldsTheJuniorSubjectsInMenuOrder) {
  auto& stage = JuniorStage::defaultStage();
  // The order is part of the check: 4 stands before 3, so a sorted list of ids would fail.
  std::vector<std::int64_t> menu{2, 4, 3, 7, 8, 9, 10, 17, 18};
  EXPECT_EQ(stage.getAllCourses(), menu);

  auto table = stage.getCoursesAndSubjects();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->size(), menu.size());
  EXPECT_EQ(table->at(2)["kemu_title"], "数学");
  EXPECT_EQ(table->at(2)["kemu_icon"], "shuxue");
  EXPECT_EQ(table->at(18)["kemu_icon"], "dili");
  // The same pointer comes back, so the table is shared between calls and not rebuilt.
  EXPECT_EQ(stage.getCoursesAndSubjects(), table);
}

TEST_F(JuniorStageTest, CountsAndTitlesAreExact) {
  auto counts = countCurriculum(*JuniorStage::defaultStage().getCoursesAndSubjects());
  // Totals over all nine subjects; adding or dropping a single group or section in the data
  // changes them.
  EXPECT_EQ(counts.groups, 41);
  EXPECT_EQ(counts.sections, 199);

  auto groups = JuniorStage::defaultStage().getSubjectsByCourses(2);
  ASSERT_NE(groups, nullptr);
  EXPECT_EQ(groups->size(), 6u);
  EXPECT_EQ((*groups)[5]["subject_id"], "fangchengyubudengshi");
  EXPECT_EQ((*groups)[5]["subject_title"], "方程与不等式（组）");
  EXPECT_EQ((*groups)[5]["subject_sections"][3], "不等式与不等式组");

  auto english = JuniorStage::defaultStage().getSubjectsByCourses(8);
  EXPECT_EQ((*english)[0]["subject_sections"][0], "字、词、音");
  // The key is present only on some groups, so readers have to allow for its absence.
  EXPECT_FALSE((*english)[0].contains("hideCollection"));
  EXPECT_EQ((*english)[1]["hideCollection"], 1);
  auto politics = JuniorStage::defaultStage().getSubjectsByCourses(10);
  EXPECT_EQ((*politics)[0]["subject_sections"][0], "新生活 新自我");
}

TEST_F(JuniorStageTest, SubjectsOfNoJuniorEntryHaveNoGroupsAndBareTrees) {
  auto& stage = JuniorStage::defaultStage();
  // Besides 0, 1 and -1, the ids fall in gaps of the junior range (5, 16) and just past its end
  // (19). Groups are null for them, yet the tree is a root without children and not null.
  for (std::int64_t course : {0, 1, 5, 16, 19, -1}) {
    EXPECT_EQ(stage.getSubjectsByCourses(course), nullptr) << course;
    auto root = stage.generateTreeForCourse(course);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->level(), 0);
    EXPECT_EQ(root->children(), nullptr) << course;
  }
}

TEST_F(JuniorStageTest, TreeHasGroupsAndSectionsWithLastMarks) {
  auto root = JuniorStage::defaultStage().generateTreeForCourse(10);
  ASSERT_NE(root->children(), nullptr);
  ASSERT_EQ(root->children()->size(), 4u);
  EXPECT_EQ(root->content(), nullptr);
  EXPECT_FALSE(root->expanded());

  for (std::size_t i = 0; i < root->children()->size(); ++i) {
    const auto& group = root->children()->at(i);
    // Levels skip 1: the root is 0, groups are 2 and sections 3.
    EXPECT_EQ(group->level(), 2);
    EXPECT_EQ(group->parent(), root);
    EXPECT_EQ(group->lastItemMark(), i == 3);
    // A group has an empty qid while a section has none at all, and the two are different values
    // of the optional.
    EXPECT_EQ(group->content()->qid(), "");
    ASSERT_NE(group->children(), nullptr);
    for (std::size_t j = 0; j < group->children()->size(); ++j) {
      const auto& section = group->children()->at(j);
      EXPECT_EQ(section->level(), 3);
      EXPECT_EQ(section->parent(), group);
      EXPECT_EQ(section->lastItemMark(), j + 1 == group->children()->size());
      EXPECT_EQ(section->content()->qid(), std::nullopt);
      EXPECT_EQ(section->content()->courseId(), std::nullopt);
      EXPECT_EQ(section->children(), nullptr);
    }
  }

  const auto& last = root->children()->back();
  EXPECT_EQ(last->content()->name(), "时事热点");
  EXPECT_EQ(last->content()->courseId(), "shishiredian");
  // With one section the first child is also the last, so it carries the mark.
  ASSERT_EQ(last->children()->size(), 1u);
  EXPECT_EQ(last->children()->at(0)->content()->name(), "14年时事");
  EXPECT_TRUE(last->children()->at(0)->lastItemMark());
}

TEST_F(JuniorStageTest, EveryTreeIsNewAndGrowable) {
  auto& stage = JuniorStage::defaultStage();
  auto first = stage.generateTreeForCourse(2);
  auto second = stage.generateTreeForCourse(2);
  EXPECT_NE(first, second);
  // The added node must not show up elsewhere: the second tree and the shared table both stay at 5
  // sections.
  first->children()->at(0)->children()->push_back(std::make_shared<TreeItem>());
  EXPECT_EQ(second->children()->at(0)->children()->size(), 5u);
  EXPECT_EQ(stage.getSubjectsByCourses(2)->at(0)["subject_sections"].size(), 5u);
}

}  // namespace
}  // namespace zelvo
