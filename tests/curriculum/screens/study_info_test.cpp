/*
 * Runs the study information screen inside the app's tabs and checks its rows for each stage, what
 * an answer sends, and what is stored after the reply. A test stores a record, then open() sets
 * the stage and pushes the screen on the second tab. answer() hands in a choice the way the list
 * picker would, and sent() waits for the save, so rows, defaults and database are read after it.
 * Announcements are taken before the record is read back, because reading it announces values as
 * well.
 */
#include <gtest/gtest.h>

#include "platform/ui/alert_view.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/tab_bar_controller.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/curriculum/screens/study_info_controller.h"
#include "src/frame/list_selector_controller.h"
#include "src/frame/screen_classes.h"
#include "src/frame/zelvo_app_delegate.h"
#include "src/frame/zv_sliding_menu_window.h"
#include "tests/curriculum/screens/study_setup_fixture.h"
#include "tests/support/screens/screen_stand_ins.h"

namespace zelvo {
namespace {

using nlohmann::json;
using platform::NSIndexPath;
using Titles = std::vector<std::string>;

// The place in this list is the row number that answer() and subTitle() take: 2 is the stage, 3
// the year, 4 the province and 5 the school.
const Titles kJuniorRows = {"学习计划", "制定专属你的学习计划", "学习阶段", "考试年份", "考试省份", "学校",
                            "泽沃君会按考试年份、省份等为你精准出题\n请明确设置信息"};
// The first six rows are the same as a junior's. The stream follows as row 6 and the textbooks as
// row 7, which makes nine rows against seven.
const Titles kSeniorRows = {"学习计划", "制定专属你的学习计划", "学习阶段", "考试年份", "考试省份", "学校", "文理",
                            "教材设置", "泽沃君会按考试年份、省份、教材等为你精准出题\n请明确设置信息"};

// Empty on purpose: the tests recognise it by its type.
class PlanScreen : public BaseThemableController {};
// Derives from the list picker so that the tag, position and earlier value handed to it can be
// read back.
class SchoolPicker : public ListSelectorController {};

// The personal centre's tab with the study information pushed on it, over a stored record.
class StudyInfoTest : public testkit::StudySetupTest {
 protected:
  testkit::ScreenStandIns standIns;

  StudyInfoTest() {
    standAt(2026, 3, 10, 9);
    // A returning user: neither tab shows its first-run guide or coach mark over the tabs.
    ZelvoUserDefaults::setIsFirstTimeVisit(false);
    ZelvoUserDefaults::insertBool(false, "first_visit_personal_center");
    ZelvoUserDefaults::insertBool(false, "first_time_enter_study_page");
    // The plan and school rows then open these small classes in place of the registered screens,
    // so the tests need nothing of what those screens do.
    standIns.replace("MakingPlanController", [] { return std::make_shared<PlanScreen>(); });
    standIns.replace("ProfileSchoolController", [] { return std::make_shared<SchoolPicker>(); });
    delegate = std::make_shared<ZelvoAppDelegate>();
    platform::UIApplication::sharedApplication().setDelegate(delegate);
    appWindow = std::make_shared<ZVSlidingMenuWindow>();
    appWindow->makeKeyAndVisible();
    delegate->setWindow(appWindow);
    // The tab root has to be built before it can be handed to the window on the next line.
    delegate->buildTabRoot();
    appWindow->setRootViewController(delegate->rootController());
    settle();
  }
  // The application is shared between tests, so it must not keep this test's delegate.
  ~StudyInfoTest() override {
    appWindow->setRootViewController(nullptr);
    appWindow->setHidden(true);
    platform::UIApplication::sharedApplication().setDelegate(nullptr);
  }

