/*
 * Exercises the sample server's question and answer routes with plain get and post calls: reading,
 * raising, answering, commenting, liking, accepting, reporting, querying and deleting. The checks
 * rest on fixed ids of the sample content, and posts change what later reads in the same test
 * return, so the order of the steps matters. Deletions and edits are posts with a _method field.
 * Refusals are told apart by status: 401 without a login, 403 for what belongs to someone else,
 * 404 for what does not exist, 400 for missing input.
 */
#include <gtest/gtest.h>

#include <set>

#include "tests/tools/sample_server/sample_server_fixture.h"

namespace zelvo {
namespace {

using nlohmann::json;

// The tests need unchanged content at their start: s2002, for one, is deleted in two of them and
// expected to exist in others.
class SampleQATest : public testkit::SampleServerTest {};

TEST_F(SampleQATest, TheContentsProblemsAreOnItemsThatExistWithAnswersCommentsAndAnAcceptedOne) {
  std::set<std::string> answeredItems;
  int commented = 0, accepted = 0;
  for (const auto& problem : server->content().problems["problems"]) {
    const std::string qid = problem["question_id"];
    EXPECT_TRUE(server->content().item(qid)) << qid;
    EXPECT_FALSE(problem["title"].get<std::string>().empty()) << qid;
    EXPECT_FALSE(problem["content"].get<std::string>().empty()) << qid;
    for (const auto& solution : problem["solutions"]) {
      // Added inside the loop over the answers, so an item whose problems have no answer is not
      // counted, and one with several counts once.
      answeredItems.insert(qid);
      EXPECT_FALSE(solution["content"].get<std::string>().empty()) << solution["solution_id"];
      if (!solution["comments"].empty()) ++commented;
      // An answer without the field counts as not accepted.
      if (solution.value("accepted", 0) == 1) ++accepted;
    }
  }
  // Lower bounds, so the content can grow without a change here.
  EXPECT_GE(answeredItems.size(), 6u);
  EXPECT_GE(commented, 3);
  EXPECT_GE(accepted, 1);
}

TEST_F(SampleQATest, AProblemOnAnItemComesWithItsAnswersAndTheirCommentsPageByPage) {
  const Heard problem = get("/wenda/problems/p1001", json::object());
  EXPECT_EQ(problem.status, 200);
  EXPECT_EQ(problem.reply["problem"]["question_id"], "gz-sx-1001");
  EXPECT_EQ(problem.reply["problem"]["problem_type"], "timu");
  EXPECT_EQ(problem.reply["problem"]["solutions_total"], 2);
  // The problem comes with the number of its answers only; the answers have a route of their own.
  EXPECT_FALSE(problem.reply["problem"].contains("solutions"));
  EXPECT_TRUE(server->content().item("gz-sx-1001"));

  // The answers below include my_solution, which needs a student to belong to.
  logIn();
  const Heard answers = get("/wenda/problems/p1001/solutions", json::object());
  // Stops the test here on a wrong size, because the first entry is read next.
  ASSERT_EQ(answers.reply["solutions"].size(), 2u);
  const json& first = answers.reply["solutions"][0];
  // An answer brings only the first two of its four comments, along with the total that tells how
  // many are left to fetch.
  EXPECT_EQ(first["comments"].size(), 2u);
  EXPECT_EQ(first["comments_total"], 4);
  EXPECT_EQ(first["comments"][0]["solution_id"], "s2001");
  EXPECT_EQ(answers.reply["my_solution"]["solution_id"], "s2002");

  // Goes on after the two comments already seen: 4 - 2 = 2 remain, although the limit would allow
  // 10.
  const Heard page = get("/wenda/solutions/s2001/comments", {{"offset", 2}, {"limit", 10}, {"order", "asc"}});
  ASSERT_EQ(page.reply["comments"].size(), 2u);
  EXPECT_EQ(page.reply["comments"][0]["comment_id"], "c3003");
  EXPECT_EQ(page.reply["comments"][0]["at_username"], "苏晴");

  EXPECT_EQ(get("/wenda/problems/p404/solutions", json::object()).status, 404);
  // A problem the student has not answered: no own answer.
  EXPECT_TRUE(get("/wenda/problems/p1002/solutions", json::object()).reply["my_solution"].empty());
}

TEST_F(SampleQATest, LikesDeletionsAcceptanceAndReportsChangeWhatTheStudentSees) {
  EXPECT_EQ(post("/wenda/solutions/s2001/favour", json::object()).status, 401);
  logIn();
  // Fetches the list anew on each call, so a check sees the state after the latest post. The
  // answer is picked by its place in the list.
  const auto answer = [&](const std::string& problem, std::size_t index) {
    return get("/wenda/problems/" + problem + "/solutions", json::object()).reply["solutions"][index];
  };
  // The reply gives the new count: 13 with this like, and 12 again once it is withdrawn below.
  EXPECT_EQ(post("/wenda/solutions/s2001/favour", json::object()).reply["result"], 13);
  EXPECT_EQ(answer("p1001", 0)["vote"], true);
  EXPECT_EQ(answer("p1001", 0)["favour"], 13);
  EXPECT_EQ(post("/wenda/solutions/s2001/favour", {{"_method", "DELETE"}}).reply["result"], 12);
  EXPECT_EQ(answer("p1001", 0)["vote"], false);

  // Only the own answer and comment go.
  EXPECT_EQ(post("/wenda/solutions/s2001", {{"_method", "DELETE"}}).status, 403);
  // c3003 is another user's comment and stays; c3004 is the student's own and goes.
  EXPECT_EQ(post("/wenda/comments/c3003", {{"_method", "DELETE"}}).status, 403);
  EXPECT_EQ(post("/wenda/comments/c3004", {{"_method", "DELETE"}}).reply["status"], 200);
  // Of the four comments three are left, so from offset 2 there is one.
  const Heard page = get("/wenda/solutions/s2001/comments", {{"offset", 2}, {"limit", 10}});
  ASSERT_EQ(page.reply["comments"].size(), 1u);
  EXPECT_EQ(answer("p1001", 0)["comments_total"], 3);
  EXPECT_EQ(post("/wenda/solutions/s2002", {{"_method", "DELETE"}}).reply["status"], 200);
  // There were two answers, and the student's own is now gone, from the count as well as from
  // my_solution.
  EXPECT_EQ(get("/wenda/problems/p1001", json::object()).reply["problem"]["solutions_total"], 1);
  EXPECT_TRUE(get("/wenda/problems/p1001/solutions", json::object()).reply["my_solution"].empty());

  // Only the asker accepts.
  EXPECT_EQ(post("/wenda/solutions/accepteds", {{"solution_id", "s2001"}}).status, 403);
  // s2003 answers p1002, which the student asked; s2001 answers p1001, which someone else asked.
  EXPECT_EQ(post("/wenda/solutions/accepteds", {{"solution_id", "s2003"}}).reply["status"], 200);
  EXPECT_EQ(answer("p1002", 0)["accepted"], 1);
  // Accepting shows in two places, on the answer and in the status of its problem.
  EXPECT_EQ(get("/wenda/problems/p1002", json::object()).reply["problem"]["status"], 1);

  // The tag is percent-encoded before it is sent.
  EXPECT_EQ(post("/feedback/report/issue", {{"obj_type", "wendasolution"}, {"obj_id", "s2001"}, {"tag", "%E5%85%B6%E4%BB%96"}})
                .reply["status"],
            200);
  // The same report without obj_id and tag is refused.
  EXPECT_EQ(post("/feedback/report/issue", {{"obj_type", "wendasolution"}}).status, 400);
}

TEST_F(SampleQATest, ARaisedProblemLeadsTheItemsListAndOpensLikeTheOthers) {
  const std::string path = "/wenda/questions/gz-sx-1001/problems";
  EXPECT_EQ(post(path, {{"content", "为什么？"}}).status, 401);
  logIn();
  const Heard raised = post(path, {{"content", "为什么 A∩B 只有1和2"}});
  EXPECT_EQ(raised.reply["status"], 200);
  // Kept whole, so that the list and the single read below can be compared with it field for
  // field.
  const json problem = raised.reply["problem"];
  EXPECT_EQ(problem["content"], "为什么 A∩B 只有1和2");
  EXPECT_EQ(problem["usercode"], student()["code"]);
  EXPECT_EQ(problem["question_id"], "gz-sx-1001");
  // The request names no subject: the server adds it to the problem raised on this item.
  EXPECT_EQ(problem["kemu"], "gaozhongshuxue");
  EXPECT_EQ(problem["solutions_total"], 0);
  // The refused post must leave nothing behind, as the list of two below confirms: the sample's
  // problem and the one just raised.
  EXPECT_EQ(post(path, {{"content", ""}}).status, 400);

  const Heard first = get(path, {{"offset", 0}, {"limit", 20}});
  ASSERT_EQ(first.reply["problems"].size(), 2u);
  EXPECT_EQ(first.reply["problems"][0], problem);
  EXPECT_EQ(first.reply["problems"][1]["problem_id"], "p1001");
  // Offset 1 skips the new problem, so the older one now comes first.
  const Heard second = get(path, {{"offset", 1}, {"limit", 20}});
  ASSERT_EQ(second.reply["problems"].size(), 1u);
  EXPECT_EQ(second.reply["problems"][0]["problem_id"], "p1001");
  // An item without problems, even an unknown one, gives an empty list and not a 404.
  EXPECT_TRUE(get("/wenda/questions/gz-sx-9999/problems", json::object()).reply["problems"].empty());

  const std::string id = problem["problem_id"];
  EXPECT_EQ(get("/wenda/problems/" + id, json::object()).reply["problem"], problem);
  EXPECT_TRUE(get("/wenda/problems/" + id + "/solutions", json::object()).reply["solutions"].empty());
}

TEST_F(SampleQATest, AFreeQuestionNeedsATitleAndAText) {
  // The same body is sent before and after the login, so the login alone makes the difference.
  const json question = {{"title", "牛顿第二定律怎么用在斜面上"}, {"content", "物块沿斜面下滑"},
                         {"tag", "物理"}, {"stage", "gaozhong"}};
  EXPECT_EQ(post("/wenda/exp-problems", question).status, 401);
  logIn();
  const Heard raised = post("/wenda/exp-problems", question);
  EXPECT_EQ(raised.reply["status"], 200);
  EXPECT_EQ(raised.reply["problem"]["problem_type"], "exp");
  EXPECT_EQ(raised.reply["problem"]["tag"], "物理");
  // With no picture given, the field is left out and not sent empty.
  EXPECT_FALSE(raised.reply["problem"].contains("img_url"));
  // A title without content is refused.
  EXPECT_EQ(post("/wenda/exp-problems", {{"title", "只有标题没有补充的问题"}}).status, 400);

  // It leads the community's list of its stage and subject, and of no other.
  const auto first = [&](const json& params) {
    return get("/wenda/problems/query", params).reply["problems"][0].value("problem_id", "");
  };
  const std::string id = raised.reply["problem"]["problem_id"];
  // The stage alone, and the stage with the question's own subject, both put the new question
  // first; another subject or stage must not.
  EXPECT_EQ(first({{"stage", "gaozhong"}, {"limit", 10}}), id);
  EXPECT_EQ(first({{"stage", "gaozhong"}, {"limit", 10}, {"tag", "物理"}}), id);
  EXPECT_NE(first({{"stage", "gaozhong"}, {"limit", 10}, {"tag", "数学"}}), id);
  EXPECT_NE(first({{"stage", "chuzhong"}, {"limit", 10}}), id);
}

TEST_F(SampleQATest, PostedAnswersRepliesAndEditsStayForTheRun) {
  EXPECT_EQ(post("/wenda/problems/p1002/solutions", {{"content", "用换元法"}}).status, 401);
  logIn();
  // Empty text is refused even for a logged-in student, and the total of two further down shows
  // that it added nothing.
  EXPECT_EQ(post("/wenda/problems/p1002/solutions", {{"content", ""}}).status, 400);
  const Heard answered =
      post("/wenda/problems/p1002/solutions", {{"content", "用换元法"}, {"img_url", "http://pictures/upload_1.jpg"}});
  // Stops on a refusal, because the solution's fields are read from here on.
  ASSERT_EQ(answered.reply["status"], 200);
  const json mine = answered.reply["solution"];
  const std::string id = mine["solution_id"];
  EXPECT_EQ(mine["usercode"], "zv100001");
  EXPECT_EQ(mine["username"], "林小泽");
  EXPECT_EQ(mine["problem_id"], "p1002");
  EXPECT_EQ(mine["img_url"], "http://pictures/upload_1.jpg");
  // A new answer carries an empty comments array, so the field is there from the start.
  EXPECT_EQ(mine["comments"], json::array());
  const Heard listed = get("/wenda/problems/p1002/solutions", json::object());
  // The new answer leads the list and is also found as the student's own.
  EXPECT_EQ(listed.reply["solutions"][0]["solution_id"], id);
  EXPECT_EQ(listed.reply["my_solution"]["solution_id"], id);
  // One answer in the content plus the new one.
  EXPECT_EQ(get("/wenda/problems/p1002", json::object()).reply["problem"]["solutions_total"], 2);

  // A reply to a comment names the user answered; an empty one is refused.
  const Heard replied = post("/wenda/solutions/s2003/comments", {{"content", "谢谢"}, {"at_usercode", "zv100003"}});
  ASSERT_EQ(replied.reply["status"], 200);
  // Only the user's code was sent; the server supplies the name.
  EXPECT_EQ(replied.reply["comment"]["at_username"], "学霸小王");
  EXPECT_EQ(replied.reply["comment"]["solution_id"], "s2003");
  const Heard page = get("/wenda/solutions/s2003/comments", {{"offset", 0}, {"limit", 10}});
  // Just one entry, so the answer had no comments before and the reply was stored once.
  ASSERT_EQ(page.reply["comments"].size(), 1u);
  EXPECT_EQ(page.reply["comments"][0]["comment_id"], replied.reply["comment"]["comment_id"]);
  EXPECT_EQ(post("/wenda/solutions/s2003/comments", {{"content", ""}}).status, 400);

  // Only the own answer is edited; its picture stays unless another is given.
  EXPECT_EQ(post("/wenda/solutions/s2003", {{"_method", "PUT"}, {"content", "改"}}).status, 403);
  // Sends new content and no picture, so the address checked below can only be the one kept from
  // the first post.
  const Heard edited = post("/wenda/solutions/" + id, {{"_method", "PUT"}, {"content", "改用配方法"}});
  EXPECT_EQ(edited.reply["solution"]["content"], "改用配方法");
  EXPECT_EQ(edited.reply["solution"]["img_url"], "http://pictures/upload_1.jpg");
  // Read again from the list, to show that the edit was stored and not merely echoed in the reply.
  EXPECT_EQ(get("/wenda/problems/p1002/solutions", json::object()).reply["solutions"][0]["content"], "改用配方法");
}

TEST_F(SampleQATest, TheGroupOfAnAnswerNamesItsProblem) {
  const Heard group = get("/wenda/group", {{"solution_id", "s2002"}, {"limit", 1}});
  EXPECT_EQ(group.status, 200);
  EXPECT_EQ(group.reply["status"], 200);
  EXPECT_EQ(group.reply["problem"]["problem_id"], "p1001");
  EXPECT_EQ(group.reply["solution"]["solution_id"], "s2002");
  // The answer names its problem itself, and it must be the same one that came beside it.
  EXPECT_EQ(group.reply["solution"]["problem_id"], "p1001");
  EXPECT_EQ(get("/wenda/group", {{"solution_id", "s404"}}).status, 404);
}

TEST_F(SampleQATest, TheCommunityQueryFiltersSortsAndPagesByCursor) {
  // Reduces a reply to its ids in the order given, so the comparisons check sorting as well as
  // filtering.
  const auto ids = [&](const json& params) {
    const Heard heard = get("/wenda/problems/query", params);
    std::vector<std::string> out;
    for (const auto& problem : heard.reply["problems"]) out.push_back(problem["problem_id"]);
    return out;
  };
  using Ids = std::vector<std::string>;
  // The default order of the stage's eight problems, which the cursor checks below build on. p1006
  // is missing because it belongs to the other stage.
  EXPECT_EQ(ids({{"stage", "gaozhong"}, {"limit", 10}}),
            (Ids{"p1002", "p1004", "p1008", "p1003", "p1007", "p1001", "p1005", "p1009"}));
  // The page starts after the cursor's problem: p1004 is second in the default order, so the next
  // two are p1008 and p1003.
  EXPECT_EQ(ids({{"stage", "gaozhong"}, {"limit", 2}, {"cursor_id", "p1004"}}), (Ids{"p1008", "p1003"}));
  // An unknown cursor gives an empty page and does not start again from the top.
  EXPECT_EQ(ids({{"stage", "gaozhong"}, {"limit", 10}, {"cursor_id", "p404"}}), Ids{});
  // The same eight problems, only in another order.
  EXPECT_EQ(ids({{"stage", "gaozhong"}, {"limit", 10}, {"sort_type", 1}}),
            (Ids{"p1003", "p1001", "p1002", "p1008", "p1007", "p1005", "p1009", "p1004"}));
  // This type drops p1003 and p1001 and keeps the others in their default order.
  EXPECT_EQ(ids({{"stage", "gaozhong"}, {"limit", 10}, {"_type", 2}}),
            (Ids{"p1002", "p1004", "p1008", "p1007", "p1005", "p1009"}));
  // Filtering by subject keeps the default order too.
  EXPECT_EQ(ids({{"stage", "gaozhong"}, {"limit", 10}, {"tag", "物理"}}), (Ids{"p1004", "p1008", "p1005", "p1009"}));
  EXPECT_EQ(ids({{"stage", "chuzhong"}, {"limit", 10}}), Ids{"p1006"});
  const Heard physics = get("/wenda/problems/query", {{"stage", "gaozhong"}, {"tag", "物理"}});
  const json& problem = physics.reply["problems"][0];
  // The address comes complete with the picture host, and the fetch after it shows that the
  // picture is really there.
  EXPECT_EQ(problem["img_url"], server->pictureHost() + "/gz-wl-2003.png");
  EXPECT_EQ(fetch(problem["img_url"]).statusCode, 200);
}

TEST_F(SampleQATest, TheStudentsOwnProblemsAndAnswersPageAndGoWhenDeleted) {
  const std::string code = student()["code"];
  const auto ids = [&](const std::string& kind, const json& params) {
    const Heard heard = get("/wenda/users/" + code + "/" + kind, params);
    std::vector<std::string> out;
    // The kind names both the route and the list in the reply; only the id field differs between
    // problems and answers.
    for (const auto& record : heard.reply[kind]) out.push_back(record[kind == "problems" ? "problem_id" : "solution_id"]);
    return out;
  };
  using Ids = std::vector<std::string>;
  EXPECT_EQ(ids("problems", {{"offset", 0}, {"limit", 10}}), Ids{"p1002"});
  // The student has one problem, so offset 1 is past the end and gives an empty list, not an
  // error.
  EXPECT_EQ(ids("problems", {{"offset", 1}, {"limit", 10}}), Ids{});
  EXPECT_EQ(ids("solutions", {{"offset", 0}, {"limit", 10}}), Ids{"s2002"});
  const Heard answers = get("/wenda/users/" + code + "/solutions", {{"offset", 0}, {"limit", 10}});
  EXPECT_EQ(answers.reply["solutions"][0]["problem_id"], "p1001");
  EXPECT_TRUE(answers.reply["solutions"][0].contains("comments_total"));
  // A kind other than the two above is not a route.
  EXPECT_EQ(get("/wenda/users/" + code + "/likes", json::object()).status, 404);

  // The lists above were read without a login, but deleting needs one.
  EXPECT_EQ(post("/wenda/problems/p1002", {{"_method", "DELETE"}}).status, 401);
  logIn();
  EXPECT_EQ(post("/wenda/problems/p1001", {{"_method", "DELETE"}}).status, 403) << "not the own problem";
  const Heard deleted = post("/wenda/problems/p1002", {{"_method", "DELETE"}});
  EXPECT_EQ(deleted.reply["status"], 200);
  EXPECT_EQ(deleted.reply["result"], "success");
  // The deleted problem is gone from the student's list, and a direct read of it gives 404 on the
  // next line.
  EXPECT_EQ(ids("problems", {{"offset", 0}, {"limit", 10}}), Ids{});
  EXPECT_EQ(get("/wenda/problems/p1002", json::object()).status, 404);
  // s2002 belongs to p1001, which still exists, so it did not go with the problem deleted above
  // and has to be deleted by itself.
  EXPECT_EQ(post("/wenda/solutions/s2002", {{"_method", "DELETE"}}).reply["result"], "success");
  EXPECT_EQ(ids("solutions", {{"offset", 0}, {"limit", 10}}), Ids{});
}

}  // namespace
}  // namespace zelvo
