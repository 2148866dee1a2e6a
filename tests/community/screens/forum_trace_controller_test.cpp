/*
 * Drives the forum trace, a screen of three side-by-side pages for own questions, own answers and
 * messages, against a fake server. Tests set up the stored user, messages and replies first, then
 * open the screen, because opening starts the fetches. They then look at the requests sent, the
 * overlay's text, the list rows and the navigation stack. The last tests also cover the community
 * shell, which has the same three titles and closes on the same far pull.
 */
#include "src/community/screens/forum_trace_controller.h"

#include <gtest/gtest.h>

#include "platform/foundation/device_profile.h"
#include "src/community/screens/my_community_controller.h"
#include "src/frame/screen_classes.h"
#include "src/qa/screens/problem_answer_controller.h"
#include "tests/community/screens/forum_trace_fixture.h"

namespace zelvo {
namespace {

using nlohmann::json;
using testing::answerRecord;
using testing::kOwnProblems;
using testing::kOwnSolutions;
using testing::problemRecord;
using testing::problemRecords;
using Ids = std::vector<std::string>;

// Adds two helpers that work on either own list, so the question and answer pages share the same
// checks.
class ForumTraceControllerTest : public testing::ForumTraceTest {
 protected:
  // A list that holds no data yet gives an empty vector, and a record lacking the key gives an
  // empty string, so missing ids still show up in a comparison.
  std::vector<std::string> idsOf(CommunityListController& list, const char* key) {
    std::vector<std::string> ids;
    for (const auto& record : list.datas().value_or(std::vector<json>{})) ids.push_back(record.value(key, ""));
    return ids;
  }
  // Deletes a row the way a user does: long press, then the confirming button. An ASSERT that
  // fails here leaves only this helper, not the calling test, so the caller's later expectations
  // still run.
  void pressAndConfirm(CommunityListController& list, std::int64_t row) {
    auto cell = list.tableView()->cellForRowAtIndexPath({0, row});
    ASSERT_TRUE(cell) << row;
    // Holds 0.2 seconds longer than the threshold so the press surely counts as long.
    testing::longPress(*cell, CommunityListController::kLongPressDuration + 0.2);
    settle();
    auto alert = testing::shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "确定删除？");
    // Button 1 confirms; the fixture's destructor uses button 0 to dismiss leftover alerts.
    testing::tap(*alert->buttonViewAtIndex(1));
    settleAll();
  }
};

TEST_F(ForumTraceControllerTest, BothOwnListsAskTheirFirstPageUnderTheOverlay) {
  answerLists(json::array({problemRecord(1), problemRecord(2)}), json::array({answerRecord(3)}));
  // Opening without settling keeps the overlay in its loading state long enough to be checked.
  open(false);
  EXPECT_TRUE(progressOverlay().shown);
  EXPECT_EQ(progressOverlay().title, "数据获取中");
  // Lets the replies arrive without running out the overlay's ending, so its final title and image
  // can still be read below.
  FakeHost::settle();
  for (const char* path : {kOwnProblems, kOwnSolutions}) {
    ASSERT_EQ(requestsTo(path).size(), 1u) << path;
    auto params = paramsOf(requestsTo(path)[0]);
    EXPECT_EQ(params["limit"], "10") << path;
    EXPECT_EQ(params["offset"], "0") << path;
  }
  EXPECT_EQ(idsOf(*trace->myAskListController(), "problem_id"), (Ids{"p1", "p2"}));
  EXPECT_EQ(idsOf(*trace->myAnswerListController(), "solution_id"), Ids{"s3"});
  EXPECT_EQ(progressOverlay().title, "更新成功");
  EXPECT_EQ(progressOverlay().imageName, "finished");
  EXPECT_TRUE(trace->myAskListController()->isFirstTimeLoading());
  EXPECT_EQ(trace->myAskListController()->itemStyle(), CommunityListController::kOwnStyle);
  // A row of the question list is the question itself, whereas an answer's row has to fetch the
  // problem it belongs to.
  EXPECT_FALSE(trace->myAskListController()->shouldFetchOriginalQuestion());
  EXPECT_TRUE(trace->myAnswerListController()->shouldFetchOriginalQuestion());
}

// Sends the same reply to both lists and checks the overlay and the row counts. An empty page
// counts as finished, a reply that can't be used as a data problem, and a 500 response as a
// network problem.
TEST_F(ForumTraceControllerTest, TheRepliesEndTheOverlayWithTheirTexts) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    const char* title;
    const char* image;
    std::size_t rows;
  };
  const json one = json::array({problemRecord(1)});
  // The bodies with records or empty arrays carry both "problems" and "solutions", so one body can
  // serve either list.
  const std::vector<Case> cases = {
      {"a page", 200, json{{"status", 200}, {"problems", one}, {"solutions", one}}.dump(), "更新成功", "finished", 1},
      {"an empty page", 200, json{{"status", 200}, {"problems", json::array()}, {"solutions", json::array()}}.dump(),
       "没有更多", "finished", 0},
      {"a refusal", 200, json{{"status", 500}, {"problems", one}, {"solutions", one}}.dump(), "数据出现问题", "failure", 0},
      {"no object", 200, "[1, 2]", "数据出现问题", "failure", 0},
      {"no list", 200, json{{"status", 200}}.dump(), "数据出现问题", "failure", 0},
      {"unreadable", 200, "<html>", "数据出现问题", "failure", 0},
      {"another success status", 201, json{{"status", 200}}.dump(), "数据出现问题", "failure", 0},
      {"a server error", 500, json{{"status", 500}}.dump(), "网络不给力", "failure", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* path : {kOwnProblems, kOwnSolutions}) server.on("GET", path).status(c.status).body(c.body);
    openUntilReplies();
    EXPECT_EQ(progressOverlay().title, c.title);
    EXPECT_EQ(progressOverlay().imageName, c.image);
    // A list with records has one more row for loading more, so 1 record gives 2 rows; an empty
    // list has no such row and gives 0.
    EXPECT_EQ(trace->myAskListController()->tableView()->numberOfRowsInSection(0), c.rows ? c.rows + 1 : 0);
    EXPECT_EQ(trace->myAnswerListController()->tableView()->numberOfRowsInSection(0), c.rows ? c.rows + 1 : 0);
    // Runs out the overlay's ending so that this case's text can't be taken for the next one's.
    loop().advance(2);
  }
}

