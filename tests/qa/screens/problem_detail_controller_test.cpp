/*
 * Checks how the problem screen turns a problem record and the reply with its answers into rows,
 * and how the user's own answer steers the input bar. The opener's record decides the title, the
 * indicator and the accept buttons, while the reply supplies answers, comments and "my_solution".
 * Tests open the screen with both, advance the loop past its delays and then read rows, bar mode
 * and requests. The own-answer screen reports back through handleData, followed by viewDidAppear.
 */
#include "src/qa/screens/problem_detail_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/qa/screens/problem_detail_fixture.h"

namespace zelvo {
namespace {

using nlohmann::json;

using testing::ProblemDetailTest;

// The three helpers shorten the shared record builders. Keys in extra are laid over the defaults,
// so a case names just what matters to it.
json problem(json extra = json::object()) { return testing::problemRecord(std::move(extra)); }
json answer(const std::string& id, const std::string& usercode, json extra = json::object()) {
  return testing::answerRecord(id, usercode, std::move(extra));
}
json comment(const std::string& id, const std::string& solution) { return testing::commentRecord(id, solution); }

TEST_F(ProblemDetailTest, RowsFollowTheProblemAndItsAnswers) {
  // Both comment rows carry the same counts, 2 shown and 5 - 2 = 3 more; type 0 is the first
  // comment and 1 the last.
  const json twoOfFive =
      answer("s1", "u2", {{"comments_total", 5}, {"comments", json::array({comment("c1", "s1"), comment("c2", "s1")})}});
  // The title row follows "solutions_total" and not the answers delivered: a count of 3 with an
  // empty reply gives a title and no empty notice. The own answer lacks "at", the reply button.
  // "accept" needs the user's own problem while it is unsolved; once "status" is 1 the accepted
  // answer has its mark and the others have nothing in its place.
  struct Case {
    const char* name;
    json params;
    json reply;
    std::vector<std::string> rows;
  } cases[] = {
      {"a problem without answers", problem(), {{"solutions", json::array()}},
       {"problem", "empty 学霸们都去哪了？这道题还没有人来解惑", "spacer"}},
      {"an item problem without answers", problem({{"problem_type", "timu"}}), {{"solutions", json::array()}},
       {"problem", "indicator 查看原题", "empty 哎,还没有人评论呢", "spacer"}},
      {"answers counted but none delivered", problem({{"solutions_total", 3}}), json::object(),
       {"problem", "title 回答（3）", "spacer"}},
      {"two of five comments delivered", problem({{"solutions_total", 1}}), {{"solutions", json::array({twoOfFive})}},
       {"problem", "title 回答（1）", "answer arrow at", "comment type 0 more 3 shown 2", "comment type 1 more 3 shown 2",
        "spacer"}},
      {"the own answer", problem({{"solutions_total", 1}}), {{"solutions", json::array({answer("s1", "u1")})}},
       {"problem", "title 回答（1）", "answer", "spacer"}},
      {"the own problem, unsolved", problem({{"usercode", "u1"}, {"solutions_total", 1}}),
       {{"solutions", json::array({answer("s1", "u2")})}}, {"problem", "title 回答（1）", "answer at accept", "spacer"}},
      {"the own problem, solved", problem({{"usercode", "u1"}, {"status", 1}, {"solutions_total", 2}}),
       {{"solutions", json::array({answer("s1", "u2", {{"accepted", 1}}), answer("s2", "u2")})}},
       {"problem", "title 回答（2）", "answer at accepted", "answer at", "spacer"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open(c.params, c.reply);
    EXPECT_EQ(rows(), c.rows);
  }
}

TEST_F(ProblemDetailTest, TheLoadEndsNoOverlayAndAnOwnAnswerShowsItsButtonLater) {
  // The own answer comes twice, in the list and as "my_solution". The screen keeps track of both,
  // which mySolution and mySolutionInList show below.
  server.on("GET", "/api/v1/wenda/problems/p9/solutions")
      .json({{"solutions", json::array({answer("s1", "u1")})}, {"my_solution", answer("s1", "u1")}});
  show(problem({{"solutions_total", 1}}));
  // A report sent meanwhile shows its own overlay.
  screen->showHUDProgressingBarWithTitle("正在举报");
  // The two advances enclose the delay: after 1.4 seconds the bar still rests, after 1.6 it shows
  // the button.
  loop().advance(1.4);
  EXPECT_EQ(screen->inputBarView()->currentInputViewMode(), 1);
  loop().advance(0.2);
  EXPECT_EQ(screen->inputBarView()->currentInputViewMode(), 0);
  EXPECT_TRUE(screen->mySolution());
  EXPECT_EQ(screen->mySolutionInList()->value("solution_id", ""), "s1");
  // The load is long finished here, yet the overlay of the other action stands with its title
  // unchanged.
  EXPECT_TRUE(progressOverlay().shown);
  EXPECT_EQ(progressOverlay().title, "正在举报");
  EXPECT_EQ(progressOverlay().imageName, "");
  // Bringing the bar back to rest returns it to the button, not to the hint line, as long as there
  // is an own answer.
  screen->retrieveInputBar();
  EXPECT_EQ(screen->inputBarView()->currentInputViewMode(), 0);

  // An empty "my_solution" leaves the hint line.
  open(problem(), {{"solutions", json::array()}, {"my_solution", json::object()}});
  // Waits beyond the delay, so mode 1 means the button is not coming rather than not there yet.
  loop().advance(2);
  EXPECT_EQ(screen->inputBarView()->currentInputViewMode(), 1);
  EXPECT_FALSE(screen->mySolution());
}

// The id fills one path segment whatever it contains: slashes and question marks are escaped, the
// dots of a bare ".." as well, and the number 42 becomes text. An empty id is treated like a
// missing one, since the path would otherwise lack its segment.
TEST_F(ProblemDetailTest, TheProblemIdIsOneEscapedSegmentAndNoIdAsksNothing) {
  struct Case {
    json id;
    const char* path;  // nullptr: no request
  } cases[] = {
      {"p/../x?y", "/api/v1/wenda/problems/p%2F..%2Fx%3Fy/solutions"},
      {"..", "/api/v1/wenda/problems/%2E%2E/solutions"},
      {42, "/api/v1/wenda/problems/42/solutions"},
      {"", nullptr},
      {json(), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id.dump());
    server.clearRequests();
    json params = problem();
    // Erasing the key tests a record without an id; the other fields stay as in a normal problem.
    if (c.id.is_null()) {
      params.erase("problem_id");
    } else {
      params["problem_id"] = c.id;
    }
    show(params);
    if (c.path) {
      ASSERT_EQ(server.requestCount(), 1u);
      EXPECT_EQ(server.lastRequest().path, c.path);
    } else {
      EXPECT_EQ(server.requestCount(), 0u);
    }
  }
}

TEST_F(ProblemDetailTest, HandBacksEditOrDropTheOwnAnswerWithItsComments) {
  // The own answer sits between two others and has a comment, so dropping it must take two
  // neighbouring entries out of the middle and leave s0 and s2.
  const json mine = answer("s1", "u1", {{"content", "我的答案"}, {"comments_total", 1}, {"comments", json::array({comment("c1", "s1")})}});
  const json reply = {{"solutions", json::array({answer("s0", "u2"), mine, answer("s2", "u2")})}, {"my_solution", mine}};
  open(problem({{"solutions_total", 3}}), reply);
  loop().advance(1.5);
  ASSERT_EQ(screen->inputBarView()->currentInputViewMode(), 0);

  // Key "1" asks for an edit and "0" below for removal, as the own-answer screen hands them back.
  // The test lets the screen appear after each, before it looks at the result.
  EXPECT_TRUE(screen->handleData({{"1", true}}, "MyAnswerController"));
  screen->viewDidAppear(false);
  loop().advance(0.3);
  EXPECT_EQ(screen->inputBarView()->currentInputViewMode(), 2);
  EXPECT_EQ(screen->inputBarView()->getInputText(), "我的答案");
  // The bar holds the old text together with the id of the answer being edited.
  EXPECT_EQ(screen->inputBarView()->cachedExtraData().value("solution_id", ""), "s1");

  EXPECT_TRUE(screen->handleData({{"0", true}}, "MyAnswerController"));
  screen->viewDidAppear(false);
  // The rows go as the menu's deletion takes them, animated.
  loop().advance(0.5);
  EXPECT_EQ(rows(), (std::vector<std::string>{"problem", "title 回答（3）", "answer at", "answer at", "spacer"}));
  EXPECT_FALSE(screen->mySolution());
  EXPECT_EQ(screen->inputBarView()->currentInputViewMode(), 1);
  // With the own answer gone the bar rests again and its button offers to write an answer.
  EXPECT_EQ(screen->inputBarView()->confirmButtonTitle(), "回答");
}

}  // namespace
}  // namespace zelvo
