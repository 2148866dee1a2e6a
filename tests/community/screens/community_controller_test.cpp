/*
 * Drives the community screen through its three pages, hot at 0, newest at 1 and unfinished at 2,
 * and checks the queries sent, the rows listed and the overlay shown. The screen keeps a mark for
 * the hot and the newest page: the subject last loaded, or kMustReload. A page that still matches
 * the chosen subject and stage keeps its rows on landing, otherwise it is asked again. Loads the
 * screen starts wait on the test clock, so the tests advance the loop and settle before they look
 * at the queries.
 */
#include "src/community/screens/community_controller.h"

#include <gtest/gtest.h>

#include "platform/foundation/device_profile.h"
#include "platform/foundation/class_name.h"
#include "platform/ui/side_drawer_controller.h"
#include "src/community/screens/forum_trace_controller.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/curriculum/zelvo_kemu.h"
#include "src/frame/screen_classes.h"
#include "src/practice/screens/home_controller_left_menu_view_controller.h"
#include "src/qa/screens/raise_question_controller.h"
#include "tests/community/screens/community_home_fixture.h"

namespace zelvo {
namespace {

using nlohmann::json;
using Params = std::map<std::string, std::string>;
using testkit::pan;
using testkit::tap;

// Counts what the user-data hub announces on one key.
class Announcements : public UserDataDelegate {
 public:
  // Stores each change whole and in order of arrival, so a test can check the sequence of values
  // and not just how many came.
  void userDataDidChange(const json& change) override { heard.push_back(change); }
  std::vector<json> heard;
};

class CommunityControllerTest : public testkit::CommunityHomeTest {};

TEST_F(CommunityControllerTest, TheFeaturedPageLoadsASecondAfterBuildingUnderTheOverlay) {
  show();
  EXPECT_TRUE(progressOverlay().shown);
  EXPECT_EQ(progressOverlay().title, "数据获取中");
  // 0.9 and then 0.2 seconds bracket the one-second delay: no query at 0.9, exactly one at 1.1.
  loop().advance(0.9);
  FakeHost::settle();
  EXPECT_TRUE(queries().empty());
  loop().advance(0.2);
  FakeHost::settle();
  ASSERT_EQ(queries().size(), 1u);
  EXPECT_EQ(lastQuery(), (Params{{"stage", "gaozhong"}, {"limit", "10"}, {"sort_type", "1"}}));
  EXPECT_EQ(progressOverlay().title, "更新成功");
  EXPECT_EQ(progressOverlay().imageName, "finished");
  settle();
  EXPECT_EQ(listed(screen->hotListController()), 10u);
  EXPECT_EQ(screen->hotListController()->cachedLastCursorId(), "p10");
  EXPECT_EQ(screen->hotestKemuInt(), CommunityController::kAllKemu);
  // Only the page in view has loaded; the newest page keeps its reload mark and has no rows until
  // it is landed on.
  EXPECT_EQ(screen->newestKemuInt(), CommunityController::kMustReload);
  EXPECT_EQ(listed(screen->newestListController()), 0u);
}

TEST_F(CommunityControllerTest, APageLoadsOnItsFirstLandingAndKeepsItsRowsForTheSameFilter) {
  open();
  // The rows run in order on one screen: pages 1 and 2 ask on their first landing, and the later
  // visits to 1, 0 and 2 ask nothing. The pages differ in their parameters: the newest sends no
  // extra one, the unfinished sends _type 2 and the hot page sends sort_type 1.
  struct Case {
    std::int64_t page;
    std::optional<Params> asked;  // nothing: no request
  } cases[] = {
      {1, Params{{"stage", "gaozhong"}, {"limit", "10"}}},
      {2, Params{{"stage", "gaozhong"}, {"limit", "10"}, {"_type", "2"}}},
      {1, std::nullopt},
      {0, std::nullopt},
      {2, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    // Taken before each landing so that the check sees only the queries this landing caused.
    const std::size_t before = queries().size();
    land(c.page);
    EXPECT_EQ(screen->currentPageIndex(), c.page);
    EXPECT_EQ(screen->titlePageControl()->recordedPosition(), c.page);
    ASSERT_EQ(queries().size(), before + (c.asked ? 1 : 0));
    if (c.asked) {
      EXPECT_EQ(lastQuery(), *c.asked);
    }
  }
  EXPECT_EQ(listed(screen->newestListController()), 10u);
  EXPECT_EQ(listed(screen->unFinishListController()), 10u);
}

TEST_F(CommunityControllerTest, TheSubjectMenuNarrowsTheCurrentPageAndThenEachPageOnLanding) {
  open();
  EXPECT_FALSE(screen->navigationItem().title());
  EXPECT_EQ(screen->titleViewTitle()->text(), "全部");
  // The bar has no title yet, so even "全部" counts as a choice.
  choose("全部");
  // One query came from opening the screen and the second from this choice.
  EXPECT_EQ(queries().size(), 2u);
  EXPECT_EQ(screen->navigationItem().title(), "全部");

  choose("数学");
  EXPECT_EQ(lastQuery(), (Params{{"stage", "gaozhong"}, {"limit", "10"}, {"sort_type", "1"}, {"tag", "数学"}}));
  EXPECT_EQ(screen->currentKemuInt(), KemuGaozhongShuxue);
  EXPECT_EQ(screen->cachedKemuTitle(), "数学");
  EXPECT_EQ(screen->titleViewTitle()->text(), "数学");
  EXPECT_EQ(screen->hotestKemuInt(), KemuGaozhongShuxue);
  // The image beside the title has to move along when the title's text changes width.
  EXPECT_GT(screen->titleViewImage()->frame().minX(), screen->titleViewTitle()->frame().maxX());

  // Page 1 has never loaded, and its first query must already carry the subject chosen on page 0.
  land(1);
  EXPECT_EQ(lastQuery(), (Params{{"stage", "gaozhong"}, {"limit", "10"}, {"tag", "数学"}}));
  // The same subject again only closes the menu.
  const std::size_t before = queries().size();
  choose("数学");
  EXPECT_EQ(queries().size(), before);
  // Gives the closing menu a second to finish, after which it must be out of the view tree.
  loop().advance(1);
  EXPECT_FALSE(screen->studyRollDown()->superview());

  // Chosen on page 1, so page 0 still bears the mark for 数学. Landing there finds a different
  // subject and asks again, this time without a tag.
  choose("全部");
  EXPECT_EQ(lastQuery(), (Params{{"stage", "gaozhong"}, {"limit", "10"}}));
  EXPECT_EQ(screen->currentKemuInt(), CommunityController::kAllKemu);
  land(0);
  EXPECT_EQ(lastQuery(), (Params{{"stage", "gaozhong"}, {"limit", "10"}, {"sort_type", "1"}}));
}

TEST_F(CommunityControllerTest, ASubjectChosenWhileANextPageLoadsIsAskedFromTheStartOnceThatPageIsIn) {
  open();
  auto hot = screen->hotListController();
  // The next page of all subjects is held on its way.
  server.on("GET", testkit::kCommunityQuery)
      .json({{"status", 200}, {"problems", testkit::problemRecords(11, 10)}})
      .holdAfter(10);
  auto& table = *hot->tableView();
  testkit::updateUI();
  // The lowest resting offset of the table: content height less the visible height, plus the
  // bottom inset. Scrolling past it is what asks for the next page.
  const double end = table.contentSize().height - table.bounds().height() + table.contentInset().bottom;
  // Starts 100 above the end, or at 0 in a short table, then begins a drag and moves 10 past the
  // end. The drag is announced by calling the delegate, as no finger is simulated here.
  table.setContentOffset({0, std::max(0.0, end - 100)}, false);
  table.delegate()->scrollViewWillBeginDragging(table);
  table.setContentOffset({0, end + 10}, false);
  testkit::updateUI();
  // Waits only until the request has been recorded, since its reply stays held until release.
  ASSERT_TRUE(loop().runUntil([&] { return queries().size() == 2; }));
  ASSERT_EQ(lastQuery()["cursor_id"], "p10");

  // Meant for the query that follows the subject change; the held request still has its own
  // records, 11 to 20.
  answerWith(testkit::problemRecords(31, 3));
  tap(*screen->customTitleView());
  settle();
  auto menu = screen->studyRollDown();
  ASSERT_TRUE(menu);
  for (const auto& label : menu->cachedItemViews()) {
    if (label->text() != "数学") continue;
    tap(*label);
    break;
  }
  // Lets the usual refetch delay pass, so a query that ignored the load in progress would show up
  // as a third one.
  loop().advance(CommunityController::kRefetchDelay + 0.1);
  EXPECT_EQ(queries().size(), 2u) << "nothing is asked while the page is on its way";

  server.release();
  FakeHost::settle();
  settleRefetch();
  ASSERT_EQ(queries().size(), 3u);
  EXPECT_EQ(lastQuery(), (Params{{"stage", "gaozhong"}, {"limit", "10"}, {"sort_type", "1"}, {"tag", "数学"}}));
  std::vector<std::string> ids;
  for (const auto& record : hot->datas().value_or(std::vector<json>{})) ids.push_back(record.value("problem_id", ""));
  // Neither the first ten rows nor the held page's p11 to p20 may remain: the new subject replaces
  // the list instead of being appended to it.
  EXPECT_EQ(ids, (std::vector<std::string>{"p31", "p32", "p33"}));
  EXPECT_EQ(hot->cachedLastCursorId(), "p33");
  // Three rows came, yet start is 10, so it does not follow the number of rows received.
  EXPECT_EQ(hot->start(), 10);
  EXPECT_EQ(screen->hotestKemuInt(), KemuGaozhongShuxue);
}

TEST_F(CommunityControllerTest, TheMenuListsEverySubjectAndLeavesTheStoredCategoryAsItWas) {
  // Set before the listener is registered, so this change is not among those it hears.
  ZelvoUserDefaults::setSubjectCategory(1);
  auto listener = std::make_shared<Announcements>();
  UserDataProxy::defaultProxy().registerDelegate(listener, {UserDataKeySubjectCategory});
  open();
  tap(*screen->customTitleView());
  settle();
  auto menu = screen->studyRollDown();
  ASSERT_TRUE(menu);
  std::vector<std::string> items;
  for (const auto& label : menu->cachedItemViews()) items.push_back(label->text().value_or(""));
  EXPECT_EQ(items, (std::vector<std::string>{"全部", "数学", "化学", "物理", "语文", "英语", "历史", "政治", "地理", "生物"}));
  EXPECT_EQ(menu->cachedHighlightedPosition(), 0);
  EXPECT_EQ(ZelvoUserDefaults::getSubjectCategory(), 1);
  // Opening the menu sets the category to 2 for a while and then puts 1 back, and both changes are
  // announced. Anyone listening on this key must expect the pair.
  ASSERT_EQ(listener->heard.size(), 2u);
  EXPECT_EQ(listener->heard[0]["user_data_changed_new_value"], 2);
  EXPECT_EQ(listener->heard[1]["user_data_changed_new_value"], 1);
  // The hub is a shared default instance that outlives the test, so the listener has to be taken
  // off again.
  UserDataProxy::defaultProxy().unregisterDelegate(listener, {UserDataKeySubjectCategory});
}

TEST_F(CommunityControllerTest, ASubjectTheStudentsCategoryLacksGoesBackToAllWhenTheScreenShowsAgain) {
  ZelvoUserDefaults::setSubjectCategory(1);
  open();
  // The menu offers this subject even though category 1 lacks it, and the choice holds until the
  // screen is shown again.
  choose("历史");
  EXPECT_EQ(screen->currentKemuInt(), KemuGaozhongLishi);
  EXPECT_EQ(lastQuery()["tag"], "历史");
  const std::size_t before = queries().size();

  // Covering the screen with another controller and popping that one makes the screen appear
  // again, which is when the subject is checked.
  navigation->pushViewController(std::make_shared<platform::UIViewController>(), false);
  settle();
  navigation->popViewControllerAnimated(false);
  settleRefetch();
  EXPECT_EQ(screen->currentKemuInt(), CommunityController::kAllKemu);
  EXPECT_EQ(screen->cachedKemuTitle(), "全部");
  EXPECT_EQ(screen->navigationItem().title(), "全部");
  EXPECT_EQ(screen->titleViewTitle()->text(), "全部");
  // Going back to all subjects costs a single query, for the page in view.
  ASSERT_EQ(queries().size(), before + 1);
  EXPECT_EQ(lastQuery(), (Params{{"stage", "gaozhong"}, {"limit", "10"}, {"sort_type", "1"}}));
  EXPECT_EQ(screen->newestKemuInt(), CommunityController::kMustReload);
}

TEST_F(CommunityControllerTest, AStageChangedElsewhereReloadsTheCurrentPageOnShowingAndTheOthersOnLanding) {
  open();
  land(1);
  navigation->pushViewController(std::make_shared<platform::UIViewController>(), false);
  settle();
  // Changed while another controller covers the screen, so it is noticed only when the screen
  // reappears.
  Stage::defaultStage().setCurrentZelvoStage(StageJunior);
  const std::size_t before = queries().size();
  navigation->popViewControllerAnimated(false);
  settleRefetch();
  ASSERT_EQ(queries().size(), before + 1);
  EXPECT_EQ(lastQuery(), (Params{{"stage", "chuzhong"}, {"limit", "10"}}));
  EXPECT_EQ(screen->currentStage(), StageJunior);
  // The hot page did load, but for the old stage, so its mark is reset and the landing below asks
  // again with "chuzhong".
  EXPECT_EQ(screen->hotestKemuInt(), CommunityController::kMustReload);
  land(0);
  EXPECT_EQ(lastQuery(), (Params{{"stage", "chuzhong"}, {"limit", "10"}, {"sort_type", "1"}}));
}

TEST_F(CommunityControllerTest, ANextPageAsksAfterTheLastProblemAndAPullFromTheTop) {
  open();
  auto hot = screen->hotListController();
  // Installed before the scroll, because scrolling to the end sends the query straight away.
  answerWith(testkit::problemRecords(11, 10));
  scrollToEnd(hot);
  ASSERT_EQ(queries().size(), 2u);
  EXPECT_EQ(lastQuery(), (Params{{"stage", "gaozhong"}, {"limit", "10"}, {"sort_type", "1"}, {"cursor_id", "p10"}}));
  EXPECT_EQ(listed(hot), 20u);
  EXPECT_EQ(hot->cachedLastCursorId(), "p20");

  // An empty page keeps the cursor.
  answerWith({});
  scrollToEnd(hot);
  // This query follows the empty reply's scroll and still starts from p20. If an empty page
  // cleared the cursor, the next scroll would fetch the first page again.
  EXPECT_EQ(lastQuery()["cursor_id"], "p20");
  EXPECT_EQ(hot->cachedLastCursorId(), "p20");
  EXPECT_EQ(listed(hot), 20u);

  answerWith(testkit::problemRecords(1, 10));
  // Back to the top first, as the downward drag of 200 points is a refresh only from there.
  hot->tableView()->setContentOffset({0, 0});
  pan(*hot->tableView(), {100, 100}, {100, 300});
  loop().advance(BaseRefreshableTableViewController::kRefreshDelay);
  settleRefetch();
  // A refresh sends no cursor, and its ten rows replace the twenty listed before.
  EXPECT_EQ(lastQuery(), (Params{{"stage", "gaozhong"}, {"limit", "10"}, {"sort_type", "1"}}));
  EXPECT_EQ(listed(hot), 10u);
  EXPECT_EQ(hot->cachedLastCursorId(), "p10");
}

TEST_F(CommunityControllerTest, AnEmptyReplySaysSoAndStillRecordsTheSubject) {
  open();
  answerWith({});
  tap(*screen->customTitleView());
  settle();
  // Index 0 is 全部, so index 1 is 数学, as the tag checked below confirms.
  tap(*screen->studyRollDown()->cachedItemViews().at(1));
  loop().advance(CommunityController::kRefetchDelay + 0.1);
  FakeHost::settle();
  EXPECT_EQ(lastQuery()["tag"], "数学");
  EXPECT_EQ(progressOverlay().title, "没有更多");
  EXPECT_EQ(progressOverlay().imageName, "finished");
  // An empty reply counts as a success: the mark moves to the new subject, while the failed
  // replies in the next test leave it untouched.
  EXPECT_EQ(screen->hotestKemuInt(), KemuGaozhongShuxue);
  EXPECT_EQ(listed(screen->hotListController()), 0u);
}

TEST_F(CommunityControllerTest, AFailedQueryKeepsTheSubjectMarkAndSaysWhy) {
  struct Case {
    const char* what;
    int status;
    std::string body;
    const char* text;
  } cases[] = {
      {"a refused status", 200, R"({"status": 500, "problems": []})", "数据出现问题"},
      {"no status", 200, R"({"problems": []})", "数据出现问题"},
      {"no problems", 200, R"({"status": 200})", "数据出现问题"},
      {"another success", 201, R"({"status": 200, "problems": []})", "数据出现问题"},
      {"an unreadable body", 200, "不是JSON", "数据出现问题"},
      {"a server error", 500, R"({"status": 500})", "网络不给力"},
  };
  // HTTP 500 is the one case reported as a network problem. The other five, including HTTP 201
  // with a good body and HTTP 200 with an unreadable one, are reported as a data problem.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server.on("GET", testkit::kCommunityQuery).status(c.status).contentType("application/json").body(c.body);
    // The reply has to be installed before this call, because the first load then starts by itself
    // once the delay is over.
    show();
    loop().advance(CommunityController::kRefetchDelay + 0.1);
    FakeHost::settle();
    EXPECT_EQ(progressOverlay().title, c.text);
    EXPECT_EQ(progressOverlay().imageName, "failure");
    settle();
    EXPECT_EQ(listed(screen->hotListController()), 0u);
    // The mark still asks for a reload, so a failure is not taken for a loaded page.
    EXPECT_EQ(screen->hotestKemuInt(), CommunityController::kMustReload);
  }
}

TEST_F(CommunityControllerTest, TheListsOwnRoutinesAskWithoutASubjectAndOnlyTheLatestSpeaks) {
  open();
  server.on("GET", testkit::kCommunityQuery).json({{"status", 500}});
  // Asked by the lists themselves, before any landing gave them the screen's routine, while the
  // overlay is up.
  screen->showHUDProgressingBar();
  // This routine asks at once, with no clock advance, while the newest list's routine further down
  // waits a second.
  screen->unFinishListController()->fetchingData();
  FakeHost::settle();
  EXPECT_EQ(lastQuery(), (Params{{"stage", "gaozhong"}, {"limit", "10"}, {"_type", "2"}}));
  // The reply was refused, yet the title is still the one shown by showHUDProgressingBar: this
  // routine reports neither success nor failure.
  EXPECT_EQ(progressOverlay().title, "数据获取中") << "the unsolved routine leaves the overlay alone";
  EXPECT_EQ(listed(screen->unFinishListController()), 0u);

  const std::size_t before = queries().size();
  screen->newestListController()->fetchingData();
  loop().advance(0.9);
  FakeHost::settle();
  EXPECT_EQ(queries().size(), before);
  loop().advance(0.2);
  FakeHost::settle();
  ASSERT_EQ(queries().size(), before + 1);
  EXPECT_EQ(lastQuery(), (Params{{"stage", "gaozhong"}, {"limit", "10"}}));
  // The same refused reply does reach the overlay when it comes through the newest list's routine.
  EXPECT_EQ(progressOverlay().title, "数据出现问题");
  EXPECT_EQ(screen->newestKemuInt(), CommunityController::kMustReload);
}

TEST_F(CommunityControllerTest, PullingTheFirstPageFarRightClosesTheScreenExceptOnTheOldModel) {
  struct Case {
    const char* model;
    bool closes;
  } cases[] = {{"iPhone7,2", true}, {"iPhone3,1", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    // Set before the screen is built, so the screen meets this row's model from the start.
    platform::DeviceProfile::current().setModel(c.model);
    screen = std::make_shared<CommunityController>();
    navigation = showInNavigation(std::make_shared<platform::UIViewController>());
    // Two controllers lie under the screen, so the stack shows how many were popped: 3 becomes 2
    // if the screen alone goes, and would become 1 if a second pop followed.
    navigation->pushViewController(std::make_shared<platform::UIViewController>(), false);
    navigation->pushViewController(screen, false);
    settleRefetch();
    // An offset of -60 lies on the line and does not close the screen; -61 is the first that does.
    screen->scrollView()->setContentOffset({-60, 0});
    EXPECT_EQ(navigation->viewControllers().size(), 3u);
    // A pull goes on scrolling after the first step past the line; only the screen itself goes.
    screen->scrollView()->setContentOffset({-61, 0});
    screen->scrollView()->setContentOffset({-80, 0});
    settle();
    EXPECT_EQ(navigation->viewControllers().size(), c.closes ? 2u : 3u);
  }
}

TEST_F(CommunityControllerTest, TheButtonsOpenTheForumTraceAndTheRaiseFormWithTheSubject) {
  open();
  screen->leftBarButtonClick();
  settle();
  EXPECT_TRUE(std::dynamic_pointer_cast<ForumTraceController>(navigation->topViewController()));
  // Returns to the community screen so that the next button press starts from it.
  navigation->popToViewController(screen.get(), false);
  settle();

  // Presses the right button and returns the tag of the form that opened. The form is taken before
  // popping, since afterwards the top controller is the community screen again; "no form" tells a
  // wrong controller apart from a form without a tag.
  auto raisedTag = [&]() -> std::optional<std::string> {
    screen->rightBarButtonClick();
    settle();
    auto form = std::dynamic_pointer_cast<RaiseQuestionController>(navigation->topViewController());
    navigation->popToViewController(screen.get(), false);
    settle();
    return form ? form->tag() : std::optional<std::string>("no form");
  };
  // With no subject chosen the form gets 其他 rather than the menu's 全部.
  EXPECT_EQ(raisedTag(), "其他");
  choose("物理");
  EXPECT_EQ(raisedTag(), "物理");
}

TEST_F(CommunityControllerTest, TheHomeMenusCommunityEntryOpensIt) {
  auto menu = std::make_shared<HomeControllerLeftMenuViewController>();
  auto drawer = std::make_shared<platform::SideDrawerController>();
  drawer->setLeftViewController(menu);
  drawer->setCentreViewController(std::make_shared<platform::UIViewController>());
  // The drawer sits inside the navigation controller, so the community screen is expected on top
  // of the navigation stack, not inside the drawer.
  navigation = showInNavigation(drawer);
  drawer->open(false);
  settle();
  // Index 0 is the community entry. The drawer was opened first, so the check below that it is
  // closed shows that the click closed it.
  menu->onBottomColumnClick({{"index", 0}});
  settleRefetch();
  screen = std::dynamic_pointer_cast<CommunityController>(navigation->topViewController());
  ASSERT_TRUE(screen);
  EXPECT_FALSE(drawer->isOpen());
  EXPECT_EQ(listed(screen->hotListController()), 10u);
}

}  // namespace
}  // namespace zelvo