TEST_F(ForumTraceControllerTest, TheUserIdIsOneEscapedSegmentAndWithoutOneNothingIsAsked) {
  struct Case {
    std::optional<std::string> id;
    const char* problems;
  };
  // Unescaped, a slash would split the id into two path segments, a question mark would start the
  // query and a hash the fragment. A null path marks the ids, missing or empty, for which no
  // request may go out.
  const std::vector<Case> cases = {
      {"a/b", "/api/v1/wenda/users/a%2Fb/problems"},
      {"x?y", "/api/v1/wenda/users/x%3Fy/problems"},
      {"h#t", "/api/v1/wenda/users/h%23t/problems"},
      {std::nullopt, nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id.value_or("(none)"));
    setUser(c.id);
    // Drops the requests of the previous case, so the path count below belongs to this id alone.
    server.clearRequests();
    openUntilReplies();
    std::vector<std::string> paths;
    for (const auto& request : server.requests()) {
      if (request.path.starts_with("/api/v1/wenda/")) paths.push_back(request.path);
    }
    if (c.problems) {
      EXPECT_TRUE(std::find(paths.begin(), paths.end(), c.problems) != paths.end());
      // One request for the problems and one for the solutions.
      EXPECT_EQ(paths.size(), 2u);
    } else {
      EXPECT_TRUE(paths.empty());
      // Without a usable id the overlay still has to end, and it does so with the data problem
      // text.
      EXPECT_EQ(progressOverlay().title, "数据出现问题");
      EXPECT_EQ(trace->myAskListController()->tableView()->numberOfRowsInSection(0), 0);
    }
    loop().advance(2);
  }
}

TEST_F(ForumTraceControllerTest, AFullPageOfProblemsIsFollowedFromOffset10) {
  // Ten records fill the page limit of 10, so a further page may exist.
  answerLists(json(problemRecords(0, 10)), json::array());
  open();
  auto& table = *trace->myAskListController()->tableView();
  // The offset at which the bottom of the content, inset included, meets the bottom of the table.
  const double end = table.contentSize().height - table.bounds().height() + table.contentInset().bottom;
  table.setContentOffset({0, end - 100}, false);
  // Setting the offset moves the table without a finger, so the start of the drag is reported to
  // the delegate by hand. It begins 100 points before the end and then goes 10 points past it.
  table.delegate()->scrollViewWillBeginDragging(table);
  table.setContentOffset({0, end + 10}, false);
  settleAll();
  ASSERT_EQ(requestsTo(kOwnProblems).size(), 2u);
  // The next offset equals the 10 records already held; a repeated 0 would fetch the first page
  // again.
  EXPECT_EQ(paramsOf(requestsTo(kOwnProblems)[1])["offset"], "10");
}

