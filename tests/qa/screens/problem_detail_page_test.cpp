/*
 * Follows the web page that shows a problem's original item: which page loads, what it is told,
 * and how its row grows with it. Tests speak for the page through the scripted host, sending
 * messages and laying out content, and read the effect on the table. The page belongs to the
 * screen and loads with it, while its row appears only after the indicator row has been selected.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/core/net/host_provider.h"
#include "src/qa/screens/problem_detail_main_content_cell.h"
#include "tests/qa/screens/problem_detail_fixture.h"

namespace zelvo {
namespace {

using nlohmann::json;
using testing::ProblemDetailTest;
using testing::problemRecord;

// The type "timu" is what gives the problem its page and the indicator row. Nulls in extra stay as
// nulls and stand for a subject or item the server left out.
json itemProblem(json extra = json::object()) {
  json record = problemRecord({{"problem_type", "timu"}, {"kemu", "gaozhongshuxue"}, {"question_id", "q42"}});
  record.update(extra);
  return record;
}

class ProblemDetailPageTest : public ProblemDetailTest {
 protected:
  // The page's reply to one of its messages, read as JSON.
  json ask(const std::string& function) {
    auto sent = pageHost().sendMessage(json{{"function", function}, {"params", json::array()}}.dump());
    // Gives JSON null when the message was not delivered or its first reply is not text. Tests
    // that only want to send a message ignore the result.
    if (!sent || sent->replies.empty() || !sent->replies[0].is_string()) return nullptr;
    return json::parse(sent->replies[0].get<std::string>());
  }
  std::string loadedPage() {
    const auto& loads = pageHost().loads();
    if (loads.empty()) return "";
    const auto& url = loads.back().request.url;
    // Keeps what follows the last slash. Without a slash the search gives npos, and npos + 1 wraps
    // to 0, so the whole address is returned.
    return url.substr(url.find_last_of('/') + 1);
  }
  double rowHeight(std::int64_t row) { return screen->tableView()->rectForRowAtIndexPath({0, row}).height(); }
};

TEST_F(ProblemDetailPageTest, ThePageOfTheThemeLoadsAtOnceAndOnlyOnce) {
  struct Case {
    std::int64_t mode;
    const char* page;
  } cases[] = {{ThemeModeDay, "test_light.html"}, {ThemeModeNight, "test_night.html"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    // Set before the screen opens, because the page is chosen by the theme in force at that time.
    Theme::defaultThemeManager().changeThemeWithMode(c.mode);
    open(itemProblem());
    EXPECT_FALSE(screen->originProblemExpanded());
    // The row is still closed, yet the page has loaded once. Each screen brings its own host, so
    // the count starts anew for every case.
    ASSERT_EQ(pageHost().loads().size(), 1u);
    EXPECT_EQ(loadedPage(), c.page);
  }

  // Opening, closing and opening again shows the same page without loading it anew.
  select(1);
  EXPECT_EQ(rows(), (std::vector<std::string>{"problem", "indicator 收回原题", "page", "empty 哎,还没有人评论呢", "spacer"}));
  select(1);
  EXPECT_EQ(rows(), (std::vector<std::string>{"problem", "indicator 查看原题", "empty 哎,还没有人评论呢", "spacer"}));
  select(1);
  loop().advance(0.5);
  EXPECT_EQ(pageHost().loads().size(), 1u);
  // The table must show the very cell the screen keeps; a new cell would mean a new web view and
  // another load.
  EXPECT_EQ(screen->tableView()->cellForRowAtIndexPath({0, 2}), screen->mainContentCell());
}

// A null subject or item is left out of the reply altogether: the second case has neither "kemu"
// nor "qid", while the other keys stay.
TEST_F(ProblemDetailPageTest, ThePageIsToldItsOneItemAndTheHost) {
  struct Case {
    const char* name;
    json problem;
    json config;
    json next;
  } cases[] = {
      {"an item problem", itemProblem(),
       {{"kemu", "gaozhongshuxue"}, {"type", 4}, {"host", HostProvider::globalHost()}},
       {{"type", 4}, {"qid", "q42"}, {"eid", ""}, {"isLast", true}}},
      {"no subject or item", itemProblem({{"kemu", nullptr}, {"question_id", nullptr}}),
       {{"type", 4}, {"host", HostProvider::globalHost()}},
       {{"type", 4}, {"eid", ""}, {"isLast", true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open(c.problem);
    EXPECT_EQ(ask("getPageConfig"), c.config);
    EXPECT_EQ(ask("getNextQuestionId"), c.next);
  }
  // Both were the screen's: the common commands saw neither.
  EXPECT_TRUE(common.empty());
}

TEST_F(ProblemDetailPageTest, TheRowGrowsWithThePageOnceAndTheLoadEndsNoOverlay) {
  open(itemProblem());
  select(1);
  loop().advance(0.5);
  // Row 2 is the page's row. It starts at a fixed height, before any content has been measured.
  const double initial = ProblemDetailMainContentCell::kInitialHeight;
  EXPECT_EQ(rowHeight(2), initial);

  // A report in flight keeps its overlay through the page's end of loading.
  screen->showHUDProgressingBarWithTitle("正在举报");
  // A page lower than its view lays out at the view's height.
  pageHost().layOutContent({375, initial});
  // Sent for its effect; the reply is not read. The height must stay the same here and grow only
  // with the taller content that follows.
  ask("onPageLoadComplete");
  EXPECT_EQ(rowHeight(2), initial);
  pageHost().layOutContent({375, 800});
  ask("onPageLoadComplete");
  EXPECT_EQ(rowHeight(2), 800);
  EXPECT_EQ(screen->mainContentCell()->webView()->frame().height(), 800);
  EXPECT_EQ(progressOverlay().title, "正在举报");
  EXPECT_EQ(progressOverlay().imageName, "");
  // The page's end of loading is passed on to the common commands.
  ASSERT_FALSE(common.empty());
  EXPECT_EQ(common.back().value("function", ""), "onPageLoadComplete");
  // The rows below have to move as well: row 3 starts at the heights of rows 0 and 1 plus 800. A
  // web view that grew without its row would cover them.
  EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath({0, 3}).minY(), rowHeight(0) + rowHeight(1) + 800);
}

TEST_F(ProblemDetailPageTest, TheScreenGoingAwayEndsTheObservation) {
  open(itemProblem());
  // After the screen has gone, taller content must no longer resize the web view. If the
  // observation went on, its height would become 900.
  screen->viewDidDisappear(false);
  pageHost().layOutContent({375, 900});
  EXPECT_EQ(screen->mainContentCell()->webView()->frame().height(), ProblemDetailMainContentCell::kInitialHeight);
}

}  // namespace
}  // namespace zelvo
