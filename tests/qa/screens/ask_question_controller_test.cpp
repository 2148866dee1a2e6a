/*
 * Drives the screen that lists the problems asked about an item and sends new ones, with a
 * scripted server answering it. A test sets a reply, then opens the screen, scrolls, pulls or
 * posts, and compares the drawn rows, the requests received and the overlay. The reply has to be
 * set before the action that asks for it. A list of n problems takes 2n + 1 rows: counting from 0,
 * problem k has its spacer at row 2k and itself at row 2k + 1, and the footer comes last at row
 * 2n.
 */
#include "src/qa/screens/ask_question_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "src/controls/common_cells.h"
#include "src/frame/screen_classes.h"
#include "src/qa/screens/ask_question_controller_common_cell.h"
#include "src/qa/screens/problem_detail_controller.h"
#include "tests/support/screens/app_screen_test.h"

namespace zelvo {
namespace {

using nlohmann::json;
using platform::CGRect;

constexpr const char* kProblems = "/api/v1/wenda/questions/q1/problems";

json askedProblem(int n, json extra = json::object()) {
  json record = {{"problem_id", "p" + std::to_string(n)}, {"username", "同学" + std::to_string(n)},
                 {"content", "问题" + std::to_string(n)}, {"timestamp", 1780000000000}, {"solutions_total", n}};
  record.update(extra);
  return record;
}

// page(20, 3) holds problems 20 to 22, and a count of 0 gives a well-formed page without problems.
json page(int from, int count) {
  json problems = json::array();
  for (int n = from; n < from + count; ++n) problems.push_back(askedProblem(n));
  return {{"status", 200}, {"problems", problems}};
}

// The ask screen of item q1 in a navigation controller, made by its class name as the exercise
// screen makes it.
class AskQuestionTest : public testing::AppScreenTest {
 protected:
  // Can be called again within a test: it puts up a new screen, but the server keeps the requests
  // it has recorded, so offsetsAsked() goes on from the earlier ones.
  void open(const json& firstPage, const json& params = {{"currentQid", "q1"}}) {
    server.on("GET", kProblems).json(firstPage);
    screen = std::dynamic_pointer_cast<AskQuestionController>(ScreenClasses::make("AskQuestionController", params));
    ASSERT_TRUE(screen);
    // The first page's reply is taken before the push's second passes, however late it comes,
    // so its result leaves the screen at the same moment every time.
    navigation = std::make_shared<platform::UINavigationController>(screen);
    showRoot(navigation);
    FakeHost::settle();
    loop().advance(1);
  }

  // Each row as drawn: "spacer", the problem's content, or "more" with the footer's text.
  std::vector<std::string> rows() {
    // Asks the controller for the cell of each row rather than reading the table's visible ones,
    // so rows off the screen are listed too. A kind of cell not known here comes out as "?" and
    // fails the comparison.
    auto& table = *screen->tableView();
    std::vector<std::string> out;
    for (std::int64_t row = 0; row < table.numberOfRowsInSection(0); ++row) {
      auto cell = screen->tableViewCellForRowAtIndexPath(table, {0, row});
      if (auto more = std::dynamic_pointer_cast<CommonMoreCell>(cell)) {
        std::string text = "more";
        if (auto label = more->moreLabel()->text(); label && !label->empty()) text += " " + *label;
        if (!more->loadingBar()->isHidden()) text += " spinning";
        out.push_back(text);
      } else if (auto asked = std::dynamic_pointer_cast<AskQuestionControllerCommonCell>(cell)) {
        out.push_back(asked->content()->text().value_or(""));
      } else if (std::dynamic_pointer_cast<CommonEmptyCell>(cell)) {
        out.push_back("spacer");
      } else {
        out.push_back("?");
      }
    }
    return out;
  }

