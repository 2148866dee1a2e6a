/*
 * Drives the study tab by storing a subject, mode and textbook, opening the tab and tapping what
 * it shows, then reads back rows, icons, launch dictionaries and stored defaults. The stored
 * values are the input, so a test writes them before open(); after a tap it reads the result. Mode
 * 0 follows the chapters of a textbook, mode 1 is comprehensive practice and mode 2 the knowledge
 * tree, and the same tap leads to different screens in each. Practice is checked through
 * launched(), course pages through pushed().
 */
#include <gtest/gtest.h>

#include "src/core/net/host_provider.h"
#include "src/curriculum/zelvo_kemu.h"
#include "src/web/progress_web_view_controller.h"
#include "tests/practice/screens/study_fixture.h"

namespace zelvo {
namespace {

using nlohmann::json;
using testing::tap;

// The theme picture an image view shows, by its name ("" for none).
std::string imageName(const std::shared_ptr<platform::UIImageView>& view) {
  // A null view and a view without an image both give "", so a check against "" cannot tell the
  // two apart.
  auto image = view ? view->image() : nullptr;
  if (!image) return "";
  // An image without a file path has only its own name to go by.
  if (!image->filePath()) return image->name();
  const std::string stem = image->filePath()->stem().string();
  return stem.substr(0, stem.find('@'));
}

class StudyTreeTest : public testing::StudyTabTest {};

// Opens the tab afresh for each row of a table and compares the rows, the strip, the top inset and
// the mode. The two cases with an unknown textbook show that the strip depends on the subject and
// mode, not on whether a tree was found.
TEST_F(StudyTreeTest, EachModeBuildsItsTree) {
  struct Case {
    std::int32_t kemu;
    const char* key;
    const char* title;
    std::int32_t mode;
    const char* textbook;  // nullptr: none stored
    std::vector<std::string> rows;
    bool strip;
  };
  const Case cases[] = {
      // One chapter under the strip.
      {1, "gaozhongshuxue", "数学", 0, "人教A版",
       {"[banner]", "第一章 集合与函数概念", "第二章 基本初等函数（Ⅰ）", "第三章 函数的应用"}, true},
      // Senior Chinese and English show every chapter and no strip.
      {11, "gaozhongyuwen", "语文", 0, "人教版", {"[banner]", "必修1", "必修2", "必修3"}, false},
      // The knowledge tree is the entry named after the subject; its first chapter shows.
      {1, "gaozhongshuxue", "数学", 2, nullptr, {"[banner]", "集合", "常用逻辑用语"}, false},
      // No tree of that textbook: no rows at all, or the banner row alone for Chinese.
      {1, "gaozhongshuxue", "数学", 0, "无此版", {}, true},
      {11, "gaozhongyuwen", "语文", 0, "无此版", {"[banner]"}, false},
  };
  for (const Case& c : cases) {
    // Textbooks outlive a single pass of the loop. Without this the third case, which should have
    // none stored, would still find the 人教A版 that the first stored under the same key.
    CourseProxy::getInstance().deleteAll();
    if (c.textbook) storeTextbook(c.key, c.textbook);
    storeChoice(c.kemu, c.key, c.title, c.mode);
    open();
    EXPECT_EQ(rowNames(), c.rows) << c.key << " mode " << c.mode;
    // The negation turns "hidden" into "shown", so it can be compared with strip directly.
    EXPECT_EQ(!tab->titlePageControl()->isHidden(), c.strip) << c.key << " mode " << c.mode;
    // The strip adds 44 points to the inset: 20 + 88 = 108 with it, 20 + 44 = 64 without.
    EXPECT_EQ(tab->treeView()->tableView()->contentInset().top, c.strip ? 20 + 88 : 20 + 44) << c.key;
    EXPECT_EQ(tab->currentExerMode(), c.mode);
  }
}

// Follows the strip's cursor through a tap, a repeated tap, a reconfiguration in the same mode and
// a change of textbook.
TEST_F(StudyTreeTest, TheStripNamesTheChaptersAndKeepsItsCursorWhileTheTextbookHasIt) {
  storeTextbook("gaozhongshuxue", "人教A版");
  storeChoice(1, "gaozhongshuxue", "数学", 0);
  open();
  auto& strip = *tab->titlePageControl();
  EXPECT_EQ(strip.titles(), (std::vector<std::string>{"必修1", "必修2", "必修3", "必修4", "必修5", "选修2-1", "选修2-2"}));
  EXPECT_EQ(tab->navigationTitleView()->subtitle(), " | 必修1");
  // Index 1 is 必修2, the second title of the list above.
  tap(*strip.titleViews()[1]);
  settle();
  // Row 0 is the banner, so the first chapter row is at index 1.
  EXPECT_EQ(rowNames().at(1), "第一章 空间几何体");
  EXPECT_EQ(tab->navigationTitleView()->subtitle(), " | 必修2");
  // The chapter shown is tapped again: nothing changes.
  auto rootBefore = tab->rootTreeItem();
  tap(*strip.titleViews()[1]);
  settle();
  // Compares the root item itself, not its contents: a newly allocated tree with the same rows
  // would fail here.
  EXPECT_EQ(tab->rootTreeItem(), rootBefore);

  // Mode and textbook are both unchanged, so the cursor must stay at 1 and not jump back to the
  // first chapter.
  tab->reconfigForExerMode(0);
  EXPECT_EQ(strip.cursorPosition(), 1);
  EXPECT_EQ(rowNames().at(1), "第一章 空间几何体");
  // A textbook of one chapter goes back to the first.
  storeTextbook("gaozhongshuxue", "苏教版");
  // The new name comes first and the old one second; the new one has already been stored by the
  // line before.
  UserDataProxy::defaultProxy().announceChange(UserDataKeyTextbook, "苏教版", "人教A版");
  // The announcement raises the flag and the next appearance clears it, so the strip and the rows
  // are read only after viewWillAppear.
  EXPECT_TRUE(tab->materialDidChanged());
  tab->viewWillAppear(false);
  EXPECT_FALSE(tab->materialDidChanged());
  // The cursor stood at 1, which a strip with a single title no longer has.
  EXPECT_EQ(strip.cursorPosition(), 0);
  EXPECT_EQ(strip.titles(), std::vector<std::string>{"必修1"});
  EXPECT_EQ(rowNames().at(1), "第1章 集合");
}

// Checks the extra leaf that mode 1 puts at the end of a group, and that this leaf alone closes
// the group's line.
TEST_F(StudyTreeTest, ComprehensivePracticeEndsEveryGroupWithSectionsInAWholeGroupLeaf) {
  storeChoice(1, "gaozhongshuxue", "数学", 1);
  open();
  const auto& groups = *tab->rootTreeItem()->children();
  // With no groups the loop below would check nothing and still pass.
  ASSERT_FALSE(groups.empty());
  EXPECT_EQ(rowNames().front(), "[banner]");
  for (const auto& group : groups) {
    // A group without sections gets no extra leaf, and back() on an empty list would be undefined.
    if (!group->children() || group->children()->empty()) continue;
    const auto& last = group->children()->back();
    EXPECT_EQ(last->content()->name(), "大题精选");
    // The leaf keeps its group's name as the course name. The launch test below expects that name,
    // not 大题精选, as the topic when the leaf is tapped.
    EXPECT_EQ(last->content()->courseName(), group->content()->name());
    EXPECT_TRUE(last->lastItemMark());
    // Together with the check on the last child, a count of one proves that no earlier sibling
    // carries the mark.
    EXPECT_EQ(std::count_if(group->children()->begin(), group->children()->end(),
                            [](const auto& child) { return child->lastItemMark(); }),
              1);
  }
}

// Reads the same group cell collapsed, expanded and collapsed again, with the look of a leaf in
// between.
TEST_F(StudyTreeTest, RowsShowTheirKindAndFollowExpandingAndCollapsing) {
  storeTextbook("gaozhongshuxue", "人教A版");
  storeChoice(1, "gaozhongshuxue", "数学", 0);
  open();
  // Row 0 is the banner, which must refuse selection.
  EXPECT_FALSE(tab->treeView()->delegate()->treeViewWillSelectRowForItem(*tab->treeView(), tab->treeView()->itemForRow(0)));

  auto group = rowCell("第一章 集合与函数概念");
  ASSERT_TRUE(group);
  EXPECT_EQ(imageName(group->expandIcon()), "icon_plus_border");
  EXPECT_TRUE(group->expandMark()->isHidden());
  EXPECT_FALSE(group->separator()->isHidden());
  EXPECT_TRUE(group->topSingleLine()->isHidden());
  EXPECT_TRUE(group->bottomSingleLine()->isHidden());
  EXPECT_EQ(imageName(group->exerIcon()), "icon_exer_pencil");
  EXPECT_TRUE(group->exerIconMark()->isEnabled());
  EXPECT_DOUBLE_EQ(group->separatorHeightConstraint(), 0.5);
  EXPECT_DOUBLE_EQ(group->contentWidthConstraint(), 375 - 68);

  // At rest the offset is minus the top inset of 108, so this leaves the list scrolled by 30
  // points, at -78, before the tap.
  tab->treeView()->tableView()->setContentOffset({0, -108 + 30});
  tapRow("第一章 集合与函数概念");
  // The cell is fetched again so that the checks read the one now shown, not the one held from
  // before the tap.
  group = rowCell("第一章 集合与函数概念");
  EXPECT_EQ(imageName(group->expandIcon()), "icon_minus_border");
  EXPECT_FALSE(group->bottomSingleLine()->isHidden());
  // The banner is at 0 and the group at 1, so its first section appears at 2.
  EXPECT_EQ(rowNames().at(2), "1.1 集合");
  auto leaf = rowCell("1.1 集合");
  // The empty name means no image: a leaf has nothing to expand and shows its expandMark instead.
  EXPECT_EQ(imageName(leaf->expandIcon()), "");
  EXPECT_FALSE(leaf->expandMark()->isHidden());
  EXPECT_TRUE(leaf->separator()->isHidden());
  EXPECT_FALSE(leaf->topSingleLine()->isHidden());
  EXPECT_FALSE(leaf->bottomSingleLine()->isHidden());
  EXPECT_FALSE(leaf->exerIconMark()->isEnabled());
  // The button of a leaf is disabled but must not look dimmed.
  EXPECT_DOUBLE_EQ(leaf->exerIconMark()->layer().opacity(), 1);
  EXPECT_EQ(leaf->cachedLevel(), 3);
  // The last section of a top group ends its line.
  EXPECT_TRUE(rowCell("1.3 函数的基本性质")->bottomSingleLine()->isHidden());

  tapRow("第一章 集合与函数概念");
  group = rowCell("第一章 集合与函数概念");
  EXPECT_EQ(imageName(group->expandIcon()), "icon_plus_border");
  EXPECT_TRUE(group->bottomSingleLine()->isHidden());
  // Collapsing leaves the banner and the three chapters.
  EXPECT_EQ(rowNames().size(), 4u);
}

// What a tap opens, by mode: the exercise screen's launch dictionary.
TEST_F(StudyTreeTest, LeavesAndGroupButtonsLaunchPracticeWithTheirDictionary) {
  struct Case {
    std::int32_t kemu;
    const char* key;
    const char* title;
    std::int32_t mode;
    std::vector<std::string> expand;  // rows opened first
    const char* row;
    bool groupButton;
    std::int64_t subtype;
    const char* topic;
    std::int64_t tasktype;
  };
  // In mode 0 a leaf and a group button give the same subtype 4 and task type 287. In mode 1 the
  // three kinds differ: a group button gives 1 and 287, a section 3 and 27, the closing 大题精选 leaf
  // 2 and 260.
  const Case cases[] = {
      {1, "gaozhongshuxue", "数学", 0, {"第一章 集合与函数概念"}, "1.2 函数及其表示", false, 4, "1.2 函数及其表示", 287},
      {1, "gaozhongshuxue", "数学", 0, {}, "第一章 集合与函数概念", true, 4, "第一章 集合与函数概念", 287},
      {1, "gaozhongshuxue", "数学", 1, {}, "集合与逻辑用语", true, 1, "集合与逻辑用语", 287},
      {1, "gaozhongshuxue", "数学", 1, {"集合与逻辑用语"}, "集合", false, 3, "集合", 27},
      {1, "gaozhongshuxue", "数学", 1, {"集合与逻辑用语"}, "大题精选", false, 2, "集合与逻辑用语", 260},
  };
  // Stored once, since the cases share one subject and nothing in the loop clears it.
  storeTextbook("gaozhongshuxue", "人教A版");
  for (const Case& c : cases) {
    storeChoice(c.kemu, c.key, c.title, c.mode);
    open();
    for (const auto& name : c.expand) tapRow(name);
    // A tap on a group's row only expands or collapses it, so a group is launched through its
    // button, while a leaf is launched through its row.
    if (c.groupButton) {
      auto cell = rowCell(c.row);
      ASSERT_TRUE(cell) << c.row;
      tap(*cell->exerIconMark());
      settle();
    } else {
      tapRow(c.row);
    }
    ASSERT_TRUE(pushed()) << c.row;
    // The whole dictionary is compared, so a missing or an extra key fails as well as a wrong
    // value.
    const json expected = {{"configParams",
                            {{"type", 1},
                             {"subtype", c.subtype},
                             {"kemu", c.key},
                             {"title", c.topic},
                             {"module_name", c.topic},
                             {"tasktype", c.tasktype},
                             {"host", HostProvider::globalHost()}}},
                           {"kemu_id", c.kemu},
                           {"kemu_subject_string", c.topic},
                           {"page_id", 0}};
    EXPECT_EQ(launched(), expected) << c.row << " in mode " << c.mode;
  }
}

TEST_F(StudyTreeTest, SectionsOfLanguageSubjectsPractiseAsPapers) {
  // Pairs of subject number and expected task type: 7, 8, 11 and 12 give 287, the others 27, all
  // with subtype 3.
  const std::pair<std::int32_t, std::int64_t> cases[] = {{7, 287}, {8, 287}, {11, 287}, {12, 287},
                                                         {9, 27},  {10, 27}, {1, 27},   {5, 27}};
  for (auto [kemu, tasktype] : cases) {
    // Subjects 7 to 10 are opened in stage 0 and the rest in stage 1; the stage is set before the
    // choice is stored and the tab opened.
    setStage(kemu == 7 || kemu == 8 || kemu == 9 || kemu == 10 ? 0 : 1);
    storeChoice(kemu, ZelvoKemu::getStringKemu(kemu), *ZelvoKemu::getChineseKemu(kemu), 1);
    open();
    const auto& groups = *tab->rootTreeItem()->children();
    // More than one child is asked for because the last place belongs to the 大题精选 leaf. With two
    // children or more, front() is a real section.
    auto group = std::find_if(groups.begin(), groups.end(), [](const auto& g) { return g->children() && g->children()->size() > 1; });
    ASSERT_NE(group, groups.end()) << kemu;
    // The first tap expands the group, which brings its first section on screen for the second
    // tap.
    tapRow(*(*group)->content()->name());
    tapRow(*(*group)->children()->front()->content()->name());
    EXPECT_EQ(launched()["configParams"]["tasktype"], tasktype) << kemu;
    EXPECT_EQ(launched()["configParams"]["subtype"], 3) << kemu;
  }
}

TEST_F(StudyTreeTest, KnowledgeLeavesOpenTheirCoursePageAndGroupsOpenNothing) {
  storeChoice(1, "gaozhongshuxue", "数学", 2);
  open();
  auto row = rowCell("集合");
  EXPECT_EQ(imageName(row->exerIcon()), "icon_exer_page");
  // A template image is drawn in the tint colour, with its own colours ignored.
  EXPECT_EQ(row->exerIcon()->image()->renderingMode(), platform::UIImageRenderingMode::AlwaysTemplate);
  tapRow("集合");
  auto page = std::dynamic_pointer_cast<ProgressWebViewController>(pushed());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->title(), "集合");
  // The address is built from the qid of the row's node, so the test does not depend on a fixed
  // id.
  EXPECT_EQ(page->url(), HostProvider::globalHost() + "/course/show/" + *rowNode("集合")->content()->qid() + "?mode=light");
  // A null value shows that the tap opened a page without launching an exercise.
  EXPECT_TRUE(launched().is_null());
  back();
  // Exercise buttons are off in this mode: a tap on a leaf's page icon is a tap on its row.
  row = rowCell("常用逻辑用语");
  EXPECT_FALSE(row->exerIconMark()->isEnabled());
  tap(*row->exerIconMark());
  settle();
  page = std::dynamic_pointer_cast<ProgressWebViewController>(pushed());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->title(), "常用逻辑用语");
  EXPECT_TRUE(launched().is_null());
}

