/*
 * Checks how community requests turn a server reply into the value their callback gets. The tests
 * that reach the fake server walk a table of replies: serve installs one, the request is started,
 * settle runs it to its callback, and the callback's value is compared with the row. The HTTP
 * status and the status field inside the body vary separately, as do missing and wrongly typed
 * fields. After such a table the last recorded request is read back to check the parameters sent.
 */
#include <gtest/gtest.h>

#include "src/community/own_traces.h"
#include "src/community/problem_query.h"
#include "src/community/solution_group.h"
#include "tests/support/api_test.h"

namespace zelvo {
namespace {

using nlohmann::json;

class CommunityStoresTest : public testkit::ApiTest {
 protected:
  // Takes the body as raw text, not as JSON, so a row can send something unparsable such as a lone
  // brace. The tables call it again for the same route and count on the latest reply being the one
  // served.
  void serve(const std::string& method, const std::string& path, int status, const std::string& body) {
    server.on(method, "/api/v1" + path).status(status).contentType("application/json").body(body);
  }
};

TEST_F(CommunityStoresTest, AProblemPageHoldsAListOfAReadable200ReplyWhateverItsStatus) {
  struct Case {
    int status;
    const char* body;
    ReplyOutcome outcome;
    // An empty optional means the page holds no list at all, which is not the same as 0, an empty
    // list.
    std::optional<std::size_t> problems;
  };
  // A body status of 500 under HTTP 200 is Refused but still hands over its empty list, whereas
  // HTTP 201 is Refused without one even though the body says 200. A missing list, or an object in
  // its place, leaves the reply Accepted with no problems.
  for (const auto& c : std::vector<Case>{
           {200, R"({"status":200,"problems":[{"problem_id":"p1"},{"problem_id":"p2"}]})", ReplyOutcome::Accepted, 2},
           {200, R"({"status":500,"problems":[]})", ReplyOutcome::Refused, 0},
           {200, R"({"status":200,"problems":{"problem_id":"p1"}})", ReplyOutcome::Accepted, std::nullopt},
           {200, R"({"status":200})", ReplyOutcome::Accepted, std::nullopt},
           {200, R"([{"problem_id":"p1"}])", ReplyOutcome::Refused, std::nullopt},
           {201, R"({"status":200,"problems":[]})", ReplyOutcome::Refused, std::nullopt},
           {200, "{", ReplyOutcome::InvalidData, std::nullopt},
           {500, R"({"problems":[]})", ReplyOutcome::NetworkFailure, std::nullopt},
       }) {
    serve("GET", "/wenda/problems/query", c.status, c.body);
    // Declared afresh for each row, so a callback that never comes fails the assertion below
    // instead of passing on the previous row's page.
    std::optional<ProblemPage> page;
    queryProblems({{"stage", "gaozhong"}}, [&](const ProblemPage& p) { page = p; });
    settle();
    ASSERT_TRUE(page.has_value()) << c.body;
    EXPECT_EQ(page->outcome, c.outcome) << c.body;
    EXPECT_EQ(page->problems ? std::optional(page->problems->size()) : std::nullopt, c.problems) << c.body;
  }
  EXPECT_EQ(requestsTo("/api/v1/wenda/problems/query").back().query, "stage=gaozhong");
}

TEST_F(CommunityStoresTest, TheCursorIsTheLastProblemsIdWhenItHasOne) {
  struct Case {
    json problems;
    std::optional<std::string> cursor;
  };
  // Only the last entry counts: after {"problem_id":"a"}, a bare "b" yields no cursor and there is
  // no falling back to "a". A numeric id is turned into text, 42 into "42", but an array as id
  // gives none.
  for (const auto& c : std::vector<Case>{
           {json::array({{{"problem_id", "a"}}, {{"problem_id", 42}}}), "42"},
           {json::array({{{"problem_id", "a"}}, "b"}), std::nullopt},
           {json::array({{{"problem_id", "a"}}, {{"id", "b"}}}), std::nullopt},
           {json::array({{{"problem_id", {1}}}}), std::nullopt},
           {json::array(), std::nullopt},
       }) {
    EXPECT_EQ(lastProblemIdOf({c.problems.begin(), c.problems.end()}), c.cursor) << c.problems;
  }
}

TEST_F(CommunityStoresTest, OwnTracesComeOnlyFromAnAcceptedListAndADeletionOnlyOnSuccess) {
  struct Case {
    int status;
    const char* body;
    std::optional<std::size_t> records;
  };
  // Here a refusal, a wrong type, a missing list and an HTTP error all come out as no records.
  for (const auto& c : std::vector<Case>{
           {200, R"({"status":200,"solutions":[{"solution_id":"s1"}]})", 1},
           {200, R"({"status":403,"solutions":[]})", std::nullopt},
           {200, R"({"status":200,"solutions":"s1"})", std::nullopt},
           {200, R"({"status":200,"problems":[]})", std::nullopt},
           {404, R"({"status":200,"solutions":[]})", std::nullopt},
       }) {
    serve("GET", "/wenda/users/u1/solutions", c.status, c.body);
    std::optional<OwnTracePage> page;
    fetchOwnTraces("u1", "solutions", 10, 20, [&](const OwnTracePage& p) { page = p; });
    settle();
    ASSERT_TRUE(page.has_value()) << c.body;
    EXPECT_EQ(page->records ? std::optional(page->records->size()) : std::nullopt, c.records) << c.body;
  }
  EXPECT_EQ(paramsOf(requestsTo("/api/v1/wenda/users/u1/solutions").back()),
            (std::map<std::string, std::string>{{"limit", "10"}, {"offset", "20"}}));

  struct Deletion {
    const char* body;
    bool deleted;
  };
  // A deletion counts only when the body status is 200 and result is the string "success"; a
  // result of 1 is not enough.
  for (const auto& d : std::vector<Deletion>{
           {R"({"status":200,"result":"success"})", true},
           {R"({"status":200,"result":"failed"})", false},
           {R"({"status":200,"result":1})", false},
           {R"({"status":500,"result":"success"})", false},
           {R"(["success"])", false},
       }) {
    serve("DELETE", "/wenda/problems/p1", 200, d.body);
    std::optional<bool> deleted;
    // The collection path and the id are joined, so this call must reach the DELETE route served
    // above.
    deleteOwnTrace("/wenda/problems", "p1", [&](bool done) { deleted = done; });
    settle();
    EXPECT_EQ(deleted, d.deleted) << d.body;
  }
}

TEST_F(CommunityStoresTest, AnAnswersGroupNamesItsProblemWholeOrByIdWhenTheServerTookTheRequest) {
  struct Case {
    const char* body;
    bool found;
    bool wholeProblem;
    std::optional<std::string> problemId;
  };
  // The id is taken from the solution, not the problem: in the second row the problem is the text
  // "p1", yet the id is "7", from the solution's number 7. An empty id counts as none, and the
  // text "404" as status means no group.
  for (const auto& c : std::vector<Case>{
           {R"({"status":200,"problem":{"problem_id":"p1"},"solution":{"problem_id":"p1"}})", true, true, "p1"},
           {R"({"status":200,"problem":"p1","solution":{"problem_id":7}})", true, false, "7"},
           {R"({"status":200,"solution":{"problem_id":""}})", true, false, std::nullopt},
           {R"({"status":200,"solution":["p1"]})", true, false, std::nullopt},
           {R"({"status":"404","problem":{"problem_id":"p1"}})", false, false, std::nullopt},
       }) {
    serve("GET", "/wenda/group", 200, c.body);
    // The outer optional tells whether the callback ran, the inner one whether it brought a group.
    std::optional<std::optional<SolutionGroup>> answer;
    lookUpSolutionGroup("s1", [&](const std::optional<SolutionGroup>& group) { answer = group; });
    settle();
    ASSERT_TRUE(answer.has_value()) << c.body;
    ASSERT_EQ(answer->has_value(), c.found) << c.body;
    if (!c.found) continue;
    EXPECT_EQ((*answer)->problem.is_object(), c.wholeProblem) << c.body;
    EXPECT_EQ((*answer)->problemId, c.problemId) << c.body;
  }
  EXPECT_EQ(paramsOf(requestsTo("/api/v1/wenda/group").back()),
            (std::map<std::string, std::string>{{"limit", "1"}, {"solution_id", "s1"}}));
}

}  // namespace
}  // namespace zelvo