  // A drag from above the end to 3 points past it.
  void scrollToEnd() {
    auto& table = *screen->tableView();
    // The offset that leaves gap points between the bottom of the view and the end of the content
    // with its inset. With a content of 1000, a view of 500 and no inset, 100 gives 400 and -3
    // gives 503.
    const auto offsetFor = [&](double gap) {
      return table.contentSize().height - gap - table.bounds().height() + table.contentInset().bottom;
    };
    table.setContentOffset({0, offsetFor(100)}, false);
    // Moving the offset in code is no drag, so the delegate is told of one by hand.
    table.delegate()->scrollViewWillBeginDragging(table);
    table.setContentOffset({0, offsetFor(-3)}, false);
    testing::updateUI();
    FakeHost::settle();
  }

  std::vector<std::string> offsetsAsked() const {
    std::vector<std::string> offsets;
    for (const auto& request : requestsTo(kProblems)) {
      // Posts go to the same path and are left out, or they would look like pages asked for.
      if (request.method == "GET") offsets.push_back(paramsOf(request)["offset"] + "/" + paramsOf(request)["limit"]);
    }
    return offsets;
  }

  void post(const std::string& text) {
    screen->inputBarView()->inputText()->setText(text);
    screen->inputBarView()->sendButtonClick();
    FakeHost::settle();
  }

  std::vector<testing::RecordedRequest> posts() const {
    std::vector<testing::RecordedRequest> found;
    // Takes POSTs to whatever path, so one sent to a wrong address still counts.
    for (const auto& request : server.requests()) {
      if (request.method == "POST") found.push_back(request);
    }
    return found;
  }