// Starts with three questions: p1, one whose id needs escaping, and one without an id. A row goes
// only if the HTTP status and the result both report success, so the two failing replies for p1
// leave all three.
TEST_F(ForumTraceControllerTest, AProblemGoesOnlyWhenTheServerAnswersSuccess) {
  json escaped = problemRecord(2);
  escaped["problem_id"] = "p/2";
  json idless = problemRecord(3);
  idless.erase("problem_id");
  answerLists(json::array({problemRecord(1), escaped, idless}), json::array({answerRecord(4)}));
  open();
  auto& asks = *trace->myAskListController();

  server.on("DELETE", "/api/v1/wenda/problems/p1").json({{"status", 200}, {"result", "fail"}});
  pressAndConfirm(asks, 0);
  ASSERT_EQ(requestsTo("/api/v1/wenda/problems/p1").size(), 1u);
  // The deletion is named twice, by the HTTP method and by the _method parameter.
  EXPECT_EQ(paramsOf(requestsTo("/api/v1/wenda/problems/p1")[0])["_method"], "DELETE");
  EXPECT_EQ(asks.datas()->size(), 3u) << "another result keeps the row";
  EXPECT_FALSE(toastOnScreen());

  // The body claims success here, but the 500 status decides.
  server.on("DELETE", "/api/v1/wenda/problems/p1").status(500).json({{"status", 200}, {"result", "success"}});
  pressAndConfirm(asks, 0);
  EXPECT_EQ(asks.datas()->size(), 3u) << "a failure keeps the row";

  server.on("DELETE", "/api/v1/wenda/problems/p%2F2").json({{"status", 200}, {"result", "success"}});
  // Row 1 is the record "p/2". Once it is gone, the record without an id moves up to row 1, which
  // the next press relies on.
  pressAndConfirm(asks, 1);
  EXPECT_EQ(requestsTo("/api/v1/wenda/problems/p%2F2").size(), 1u);
  EXPECT_EQ(asks.datas()->size(), 2u);

  server.clearRequests();
  pressAndConfirm(asks, 1);
  EXPECT_TRUE(server.requests().empty()) << "a record without an id sends nothing";
  EXPECT_EQ(asks.datas()->size(), 2u);

  server.on("DELETE", "/api/v1/wenda/solutions/s4").json({{"status", 200}, {"result", "success"}});
  // The answer list has to be paged onto the screen before its row can be pressed.
  showPage(1);
  pressAndConfirm(*trace->myAnswerListController(), 0);
  EXPECT_EQ(requestsTo("/api/v1/wenda/solutions/s4").size(), 1u);
  // Removing the last record takes the load-more row away too, leaving 0 rows rather than 1.
  EXPECT_EQ(trace->myAnswerListController()->tableView()->numberOfRowsInSection(0), 0);
}

TEST_F(ForumTraceControllerTest, AnAnswerRowOpensItsProblemByTheAnswersRecord) {
  answerLists(json::array(), json::array({answerRecord(4)}));
  open();
  showPage(1);
  testing::tap(*trace->myAnswerListController()->tableView()->cellForRowAtIndexPath({0, 0}));
  settleAll();
  auto problem = std::dynamic_pointer_cast<ProblemAnswerController>(navigation->topViewController());
  ASSERT_TRUE(problem);
  // The answer's whole record is handed on, not just its problem_id.
  EXPECT_EQ(problem->params(), answerRecord(4));
}

// The clear-all button needs two things at once: page 2 on screen and a last reported count above
// 0. The test changes one at a time, and the messages are stored before opening so that the list
// finds them.
TEST_F(ForumTraceControllerTest, TheClearAllButtonFollowsThePageAndTheReports) {
  storeQAMessage("m1");
  storeQAMessage("m2");
  open();
  EXPECT_FALSE(trace->notifyCountZero());
  EXPECT_FALSE(clearButtonUp()) << "page 0 shows no clear-all";
  showPage(2);
  ASSERT_TRUE(clearButtonUp());
  EXPECT_EQ(trace->titlePageControl()->recordedPosition(), 2);
  showPage(1);
  EXPECT_FALSE(clearButtonUp());
  showPage(2);
  ASSERT_TRUE(clearButtonUp());

  trace->navigationItem().rightBarButtonItem()->performAction();
  settleAll();
  EXPECT_TRUE(trace->notifyCountZero());
  EXPECT_FALSE(clearButtonUp());
  EXPECT_TRUE(trace->myNotificationController()->messages().empty());
  // Leaving and coming back must not restore the button, because the zero count is remembered
  // across pages.
  showPage(0);
  showPage(2);
  EXPECT_FALSE(clearButtonUp()) << "the last report said 0";

  // The list is empty by now, so the button comes back on the strength of the reported count
  // alone.
  trace->receiveData({{"qa_notification_list_count", 3}}, "QANotificationController");
  EXPECT_TRUE(clearButtonUp());
  showPage(0);
  // The count is still recorded while page 0 shows, which is why returning to page 2 puts the
  // button up.
  trace->receiveData({{"qa_notification_list_count", 3}}, "QANotificationController");
  EXPECT_FALSE(clearButtonUp()) << "a report off page 2 puts nothing up";
  showPage(2);
  EXPECT_TRUE(clearButtonUp());
  trace->receiveData({{"unread", true}}, "QANotificationController");
  EXPECT_TRUE(clearButtonUp()) << "a report without a count changes nothing";
}