  // Year 0 means not set, and the year row then shows its prompt. The category is 0 for arts, 1
  // for science and 2 for undivided.
  void storeRecord(std::int64_t year, std::optional<std::string> province = std::nullopt, std::int32_t category = 0) {
    UserInfoEntity user;
    user.setUniqueId(std::string("u-1"));
    user.setTargetYear(year);
    user.setTargetRegion(std::move(province));
    user.setSubjectCategory(category);
    user.setSchool(std::string("一中"));
    ZelvoDB::defaultDatabase().insertUserInfo(user);
  }
  std::shared_ptr<platform::UINavigationController> personalTab() const {
    return std::dynamic_pointer_cast<platform::UINavigationController>(delegate->rootController()->viewControllers()[1]);
  }
  // The stage is set before the screen is made, since its rows depend on it. Taking the changes at
  // the end drops those made by setting the stage and by opening.
  std::shared_ptr<StudyInfoController> open(std::int32_t stage) {
    Stage::defaultStage().setCurrentZelvoStage(stage);
    delegate->rootController()->setSelectedIndex(1);
    screen = std::make_shared<StudyInfoController>();
    screen->setTitle("学习信息");
    screen->setHidesBottomBarWhenPushed(true);
    personalTab()->pushViewController(screen, true);
    settle();
    changes->take();
    return screen;
  }
  Titles titles() const {
    Titles shown;
    for (const auto& row : screen->datas()) shown.push_back(row.value("title", ""));
    return shown;
  }
  std::string subTitle(std::size_t row) const { return screen->datas()[row].value("subTitle", ""); }
  void answer(const std::string& tag, std::int64_t position, const std::string& selected) {
    // The data goes straight to the screen under the picker's class name, so no picker is on the
    // stack and the caller has to give the position itself.
    screen->handleData({{"tag", tag}, {"position", position}, {"selected", selected}}, "ListSelectorController");
  }
  // Waits for the saves, then lets the overlay show its result and go.
  std::vector<std::map<std::string, std::string>> sent() {
    auto requests = targetRequests();
    loop().advance(3);
    settle();
    return requests;
  }
  void tapRow(std::int64_t row) {
    testkit::tap(*screen->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
    settle();
  }

  std::shared_ptr<ZelvoAppDelegate> delegate;
  std::shared_ptr<ZVSlidingMenuWindow> appWindow;
  std::shared_ptr<StudyInfoController> screen;
};

// The stored values must survive each switch: the province stays 北京, and science is still there
// when the stream row comes back.
TEST_F(StudyInfoTest, TheRowsFollowTheStageThroughEverySwitch) {
  storeRecord(0, std::string("北京"), 1);
  struct Case {
    const char* name;
    std::int32_t stage;
    std::vector<std::string> switches;
    Titles rows;
    std::int32_t endStage;
  };
  // Stage 2 already shows the senior rows, so choosing 高中 there leaves it at 2, while 初中 turns it
  // into 0.
  const Case cases[] = {
      {"junior", 0, {}, kJuniorRows, 0},
      {"senior", 1, {}, kSeniorRows, 1},
      {"undecided counts as senior", 2, {"高中"}, kSeniorRows, 2},
      {"undecided to junior", 2, {"初中"}, kJuniorRows, 0},
      {"junior, senior, junior", 0, {"高中", "初中"}, kJuniorRows, 0},
      {"senior, junior, senior", 1, {"初中", "高中"}, kSeniorRows, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(c.stage);
    for (const auto& stage : c.switches) answer("学习阶段", 2, stage);
    EXPECT_EQ(titles(), c.rows);
    EXPECT_EQ(Stage::defaultStage().currentZelvoStage(), c.endStage);
    EXPECT_EQ(subTitle(2), c.endStage == 0 ? "初中" : "高中");
    EXPECT_EQ(subTitle(3), "点击修改年份");
    EXPECT_EQ(subTitle(4), "北京");
    // Just the senior list has nine rows. For a junior, row 6 is the closing note and not the
    // stream.
    if (c.rows.size() == 9) {
      EXPECT_EQ(subTitle(6), "理科");
    }
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), static_cast<std::int64_t>(c.rows.size()));
    // The old screen is popped so that the next case pushes its own onto a bare tab.
    personalTab()->popToRootViewControllerAnimated(false);
    settle();
  }
  // None of the switches may have sent a save, as the stored year is 0 and there is nothing to
  // pull back.
  EXPECT_TRUE(targetRequests().empty());
}

TEST_F(StudyInfoTest, TheTabTypeOfASeniorFollowsTheMonthAndAFarYearIsPulledBack) {
  struct Case {
    int month;
    std::int64_t year;
    std::int64_t tabType;
    std::optional<std::string> pulledBackTo;
  };
  // Type 1 goes with the next exam: 2026 in March, but 2027 on 10 June, when 2026 gives type 2. In
  // March 2026 a senior's years end at 2028, so 2028 is kept while 2030 is pulled back to it.
  for (const Case& c : {Case{3, 2026, 1, std::nullopt}, Case{6, 2027, 1, std::nullopt}, Case{6, 2026, 2, std::nullopt},
                        Case{3, 2028, 2, std::nullopt}, Case{3, 2030, 2, "2028"}}) {
    SCOPED_TRACE(std::to_string(c.month) + " " + std::to_string(c.year));
    standAt(2026, c.month, 10, 9);
    storeRecord(c.year);
    server.clearRequests();
    // Opened as a junior on purpose, because it is the switch to senior that sets the tab type and
    // checks the year.
    open(0);
    answer("学习阶段", 2, "高中");
    EXPECT_EQ(screen->currentTabType(), c.tabType);
    auto requests = sent();
    ASSERT_EQ(requests.size(), c.pulledBackTo ? 1u : 0u);
    if (c.pulledBackTo) {
      EXPECT_EQ(requests[0]["target_year"], *c.pulledBackTo);
      EXPECT_EQ(requests[0]["stage"], "gaozhong");
      EXPECT_EQ(subTitle(3), *c.pulledBackTo);
      EXPECT_EQ(ZelvoDB::defaultDatabase().getUserInfo()->targetYear(), 2028);
    }
    personalTab()->popToRootViewControllerAnimated(false);
    settle();
  }
}

// After the refusal the row and the record keep 2030. The school saved next must go out alone,
// without the refused year in its request or among the announcements.
TEST_F(StudyInfoTest, ARefusedPullBackLeavesTheYearForTheNextSaveToo) {
  storeRecord(2030);
  server.on("POST", testkit::kTargetPath).json({{"status", 500}});
  open(0);
  answer("学习阶段", 2, "高中");
  sent();
  EXPECT_EQ(subTitle(3), "2030");
  answer("学校", 5, "二中");
  sent();
  EXPECT_EQ(subTitle(5), "二中");
  // Reading the record back announces its values, so the announcements are looked at first.
  for (const auto& change : changes->take()) EXPECT_NE(change["user_data_changed_key"], 2);
  auto stored = ZelvoDB::defaultDatabase().getUserInfo();
  EXPECT_EQ(stored->school(), "二中");
  EXPECT_EQ(stored->targetYear(), 2030);
  EXPECT_EQ(paramsOf(requestsTo(testkit::kInfoPath).at(0)),
            (std::map<std::string, std::string>{{"_method", "POST"}, {"school", "二中"}}));
}

// Choosing a province without streams asks first when a senior has arts or science. A senior who
// is undivided already and a junior are not asked, and their request carries no subject.
TEST_F(StudyInfoTest, AnUndividedProvinceAsksASeniorWithAStream) {
  struct Case {
    const char* name;
    std::int32_t stage;
    std::int32_t category;
    bool asks;
    std::map<std::string, std::string> sent;
  };
  const Case cases[] = {
      {"arts", 1, 0, true,
       {{"_method", "PUT"}, {"stage", "gaozhong"}, {"target_region", "江苏"}, {"target_subject", "2"}}},
      {"science", 1, 1, true,
       {{"_method", "PUT"}, {"stage", "gaozhong"}, {"target_region", "江苏"}, {"target_subject", "2"}}},
      {"undivided", 1, 2, false, {{"_method", "PUT"}, {"stage", "gaozhong"}, {"target_region", "江苏"}}},
      {"junior", 0, 0, false, {{"_method", "PUT"}, {"stage", "chuzhong"}, {"chuzhong_region", "江苏"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    storeRecord(0, std::string("北京"), c.category);
    // The stream is kept in the user defaults as well as in the record, so both are set to the
    // same value for each case.
    ZelvoUserDefaults::setSubjectCategory(c.category);
    server.clearRequests();
    open(c.stage);
    answer("考试省份", 4, "江苏");
    auto alert = shownAlert();
    EXPECT_EQ(alert != nullptr, c.asks);
    if (alert) {
      EXPECT_EQ(alert->message(), "根据教育部政策,你所参加高考试卷将不区分文理科,是否继续");
      // Nothing may go out while the question is still open. Button 1 goes on with the save, and
      // button 0 cancels it.
      EXPECT_TRUE(targetRequests().empty());
      testkit::tap(*alert->buttonViewAtIndex(1));
    }
    auto requests = sent();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], c.sent);
    EXPECT_EQ(subTitle(4), "江苏");
    EXPECT_EQ(ZelvoDB::defaultDatabase().getUserInfo()->targetRegion(), "江苏");
    if (c.asks) {
      // Agreeing changes the stream together with the province, in one request, and the new value
      // must reach the row, the defaults and the record.
      EXPECT_EQ(subTitle(6), "文理不分科");
      EXPECT_EQ(ZelvoUserDefaults::getSubjectCategory(), 2);
      EXPECT_EQ(ZelvoDB::defaultDatabase().getUserInfo()->subjectCategory(), 2);
    }
    personalTab()->popToRootViewControllerAnimated(false);
    settle();
  }

  // "取消" sends nothing and leaves the row.
  storeRecord(0, std::string("北京"), 0);
  ZelvoUserDefaults::setSubjectCategory(0);
  server.clearRequests();
  open(1);
  answer("考试省份", 4, "上海");
  testkit::tap(*shownAlert()->buttonViewAtIndex(0));
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(subTitle(4), "北京");
}

// Here the province stays and the stream changes, so the alert just informs. The save goes out
// while it is still showing, and its button is tapped afterwards to clear it away.
TEST_F(StudyInfoTest, AStreamBesideShanghaiIsExplainedAndSaved) {
  storeRecord(0, std::string("上海"), 0);
  open(1);
  answer("文理", 6, "理科");
  auto alert = shownAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->message(), "根据教育部政策,你所参加高考试卷将不区分文理科");
  auto requests = sent();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]["target_subject"], "1");
  EXPECT_EQ(subTitle(6), "理科");
  EXPECT_EQ(ZelvoUserDefaults::getSubjectCategory(), 1);
  EXPECT_EQ(ZelvoDB::defaultDatabase().getUserInfo()->subjectCategory(), 1);
  testkit::tap(*alert->buttonViewAtIndex(0));
  settle();
}

