/*
 * Exercises the stage object as a front for the junior and senior tables: it passes each question
 * to the table of the stage it holds at that moment. The tests switch the stage and compare course
 * lists, subjects and trees, then hold a stage with no table. The last test goes round the front
 * and checks both tables directly against the subject codes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "src/core/model/zelvo_user_defaults.h"
#include "src/curriculum/junior_stage.h"
#include "src/curriculum/senior_stage.h"
#include "src/curriculum/stage.h"
#include "src/curriculum/zelvo_kemu.h"
#include "tests/support/app_test.h"

namespace zelvo {
namespace {

using Courses = std::vector<std::int64_t>;

class StageCurriculumTest : public testkit::AppTest {};

TEST_F(StageCurriculumTest, FirstStartAnswersFromTheSeniorTable) {
  auto& stage = Stage::defaultStage();
  EXPECT_EQ(stage.getCurrentStage(), &SeniorStage::defaultStage());
  // The vectors are compared element by element, so the order of the courses counts too.
  EXPECT_EQ(stage.getAllCourses(), (Courses{1, 6, 5, 11, 12, 13, 14, 15, 16}));
  EXPECT_EQ(stage.getCoursesAndSubjects(), SeniorStage::defaultStage().getCoursesAndSubjects());
}

TEST_F(StageCurriculumTest, ForwardsToTheTableOfTheStageHeldAtEachCall) {
  auto& stage = Stage::defaultStage();
  stage.setCurrentZelvoStage(StageJunior);
  EXPECT_EQ(stage.getCurrentStage(), &JuniorStage::defaultStage());
  EXPECT_EQ(stage.getAllCourses(), (Courses{2, 4, 3, 7, 8, 9, 10, 17, 18}));
  EXPECT_EQ(stage.getSubjectsByCourses(2)->size(), 6u);
  // Course 1 is not in the junior list, yet the answer is a root without children, not null.
  EXPECT_EQ(stage.generateTreeForCourse(1)->children(), nullptr);

  stage.setCurrentZelvoStage(StageSenior);
  // Category 0 cuts the senior list from nine courses to six by dropping 6, 5 and 16. Course 5
  // therefore gets a childless root below, while course 1 keeps its 12 children.
  ZelvoUserDefaults::setSubjectCategory(0);
  EXPECT_EQ(stage.getAllCourses(), (Courses{1, 11, 12, 13, 14, 15}));
  EXPECT_EQ(stage.getSubjectsByCourses(2), nullptr);
  EXPECT_EQ(stage.generateTreeForCourse(5)->children(), nullptr);
  EXPECT_EQ(stage.generateTreeForCourse(1)->children()->size(), 12u);
}

TEST_F(StageCurriculumTest, AStageOutsideZeroToTwoAnswersNothing) {
  auto& stage = Stage::defaultStage();
  stage.setCurrentZelvoStage(5);
  EXPECT_EQ(stage.getCurrentStage(), nullptr);
  EXPECT_EQ(stage.getCoursesAndSubjects(), nullptr);
  EXPECT_EQ(stage.getAllCourses(), std::nullopt);
  EXPECT_EQ(stage.getSubjectsByCourses(1), nullptr);
  // With no table behind it even the tree is null, unlike the childless root given for a course
  // that a table lacks.
  EXPECT_EQ(stage.generateTreeForCourse(1), nullptr);
}

TEST_F(StageCurriculumTest, EntriesNameTheirSubjectsAsTheSubjectCodesDo) {
  // The casts give both pointers one type, which the braced list needs.
  for (IStage* table : {static_cast<IStage*>(&JuniorStage::defaultStage()),
                        static_cast<IStage*>(&SeniorStage::defaultStage())}) {
    for (const auto& [course, entry] : *table->getCoursesAndSubjects()) {
      auto kemu = static_cast<std::int32_t>(course);
      EXPECT_EQ(entry["kemu_title"], ZelvoKemu::getChineseKemu(kemu).value_or("")) << course;
      EXPECT_EQ(entry["kemu_icon"], ZelvoKemu::getStringKemuWithOutTitle(kemu)) << course;
      EXPECT_FALSE(entry["kemu_subject"].empty()) << course;
    }
  }
}

}  // namespace
}  // namespace zelvo