// Opens the subject chooser from the title, then picks physics and checks the tab, the title and
// the stored defaults.
TEST_F(StudyTreeTest, TheSubjectChooserListsTheStageSubjectsAndAChoiceRebuilds) {
  storeChoice(1, "gaozhongshuxue", "数学", 1);
  open();
  tap(*tab->titleViewCover());
  settle();
  auto chooser = tab->studyRollDown();
  ASSERT_TRUE(chooser);
  const auto courses = *Stage::defaultStage().getAllCourses();
  ASSERT_EQ(chooser->cachedItemViews().size(), courses.size());
  // Entry i must name course i, which is what lets the tap below use a position in courses as an
  // index into the entries.
  for (std::size_t i = 0; i < courses.size(); ++i) {
    EXPECT_EQ(chooser->cachedItemViews()[i]->text(), ZelvoKemu::getChineseKemu(static_cast<std::int32_t>(courses[i])));
  }
  EXPECT_EQ(chooser->cachedHighlightedPosition(), 0);
  // The direction is 0 while the chooser is open and 1 again once a choice has closed it.
  EXPECT_EQ(tab->navigationTitleView()->currentDirection(), 0);

  // If physics were absent, the distance would equal courses.size(), and the assertion stops the
  // test before that index is used.
  const std::size_t physics = std::find(courses.begin(), courses.end(), 5) - courses.begin();
  ASSERT_LT(physics, courses.size());
  tap(*chooser->cachedItemViews()[physics]);
  settle();
  EXPECT_EQ(tab->cachedKemuInt(), 5);
  EXPECT_EQ(tab->cachedKemuTitle(), "物理");
  // A choice is stored under three keys, as number, string and title, and the three must name the
  // same subject.
  EXPECT_EQ(ZelvoUserDefaults::getValue(StudyController::kKemuIntKey, 0), 5);
  EXPECT_EQ(ZelvoUserDefaults::getValue(StudyController::kKemuStringKey, ""), "gaozhongwuli");
  EXPECT_EQ(ZelvoUserDefaults::getValue(StudyController::kKemuTitleKey, ""), "物理");
  EXPECT_EQ(tab->navigationTitleView()->title(), "物理");
  // Changing the subject keeps the mode that was stored before opening.
  EXPECT_EQ(tab->currentExerMode(), 1);
  EXPECT_EQ(tab->navigationTitleView()->currentDirection(), 1);
}