TEST_F(StudyInfoTest, AFailedSaveChangesNothing) {
  storeRecord(2027, std::string("北京"), 0);
  // The body says accepted but the HTTP status is 500, and that must count as a failure.
  server.on("POST", testkit::kTargetPath).status(500).json({{"status", 200}});
  open(1);
  answer("考试年份", 3, "2028");
  answer("文理", 6, "理科");
  sent();
  EXPECT_EQ(subTitle(3), "2027");
  EXPECT_EQ(subTitle(6), "文科");
  // Taken before the record is read on the next line, as that reading makes announcements too; the
  // second take() clears those away.
  EXPECT_TRUE(changes->take().empty());
  EXPECT_EQ(ZelvoDB::defaultDatabase().getUserInfo()->targetYear(), 2027);
  changes->take();

  server.on("POST", testkit::kTargetPath).json({{"status", 200}});
  // The same answer again, now accepted, shows that the failed attempt did not leave the screen
  // stuck.
  answer("考试年份", 3, "2028");
  // Looked at before sent(), which gives the overlay time to disappear.
  EXPECT_EQ(progressOverlay().title, "正在保存");
  auto requests = sent();
  // The failed saves were requests too and were not cleared, so the newest one is taken from the
  // back.
  EXPECT_EQ(requests.back()["target_year"], "2028");
  EXPECT_EQ(subTitle(3), "2028");
  EXPECT_EQ(changes->take().at(0)["user_data_changed_key"], 2);
  EXPECT_EQ(ZelvoDB::defaultDatabase().getUserInfo()->targetYear(), 2028);
}

