/*
 * Opens the problem screen from little more than an id, so that it fetches the problem as well as
 * its answers. The two replies are independent: answers can be drawn from the opener's sparse
 * record first, and a usable problem then replaces that record and redraws the rows. The tests
 * control the order of the replies, feed unusable ones and check the paths asked for.
 */
#include "src/qa/screens/problem_answer_controller.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/qa/screens/problem_detail_fixture.h"

namespace zelvo {
namespace {

using nlohmann::json;
using testing::answerRecord;
using testing::problemRecord;

constexpr const char* kProblem = "/api/v1/wenda/problems/p1";
constexpr const char* kSolutions = "/api/v1/wenda/problems/p1/solutions";

class ProblemAnswerTest : public testing::ProblemDetailTest {
 protected:
  // Stubs both paths before the screen is shown, since showing it sends the requests. The opener's
  // record has an id but no user code or count, so the rows reveal whether the reply was applied.
  void openById(const json& problemReply) {
    server.on("GET", kProblem).json(problemReply);
    server.on("GET", kSolutions).json({{"solutions", json::array({answerRecord("s1", "u2")})}});
    show<ProblemAnswerController>({{"problem_id", "p1"}, {"question_id", "q1"}});
    settle();
  }
};

TEST_F(ProblemAnswerTest, TheFetchedProblemReplacesTheOpenersRecordAndDecidesTheRows) {
  const json fetched = problemRecord({{"problem_id", "p1"}, {"usercode", "u1"}, {"problem_type", "timu"},
                                      {"question_id", "q1"}, {"kemu", "gaozhongshuxue"}, {"solutions_total", 1}});
  // The answers come first; the problem waits until released.
  server.on("GET", kProblem).json({{"status", 200}, {"problem", fetched}}).holdAfter(0);
  server.on("GET", kSolutions).json({{"solutions", json::array({answerRecord("s1", "u2")})}});
  screen = std::make_shared<ProblemAnswerController>();
  screen->setParams({{"problem_id", "p1"}, {"question_id", "q1"}});
  navigation = std::make_shared<platform::UINavigationController>(screen);
  showRoot(navigation);
  // Waits for the answers alone, as the problem's reply is still held. The single entry is s1:
  // without a count there is no title entry.
  ASSERT_TRUE(loop().runUntil([&] { return screen->datas().size() == 1; }, std::chrono::seconds(10)));
  EXPECT_EQ(rows(), (std::vector<std::string>{"problem", "answer at", "spacer"}));

  server.release();
  FakeHost::settle();
  // A set, because the two requests may go out in either order.
  std::set<std::string> paths;
  for (const auto& request : server.requests()) paths.insert(request.path);
  EXPECT_EQ(paths, (std::set<std::string>{kProblem, kSolutions}));
  // The fetched record replaces the opener's one as a whole; the two are not merged.
  EXPECT_EQ(screen->params(), fetched);
  // The own unsolved item problem: the indicator, and "采纳" on the others' answers; still no
  // title row, as the opener's record had no count.
  EXPECT_EQ(rows(), (std::vector<std::string>{"problem", "indicator 查看原题", "answer at accept", "spacer"}));
}

// The first case carries a full problem owned by u1. Had it been applied despite its status, the
// answer row would show "accept", so the rows as well as the params would give it away.
TEST_F(ProblemAnswerTest, RepliesWithoutAProblemChangeNothing) {
  struct Case {
    const char* name;
    json reply;
  } cases[] = {
      {"status 500", {{"status", 500}, {"problem", problemRecord({{"usercode", "u1"}})}}},
      {"no problem", {{"status", 200}}},
      {"a problem that is no record", {{"status", 200}, {"problem", "p1"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    openById(c.reply);
    EXPECT_EQ(screen->params(), (json{{"problem_id", "p1"}, {"question_id", "q1"}}));
    EXPECT_EQ(rows(), (std::vector<std::string>{"problem", "answer at", "spacer"}));
  }
}

// Slashes and question marks inside an id are escaped so they cannot end the segment. An id of
// ".." has its dots escaped too, as a bare dot segment would be resolved as a step up the path. A
// numeric id is written as its digits, and without an id neither request is sent.
TEST_F(ProblemAnswerTest, TheIdIsOneEscapedSegmentOfBothPaths) {
  struct Case {
    json id;
    std::set<std::string> paths;
  } cases[] = {
      {"p/../x?y", {"/api/v1/wenda/problems/p%2F..%2Fx%3Fy", "/api/v1/wenda/problems/p%2F..%2Fx%3Fy/solutions"}},
      {"..", {"/api/v1/wenda/problems/%2E%2E", "/api/v1/wenda/problems/%2E%2E/solutions"}},
      {42, {"/api/v1/wenda/problems/42", "/api/v1/wenda/problems/42/solutions"}},
      {json(), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id.dump());
    // Clears what the previous case sent before show, which triggers the new requests.
    server.clearRequests();
    json params = json::object();
    if (!c.id.is_null()) params["problem_id"] = c.id;
    show<ProblemAnswerController>(params);
    std::set<std::string> paths;
    for (const auto& request : server.requests()) paths.insert(request.path);
    EXPECT_EQ(paths, c.paths);
  }
}

}  // namespace
}  // namespace zelvo