TEST_F(StudyTreeTest, TheModeChooserSwitchesAndStoresTheMode) {
  // The selector's three entries stand for modes 0 to 2, so 3 matches none of them and the tab
  // opens in mode 1.
  ZelvoUserDefaults::insertValue(3, StudyController::kModuleTypeKey);
  open();
  EXPECT_EQ(tab->currentExerMode(), 1);
  // No subject was stored in this test, so the tab falls back to senior maths.
  EXPECT_EQ(tab->cachedKemuString(), "gaozhongshuxue");
  EXPECT_EQ(imageName(tab->moduleIcon()), "icon_module_select_common");
  tap(*tab->moduleButton());
  settle();
  auto selector = tab->moduleSelectorView();
  ASSERT_TRUE(selector);
  EXPECT_EQ(selector->cacheSelectedPosition(), 1);
  ASSERT_EQ(selector->allTitleViews().size(), 3u);
  EXPECT_EQ(selector->allTitleViews()[2]->text(), "知识点讲解");
  tap(*selector->allIconViews()[2]);
  settle();
  EXPECT_EQ(tab->currentExerMode(), 2);
  EXPECT_EQ(ZelvoUserDefaults::getValue(StudyController::kModuleTypeKey, 0), 2);
  EXPECT_EQ(imageName(tab->moduleIcon()), "icon_module_select_knowledge");
  EXPECT_EQ(rowNames().at(1), "集合");
}