// A rebuild replaces the stacks of all tabs, so it has to wait until the user has left the study
// information.
TEST_F(StudyInfoTest, TheTabsAreRebuiltOnceAfterAStageChangeAndNeverUnderAPicker) {
  storeRecord(2026);
  open(1);
  // A copy of the list, so it still holds the old tabs when the delegate has built new ones.
  const auto firstTabs = delegate->rootController()->viewControllers();
  tapRow(2);
  auto picker = std::dynamic_pointer_cast<ListSelectorController>(personalTab()->topViewController());
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->tag(), "学习阶段");
  EXPECT_EQ(picker->previousSelected(), "高中");
  testkit::tap(*picker->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(2, 0)));  // 初中
  settle();
  EXPECT_EQ(personalTab()->topViewController(), screen);
  EXPECT_EQ(Stage::defaultStage().currentZelvoStage(), 0);
  EXPECT_EQ(delegate->rootController()->viewControllers(), firstTabs);

  // The test gives up its own reference, so that the expiry check at the end shows whether
  // anything else still holds the screen after the pop.
  std::weak_ptr<StudyInfoController> weak = screen;
  screen.reset();
  // Kept in a local because the pop makes the delegate replace its tabs, and the old one must live
  // through the call.
  auto tab = personalTab();
  tab->popViewControllerAnimated(true);
  settle();
  EXPECT_NE(delegate->rootController()->viewControllers(), firstTabs);
  EXPECT_EQ(delegate->currentTabType(), 0);
  EXPECT_TRUE(weak.expired());
}

