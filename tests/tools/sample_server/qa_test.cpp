#include <gtest/gtest.h>

#include "tests/tools/sample_server/sample_server_fixture.h"

namespace zelvo {
namespace {

using nlohmann::json;

class SampleQATest : public testing::SampleServerTest {};

TEST_F(SampleQATest, AProblemOnAnItemComesWithItsAnswersAndTheirCommentsPageByPage) {
  const Heard problem = get("/wenda/problems/p1001", json::object());
  EXPECT_EQ(problem.status, 200);
  EXPECT_EQ(problem.reply["problem"]["question_id"], "gz-sx-1001");
  EXPECT_EQ(problem.reply["problem"]["problem_type"], "timu");
  EXPECT_EQ(problem.reply["problem"]["solutions_total"], 2);
  EXPECT_FALSE(problem.reply["problem"].contains("solutions"));
  EXPECT_TRUE(server.content().item("gz-sx-1001"));

  logIn();
  const Heard answers = get("/wenda/problems/p1001/solutions", json::object());
  ASSERT_EQ(answers.reply["solutions"].size(), 2u);
  const json& first = answers.reply["solutions"][0];
  EXPECT_EQ(first["comments"].size(), 2u);
  EXPECT_EQ(first["comments_total"], 4);
  EXPECT_EQ(first["comments"][0]["solution_id"], "s2001");
  EXPECT_EQ(answers.reply["my_solution"]["solution_id"], "s2002");

  const Heard page = get("/wenda/solutions/s2001/comments", {{"offset", 2}, {"limit", 10}, {"order", "asc"}});
  ASSERT_EQ(page.reply["comments"].size(), 2u);
  EXPECT_EQ(page.reply["comments"][0]["comment_id"], "c3003");
  EXPECT_EQ(page.reply["comments"][0]["at_username"], "小明");

  EXPECT_EQ(get("/wenda/problems/p404/solutions", json::object()).status, 404);
  // A problem the student has not answered: no own answer.
  EXPECT_TRUE(get("/wenda/problems/p1002/solutions", json::object()).reply["my_solution"].empty());
}

}  // namespace
}  // namespace zelvo