TEST_F(StudyTreeTest, AJuniorWorksInComprehensivePracticeWithoutTheModeButton) {
  setStage(0);
  // Mode 0 is stored on purpose: a junior still opens in mode 1, with no button to leave it.
  ZelvoUserDefaults::insertValue(0, StudyController::kModuleTypeKey);
  open();
  EXPECT_EQ(tab->currentExerMode(), 1);
  EXPECT_EQ(tab->cachedKemuString(), "chuzhongshuxue");
  EXPECT_EQ(tab->cachedKemuInt(), 2);
  EXPECT_TRUE(tab->moduleButton()->isHidden());
}

// A stage or category changed elsewhere resets the subject at the next appearance.
TEST_F(StudyTreeTest, AppearanceAfterAChangeResetsTheSubject) {
  struct Case {
    std::int32_t stage;
    std::int32_t category;
    bool reset;
    bool bannerRequest;
  };
  // Each case starts from stage 1 and category 1, so the first changes nothing. A change of either
  // resets the subject, but only a change of stage asks for the banners again.
  const Case cases[] = {
      {1, 1, false, false},
      {0, 1, true, true},
      {1, 0, true, false},
      {0, 0, true, true},
  };
  server.on("GET", testing::kBannersPath).json({{"messages", json::array()}});
  for (const Case& c : cases) {
    setStage(1);
    setCategory(1);
    storeChoice(5, "gaozhongwuli", "物理", 0);
    open();
    // Drops what opening the tab requested, so the count below covers only the return to it.
    server.clearRequests();
    // The tab is covered while the settings change, so that back() gives it a real appearance.
    navigation->pushViewController(std::make_shared<platform::UIViewController>(), false);
    settle();
    setStage(c.stage);
    setCategory(c.category);
    back();
    answered();
    const bool junior = c.stage == 0;
    EXPECT_EQ(tab->cachedKemuString(), c.reset ? (junior ? "chuzhongshuxue" : "gaozhongshuxue") : "gaozhongwuli")
        << c.stage << "/" << c.category;
    EXPECT_EQ(tab->moduleButton()->isHidden(), junior);
    // The senior cases keep the stored mode 0 even when the subject is reset; a junior is moved to
    // mode 1.
    EXPECT_EQ(tab->currentExerMode(), junior ? 1 : 0);
    EXPECT_EQ(requestsTo(testing::kBannersPath).size(), c.bannerRequest ? 1u : 0u) << c.stage << "/" << c.category;
    if (c.reset) {
      EXPECT_EQ(ZelvoUserDefaults::getValue(StudyController::kKemuTitleKey, ""), "数学");
    }
  }
}

}  // namespace
}  // namespace zelvo
