/*
 * Checks which subjects, groups and sections the senior stage gives for each subject category. The
 * category lives in ZelvoUserDefaults and is read again at each query, so a test switches it there
 * and asks the same stage object once more. The same data is seen in three forms: the list of
 * subject numbers, the table of groups with their sections, and a tree with groups below the root
 * and sections below the groups.
 */
#include "src/curriculum/senior_stage.h"

#include <gtest/gtest.h>

#include <vector>

#include "src/core/model/zelvo_user_defaults.h"
#include "tests/curriculum/curriculum_counts.h"
#include "tests/support/app_test.h"

namespace zelvo {
namespace {

using Courses = std::vector<std::int64_t>;

class SeniorStageTest : public testkit::AppTest {
 protected:
  SeniorStage& stage() { return SeniorStage::defaultStage(); }
  // Dereferences the groups of subject 1 without a check, so it may be called only under a
  // category that has a table.
  int mathSections() {
    return countGroups(*stage().getSubjectsByCourses(1)).sections;
  }
};

TEST_F(SeniorStageTest, UndividedIsTheDefaultWithItsCounts) {
  // The comparison includes the order, with 6 before 5. The nine entries are the six of category 0
  // and the six of category 1, with the shared 1, 11 and 12 counted once.
  EXPECT_EQ(stage().getAllCourses(), (Courses{1, 6, 5, 11, 12, 13, 14, 15, 16}));
  auto counts = countCurriculum(*stage().getCoursesAndSubjects());
  EXPECT_EQ(counts.groups, 57);
  EXPECT_EQ(counts.sections, 260);
  EXPECT_EQ(mathSections(), 40);

  auto physics = stage().getSubjectsByCourses(5);
  EXPECT_EQ((*physics)[0]["subject_sections"][3], "曲线运动、万有引力");
  auto english = stage().getSubjectsByCourses(12);
  EXPECT_EQ((*english)[3]["subject_sections"][1], "阅读理解——7选5");
  EXPECT_EQ((*english)[3]["subject_sections"][5], "阅读表达(简答)试题");
}

TEST_F(SeniorStageTest, SwitchingCategoryTakesEffectAtTheNextQuery) {
  auto undividedMath = stage().getSubjectsByCourses(1);

  ZelvoUserDefaults::setSubjectCategory(0);
  EXPECT_EQ(stage().getAllCourses(), (Courses{1, 11, 12, 13, 14, 15}));
  EXPECT_EQ(stage().getCoursesAndSubjects()->size(), 6u);
  auto arts = stage().generateTreeForCourse(1);
  ASSERT_EQ(arts->children()->size(), 12u);
  int artsSections = 0;
  for (const auto& group : *arts->children()) {
    artsSections += static_cast<int>(group->children()->size());
  }
  // Category 0 has five mathematics sections fewer than the 40 counted for the undivided version
  // and for category 1.
  EXPECT_EQ(artsSections, 35);
  EXPECT_EQ(arts->children()->at(5)->content()->name(), "立体几何");
  EXPECT_EQ(arts->children()->at(5)->content()->courseId(), "litijihe");
  EXPECT_EQ(arts->children()->at(7)->content()->name(), "概率与统计");

  ZelvoUserDefaults::setSubjectCategory(1);
  EXPECT_EQ(stage().getAllCourses(), (Courses{1, 6, 5, 11, 12, 16}));
  EXPECT_EQ(mathSections(), 40);
  // Compares contents through the pointers, so the two versions need not share one table object.
  EXPECT_EQ(*stage().getSubjectsByCourses(1), *undividedMath);
  EXPECT_EQ(stage().getSubjectsByCourses(1)->at(5)["subject_title"], "立体几何与空间向量");
  EXPECT_EQ(*stage().getSubjectsByCourses(6), *stage().versionForCategory(2)->groupsOf(6));
}

TEST_F(SeniorStageTest, SubjectsOutsideTheVersionGiveBareRoots) {
  ZelvoUserDefaults::setSubjectCategory(0);
  // 0 and 2 are missing from the undivided list too, while 5, 6 and 16 drop out only under
  // category 0. The tree call still returns a root, so callers have to test its children for null,
  // not the root.
  for (std::int64_t course : {0, 2, 5, 6, 16}) {
    EXPECT_EQ(stage().getSubjectsByCourses(course), nullptr) << course;
    auto root = stage().generateTreeForCourse(course);
    EXPECT_EQ(root->level(), 0);
    EXPECT_EQ(root->children(), nullptr) << course;
  }
  ZelvoUserDefaults::setSubjectCategory(1);
  EXPECT_EQ(stage().generateTreeForCourse(13)->children(), nullptr);
  EXPECT_NE(stage().generateTreeForCourse(16)->children(), nullptr);
}

TEST_F(SeniorStageTest, CategoryOutsideZeroToTwoHasNoTable) {
  // The values next to either end of the valid range 0 to 2.
  for (std::int32_t category : {3, -1}) {
    ZelvoUserDefaults::setSubjectCategory(category);
    EXPECT_EQ(stage().getCoursesAndSubjects(), nullptr);
    EXPECT_EQ(stage().getAllCourses(), std::nullopt);
    EXPECT_EQ(stage().getSubjectsByCourses(1), nullptr);
    EXPECT_EQ(stage().generateTreeForCourse(1)->children(), nullptr);
  }
}

TEST_F(SeniorStageTest, TablesAreSharedAndMenusAreNew) {
  auto first = stage().getCoursesAndSubjects();
  // Compares pointers: both calls return the same table, so a change made through one would show
  // in the other. The menu is a copy, and the 99 added to it does not reach the next call.
  EXPECT_EQ(stage().getCoursesAndSubjects(), first);
  auto menu = stage().getAllCourses();
  menu->push_back(99);
  EXPECT_EQ(stage().getAllCourses()->size(), 9u);
}

TEST_F(SeniorStageTest, SingleSectionGroupEndsWithItsOnlySection) {
  auto politics = stage().generateTreeForCourse(14);
  // The last group of subject 14 has one section, which is first and last at once, so the end mark
  // has to be set on the group and on that section.
  const auto& current = politics->children()->back();
  EXPECT_EQ(current->content()->courseId(), "shishizhengzhi");
  EXPECT_TRUE(current->lastItemMark());
  ASSERT_EQ(current->children()->size(), 1u);
  EXPECT_TRUE(current->children()->at(0)->lastItemMark());
  EXPECT_EQ(current->children()->at(0)->content()->name(), "14年时事");
}

}  // namespace
}  // namespace zelvo