  std::shared_ptr<AskQuestionController> screen;
  std::shared_ptr<platform::UINavigationController> navigation;
};

TEST_F(AskQuestionTest, AnItemWithoutProblemsShowsTheIdleFooterAlone) {
  open({{"status", 200}, {"problems", json::array()}});
  EXPECT_EQ(screen->title(), "提问");
  EXPECT_EQ(offsetsAsked(), (std::vector<std::string>{"0/20"}));
  EXPECT_EQ(progressOverlay().title, "没有数据");
  EXPECT_EQ(progressOverlay().imageName, "finished");
  EXPECT_EQ(rows(), (std::vector<std::string>{"more"}));
  scrollToEnd();
  EXPECT_EQ(offsetsAsked().size(), 1u);
}

TEST_F(AskQuestionTest, FullPagesAreFollowedUntilAnEmptyOne) {
  open(page(0, 20));
  EXPECT_EQ(progressOverlay().title, "更新成功");
  const auto first = rows();
  ASSERT_EQ(first.size(), 41u);
  EXPECT_EQ(first[0], "spacer");
  EXPECT_EQ(first[1], "问题0");
  EXPECT_EQ(first[39], "问题19");
  EXPECT_EQ(first[40], "more 正在加载... spinning");

  server.on("GET", kProblems).json(page(20, 20));
  scrollToEnd();
  // The empty third page is what ends the paging: a full page of 20 leaves open whether more
  // follow.
  server.on("GET", kProblems).json(page(40, 0));
  scrollToEnd();
  EXPECT_EQ(offsetsAsked(), (std::vector<std::string>{"0/20", "20/20", "40/20"}));
  EXPECT_EQ(rows().size(), 81u);
  EXPECT_EQ(rows().back(), "more");
  scrollToEnd();
  EXPECT_EQ(offsetsAsked().size(), 3u);
}

TEST_F(AskQuestionTest, AShortFirstPageEndsThePagingButAShortLaterOneDoesNot) {
  open(page(0, 5));
  EXPECT_EQ(rows().size(), 11u);
  EXPECT_EQ(rows().back(), "more");
  scrollToEnd();
  EXPECT_EQ(offsetsAsked().size(), 1u);

  open(page(0, 20));
  server.on("GET", kProblems).json(page(20, 3));
  scrollToEnd();
  EXPECT_EQ(rows().size(), 47u);
  scrollToEnd();
  // The two opens each ask for 0/20. After the page of 3 the offset moves on by the limit to 40,
  // not to 23, the number of problems listed.
  EXPECT_EQ(offsetsAsked(), (std::vector<std::string>{"0/20", "0/20", "20/20", "40/20"}));
}

TEST_F(AskQuestionTest, AFailedNextPageIsAskedAgainAtTheNextScrollButNotByAFooterTap) {
  open(page(0, 20));
  // Gives the first page's overlay time to go, since the loop checks that a failure shows none.
  settle();
  for (int status : {500, 201}) {
    SCOPED_TRACE(status);
    server.on("GET", kProblems).status(status).json({{"status", status}});
    scrollToEnd();
    EXPECT_FALSE(progressOverlay().shown);
    EXPECT_TRUE(waitingToasts().empty());
    EXPECT_FALSE(screen->isLoadingMore());
    EXPECT_EQ(screen->start(), 20);
    EXPECT_EQ(rows().back(), "more 正在加载... spinning");
  }
  auto& table = *screen->tableView();
  screen->tableViewDidSelectRowAtIndexPath(table, {0, 40});
  FakeHost::settle();
  // One request for the first page and one for each failed scroll; the tap on row 40, the footer,
  // has added none.
  EXPECT_EQ(offsetsAsked(), (std::vector<std::string>{"0/20", "20/20", "20/20"}));

  server.on("GET", kProblems).json(page(20, 20));
  scrollToEnd();
  EXPECT_EQ(offsetsAsked().back(), "20/20");
  EXPECT_EQ(rows().size(), 81u);
}

TEST_F(AskQuestionTest, AFailedFirstPageEndsTheOverlay) {
  // The status of 500 blames the network; the other three replies arrive but hold no usable page,
  // and blame the data.
  struct Case {
    const char* what;
    int status;
    std::string body;
    const char* title;
  } cases[] = {
      {"REST failure", 201, R"({"status": 201})", "数据有点问题"},
      {"unreadable", 200, "<html>", "数据有点问题"},
      {"no object", 200, "[1, 2]", "数据有点问题"},
      {"HTTP failure", 500, "", "网络不给力"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server.on("GET", kProblems).status(c.status).body(c.body);
    screen = std::dynamic_pointer_cast<AskQuestionController>(
        ScreenClasses::make("AskQuestionController", {{"currentQid", "q1"}}));
    navigation = showInNavigation(screen);
    FakeHost::settle();
    EXPECT_EQ(progressOverlay().title, c.title);
    EXPECT_EQ(progressOverlay().imageName, "failure");
    EXPECT_EQ(rows(), (std::vector<std::string>{"more 正在加载... spinning"}));
    settle();
  }
}

TEST_F(AskQuestionTest, AFailedPullEndsTheIndicatorAndKeepsTheListWithItsOffset) {
  open(page(0, 20));
  server.on("GET", kProblems).json(page(20, 20));
  scrollToEnd();
  ASSERT_EQ(screen->start(), 40);
  // The pull asks for offset 0, but its failure must not leave the screen there: the next scroll
  // would then fetch problems 20 to 39 a second time.
  server.on("GET", kProblems).status(500);
  screen->refreshControl()->beginRefreshing();
  screen->refreshControlAction();
  loop().advance(1);
  FakeHost::settle();
  EXPECT_FALSE(screen->refreshControl()->isRefreshing());
  EXPECT_EQ(rows().size(), 81u);
  // The next page comes after the 40 listed, not again from 20.
  server.on("GET", kProblems).json(page(40, 20));
  scrollToEnd();
  EXPECT_EQ(offsetsAsked(), (std::vector<std::string>{"0/20", "20/20", "0/20", "40/20"}));
}

TEST_F(AskQuestionTest, ThePullReloadsTheFirstPage) {
  open(page(0, 5));
  // The short first page had ended the paging. A full page from the pull replaces the list and
  // opens the paging again, which the request for 20/20 shows.
  server.on("GET", kProblems).json(page(100, 20));
  screen->refreshControl()->beginRefreshing();
  screen->refreshControlAction();
  loop().advance(1);
  FakeHost::settle();
  EXPECT_FALSE(screen->refreshControl()->isRefreshing());
  EXPECT_EQ(rows()[1], "问题100");
  EXPECT_EQ(rows().size(), 41u);
  server.on("GET", kProblems).json(page(120, 0));
  scrollToEnd();
  EXPECT_EQ(offsetsAsked(), (std::vector<std::string>{"0/20", "0/20", "20/20"}));
}

// The slashes turn into %2F and the question mark into %3F, while the dots stay as they are. An
// empty id and a missing one are treated alike: neither the GET for the list nor the POST of the
// question goes out.
TEST_F(AskQuestionTest, TheIdIsOneEscapedSegmentAndWithoutOneNothingIsSent) {
  struct Case {
    json params;
    std::vector<std::string> paths;
  } cases[] = {
      {{{"currentQid", "q/../x?y"}},
       {"GET /api/v1/wenda/questions/q%2F..%2Fx%3Fy/problems", "POST /api/v1/wenda/questions/q%2F..%2Fx%3Fy/problems"}},
      {{{"currentQid", ""}}, {}},
      {json::object(), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.params.dump());
    server.clearRequests();
    open({{"problems", json::array()}}, c.params);
    screen->inputBarView()->inputText()->setText("问一下");
    screen->inputBarView()->sendButtonClick();
    FakeHost::settle();
    std::vector<std::string> paths;
    for (const auto& request : server.requests()) paths.push_back(request.method + " " + request.path);
    EXPECT_EQ(paths, c.paths);
  }
}

TEST_F(AskQuestionTest, TheQuestionArrivesWholeInTheQueryWithAnEmptyBody) {
  open({{"problems", json::array()}});
  server.on("POST", kProblems).json({{"status", 200}, {"problem", askedProblem(7)}});
  // The first text is full of characters that have a meaning in a query; unescaped, it would break
  // into several pairs or be cut at the #. The second shows that blanks count as a question,
  // unlike the empty text below.
  for (const std::string text : {"a&b=c?d#e 中文", "   "}) {
    SCOPED_TRACE(text);
    server.clearRequests();
    post(text);
    ASSERT_EQ(posts().size(), 1u);
    EXPECT_EQ(posts()[0].path, kProblems);
    EXPECT_EQ(posts()[0].queryPairs(), (testing::Pairs{{"content", text}}));
    EXPECT_EQ(posts()[0].body, "");
    settle();
  }

  server.clearRequests();
  post("");
  EXPECT_TRUE(posts().empty());
  ASSERT_TRUE(toastOnScreen());
  EXPECT_EQ(toastOnScreen()->text, "亲什么都没说啊-_-#");
}

TEST_F(AskQuestionTest, AnAcceptedQuestionGoesOnTopAndEmptiesTheBar) {
  open({{"problems", json::array()}});
  server.on("POST", kProblems).json({{"status", 200}, {"problem", askedProblem(7)}});
  settle();
  // Without the focus, the later check that the field has lost it would pass on its own.
  ASSERT_TRUE(testing::focus(*screen->inputBarView()->inputText()));
  post("怎么求导");
  EXPECT_EQ(progressOverlay().title, "提问成功");
  EXPECT_EQ(progressOverlay().imageName, "finished");
  EXPECT_EQ(screen->inputBarView()->inputText()->text(), "");
  EXPECT_FALSE(screen->inputBarView()->inputText()->isFirstResponder());
  settle();
  // The row shows the content returned by the server, not the text typed in. The scripted list is
  // still empty, so the row can only come from the reply to the post.
  EXPECT_EQ(rows(), (std::vector<std::string>{"spacer", "问题7", "more"}));

  server.on("POST", kProblems).json({{"status", 200}, {"problem", askedProblem(8)}});
  post("再问一个");
  settle();
  EXPECT_EQ(rows(), (std::vector<std::string>{"spacer", "问题8", "spacer", "问题7", "more"}));
}

TEST_F(AskQuestionTest, ARefusedQuestionKeepsTheText) {
  struct Case {
    const char* what;
    int status;
    std::string body;
    const char* title;
    // Whether the bar is emptied; only an accepted question may lose its text.
    bool cleared;
  } cases[] = {
      {"status 500", 200, R"({"status": 500, "problem": {"problem_id": "p7"}})", "提问失败", false},
      {"no status", 200, R"({"problem": {"problem_id": "p7"}})", "提问失败", false},
      {"no object", 200, "[1]", "提问失败", false},
      {"REST failure", 201, R"({"status": 201})", "提问失败", false},
      {"unreadable", 200, "<html>", "数据错误", false},
      {"HTTP failure", 502, "", "网络不给力", false},
      {"accepted without the problem", 200, R"({"status": 200})", "提问成功", true},
  };
  open(page(0, 2));
  settle();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server.on("POST", kProblems).status(c.status).body(c.body);
    post("怎么求导");
    EXPECT_EQ(progressOverlay().title, c.title);
    EXPECT_EQ(screen->inputBarView()->inputText()->text(), c.cleared ? "" : "怎么求导");
    loop().advance(3);
    // The list stays as it was in every case, even when the question is accepted, as that reply
    // brings no problem to add.
    EXPECT_EQ(rows(), (std::vector<std::string>{"spacer", "问题0", "spacer", "问题1", "more"}));
  }
}

TEST_F(AskQuestionTest, OnlyAProblemRowOpensItsProblem) {
  open(page(0, 2));
  auto& table = *screen->tableView();
  // With two problems, rows 0 and 2 are spacers and 4 is the footer; row 3, tapped below, is
  // problem 1.
  for (std::int64_t row : {0, 2, 4}) {
    screen->tableViewDidSelectRowAtIndexPath(table, {0, row});
    settle();
    EXPECT_EQ(navigation->topViewController(), screen);
  }
  EXPECT_EQ(offsetsAsked().size(), 1u);
  screen->tableViewDidSelectRowAtIndexPath(table, {0, 3});
  settle();
  auto detail = std::dynamic_pointer_cast<ProblemDetailController>(navigation->topViewController());
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->params(), askedProblem(1));
}

TEST_F(AskQuestionTest, TheBarRidesOnTheKeyboardAndADragPutsTheKeyboardAway) {
  open(page(0, 20));
  settle();
  const auto bar = [&] { return screen->inputBarView()->frame(); };
  // 667 high: 20 status bar, 44 navigation bar, 45 bar.
  EXPECT_EQ(bar(), CGRect::make(0, 558, 375, 45));
  EXPECT_EQ(screen->tableView()->frame().maxY(), 558);

  auto field = screen->inputBarView()->inputText();
  ASSERT_TRUE(testing::focus(*field));
  // The keyboard is 216 high, and this second lets the bar finish its move from 558 up to 342.
  loop().advance(1);
  EXPECT_EQ(bar(), CGRect::make(0, 558 - 216, 375, 45));

  auto& table = *screen->tableView();
  table.delegate()->scrollViewWillBeginDragging(table);
  EXPECT_FALSE(field->isFirstResponder());
  loop().advance(1);
  EXPECT_EQ(bar(), CGRect::make(0, 558, 375, 45));
}

TEST_F(AskQuestionTest, TheCellShowsAPictureOnlyForATextAddress) {
  AskQuestionControllerCommonCell cell;
  EXPECT_EQ(cell.contentWidthConstraint(), 375 - 80);
  // 42 is no text, so the picture is hidden and its height is held at 1 rather than 0. With an
  // address it becomes 100, and the cell grows by the difference of 99.
  cell.layoutContent("问题", 42);
  EXPECT_EQ(cell.imageHeightConstraint(), 1);
  EXPECT_TRUE(cell.image()->isHidden());
  const double plain = cell.getCellHeight();

  cell.layoutContent("问题", server.url("/pictures/p.png"));
  EXPECT_EQ(cell.imageHeightConstraint(), 100);
  EXPECT_FALSE(cell.image()->isHidden());
  EXPECT_EQ(cell.getCellHeight(), plain + 99);

  // A null content leaves the text empty, which makes the cell lower than it is with a question.
  cell.layoutContent(json(), json());
  EXPECT_EQ(cell.content()->text().value_or(""), "");
  EXPECT_TRUE(cell.image()->isHidden());
  EXPECT_LT(cell.getCellHeight(), plain);
}

}  // namespace
}  // namespace zelvo