TEST_F(ForumTraceControllerTest, TappingMyMessagesScrollsToTheThirdPage) {
  open();
  testing::tap(*trace->titlePageControl()->titleViews()[2]);
  settle();
  // Page n starts n widths from the left, so the third page lies at 2 widths.
  EXPECT_EQ(trace->scrollView()->contentOffset().x, 2 * trace->scrollView()->frame().width());
  EXPECT_EQ(trace->currentPage(), 2);
  EXPECT_EQ(trace->titlePageControl()->recordedPosition(), 2);
}

// The line is strict: an offset of -60 keeps the screen and -61 closes it. On the model iPhone3,1
// even -61 leaves it open.
TEST_F(ForumTraceControllerTest, PullingTheFirstPagePast60PointsClosesExceptOnAnOldModel) {
  auto& profile = platform::DeviceProfile::current();
  const std::string model = profile.model();
  for (const char* name : {"iPhone3,1", "iPhone9,1"}) {
    SCOPED_TRACE(name);
    profile.setModel(name);
    open();
    trace->scrollView()->setContentOffset({-60, 0}, false);
    settle();
    EXPECT_EQ(navigation->topViewController(), trace);
    trace->scrollView()->setContentOffset({-61, 0}, false);
    settle();
    EXPECT_EQ(navigation->topViewController() == trace, std::string(name).starts_with("iPhone3"));
  }
  // The device profile is shared by the whole process, so the model is put back for later tests.
  profile.setModel(model);
}

TEST_F(ForumTraceControllerTest, AFarPullByHandClosesOnlyTheTraceOrItsShell) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<BaseThemableController>()> make;
    // Each case brings its own cast, because the loop holds the screen by its base type and the
    // two screens expose their paging view themselves.
    std::function<platform::UIScrollView&(BaseThemableController&)> pages;
  } cases[] = {
      {"the trace", [] { return std::make_shared<ForumTraceController>(); },
       [](BaseThemableController& screen) -> platform::UIScrollView& {
         return *dynamic_cast<ForumTraceController&>(screen).scrollView();
       }},
      {"its shell", [] { return std::make_shared<MyCommunityController>(); },
       [](BaseThemableController& screen) -> platform::UIScrollView& {
         return *dynamic_cast<MyCommunityController&>(screen).scrollView();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A root below the opener gives a second, unwanted close something to remove. With root,
    // opener and screen stacked, one close leaves 2 controllers and two would leave 1.
    auto root = std::make_shared<BaseThemableController>();
    navigation = showInNavigation(root);
    opener = std::make_shared<BaseThemableController>();
    root->startViewController(opener, false);
    auto screen = c.make();
    opener->startViewController(screen, false);
    settleAll();
    // Every step of the drag past the line scrolls on; only the first closes.
    testing::pan(c.pages(*screen), {20, 200}, {360, 200}, 0.6);
    settle();
    EXPECT_EQ(navigation->topViewController(), opener);
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
  }
}

TEST_F(ForumTraceControllerTest, BothTraceScreensAreMadeByName) {
  // The cast checks that the name yields the right type; an unknown name or another class would
  // give null here.
  EXPECT_TRUE(std::dynamic_pointer_cast<ForumTraceController>(ScreenClasses::make("ForumTraceController")));
  auto shell = std::dynamic_pointer_cast<MyCommunityController>(ScreenClasses::make("MyCommunityController"));
  ASSERT_TRUE(shell);
  opener = std::make_shared<BaseThemableController>();
  navigation = showInNavigation(opener);
  opener->startViewController(shell, false);
  settle();
  ASSERT_TRUE(shell->titlePageControl());
  EXPECT_EQ(shell->titlePageControl()->titles(), (Ids{"我的提问", "我的回答", "我的消息"}));
  EXPECT_EQ(shell->titlePageControl()->frame().height(), MyCommunityController::kStripHeight);
  EXPECT_EQ(shell->scrollView()->frame().minY(), MyCommunityController::kStripHeight);
  // The paging area fills what remains of a 667-point screen below the 64 points of the bar and
  // the strip.
  EXPECT_EQ(shell->scrollView()->frame().height(), 667 - 64 - MyCommunityController::kStripHeight);
  testing::tap(*shell->titlePageControl()->titleViews()[1]);
  settle();
  EXPECT_EQ(shell->scrollView()->contentOffset().x, 0) << "a tab tap does nothing";
  // The tap left the shell on its first page, so the same pull of 61 points closes it.
  shell->scrollView()->setContentOffset({-61, 0}, false);
  settle();
  EXPECT_EQ(navigation->topViewController(), opener);
}

}  // namespace
}  // namespace zelvo