TEST_F(StudyInfoTest, EachRowOpensItsScreen) {
  storeRecord(0, std::string("北京"));
  open(0);
  struct Case {
    std::int64_t row;
    std::function<bool(platform::UIViewController&)> opened;
  };
  // Makes a check for a list picker with the given number of choices. The picker's data has two
  // rows more than that, so four years mean six rows.
  auto pickerWith = [](std::size_t rows) {
    return [rows](platform::UIViewController& top) {
      auto* picker = dynamic_cast<ListSelectorController*>(&top);
      return picker && picker->datas().size() == rows + 2;
    };
  };
  const Case cases[] = {
      {0, [](platform::UIViewController& top) { return dynamic_cast<PlanScreen*>(&top) && top.title() == "学习计划"; }},
      {3, pickerWith(4)},  // the junior's four exam years
      {4, pickerWith(31)},
      {5,
       [](platform::UIViewController& top) {
         auto* school = dynamic_cast<SchoolPicker*>(&top);
         return school && school->tag() == "学校" && school->position() == 5 && school->previousSelected() == "一中";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    tapRow(c.row);
    EXPECT_TRUE(c.opened(*personalTab()->topViewController()));
    // A tab change is held back while a screen opened from a row is on top, and allowed again once
    // this one is back.
    EXPECT_FALSE(screen->shouldperformTabChange());
    personalTab()->popToViewController(screen.get(), false);
    settle();
    EXPECT_TRUE(screen->shouldperformTabChange());
  }
  // Row 1 is plain text under the plan row, so a tap on it leaves the screen where it is.
  tapRow(1);
  EXPECT_EQ(personalTab()->topViewController(), screen);
}

}  // namespace
}  // namespace zelvo
