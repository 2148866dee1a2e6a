/*
 * Posts misshapen parameters and bodies to the sample server's routes and checks that each still
 * gets an answer. The first test runs a table of JSON bodies through one helper and compares the
 * status each reply carries; the second sends raw bytes that a JSON value could not hold, so it
 * goes past the helper. Both log in first, so every request runs in the student's session and the
 * reads at the end show what the bent requests left behind.
 */
#include <gtest/gtest.h>

#include "tests/tools/sample_server/sample_server_fixture.h"

namespace zelvo {
namespace {

using nlohmann::json;
using platform::HttpMethod;

class SampleBentRequestTest : public testkit::SampleServerTest {
 protected:
  // A JSON body sent as it stands, to a path below the API base.
  platform::HttpResponse sendJSON(const std::string& path, const json& body) {
    // The path is joined to the API base as it stands, so it must begin with a slash. dump()
    // throws on text that is not UTF-8, so bodies with broken bytes have to go through send()
    // directly.
    return send(HttpMethod::Post, server->apiBase() + path, body.dump(), "application/json");
  }
};

// A parameter of another type than the route reads is absent: a required one is refused, an
// optional one takes its default. Numbers read as their text, as over a form. The status is the
// one the app reads: the body's "status", else the HTTP status.
TEST_F(SampleBentRequestTest, AParameterOfAnotherTypeIsRefusedOrReadsAsAbsentAndTheServerAnswersOn) {
  // The session made here serves every row and both reads at the end.
  logIn();
  struct Case {
    const char* path;
    json body;
    int status;
  };
  // The rows run in order against one server, so what an accepted row changes is there for the
  // rows after it. The number 1001 as "oid" is read as the text "1001", which names no item and
  // gives 404, while an object as "oid" counts as absent and gives 400. Nested braces holding
  // pairs build an object, so lists are written with json::array.
  const Case cases[] = {
      {"/exer/collection/add", {{"collection_type", json::array({"timu"})}, {"kemu", "gaozhongshuxue"}, {"oid", "gz-sx-1001"}}, 400},
      {"/exer/collection/add", {{"collection_type", "timu"}, {"kemu", "gaozhongshuxue"}, {"oid", 1001}}, 404},
      {"/exer/collection/add", {{"collection_type", "timu"}, {"oid", {{"id", "gz-sx-1001"}}}}, 400},
      {"/exer/collection/add", {{"collection_type", "timu"}, {"kemu", "gaozhongshuxue"}}, 400},
      {"/exer/collection/del", {{"collection_type", nullptr}, {"oid", "gz-sx-1002"}}, 400},
      {"/exer/collection/sync", {{"collection_type", true}}, 400},
      {"/exer/collection/sync", {{"collection_type", "timu"}, {"kemu", "gaozhongshuxue"}, {"last_id", json::array({1})}}, 200},
      {"/exer/report_question", {{"qid", json::array({"gz-sx-1001"})}, {"action", 4}, {"value", 3}}, 404},
      {"/exer/report_question", {{"qid", "gz-sx-1001"}, {"action", 4}, {"value", "三"}, {"kemu", "gaozhongshuxue"}}, 200},
      {"/tiku/questions", {{"json_tids", json::array({"gz-sx-1001"})}}, 400},
      {"/tiku/questions", {{"json_tids", 5}}, 400},
      {"/tiku/relevances", {{"json_rids", R"({"k-sx-101": 1})"}}, 400},
      {"/message/get", {{"types", json::array({"text"})}}, 400},
      {"/message/get", {{"types", "text"}, {"timestamp", "昨天"}}, 400},
      {"/users/math/target", {{"_method", "PUT"}, {"target_year", "二〇二七"}}, 400},
      {"/users/math/target", {{"_method", "PUT"}, {"jiaocai", {{"gaozhongshuxue", "人教A版"}}}}, 200},
      {"/users/math/target", {{"_method", "PUT"}, {"jiaocai", R"({"gaozhongshuxue": ["人教A版"]})"}}, 200},
      {"/users/info", {{"nick", {"林小泽"}}, {"sex", 2}}, 200},
      {"/auth", {{"_method", "PUT"}, {"username", json::array({"13800138000"})}, {"password", "zelvo2026"}}, 400},
      {"/users/verify_phone", {{"phone_number", {{"cn", "13800138000"}}}, {"code", "123456"}}, 400},
      {"/geo/near", {{"key", json::array()}}, 400},
      {"/wenda/problems/p1002/solutions", {{"content", json::array({"答案"})}}, 400},
      {"/wenda/solutions/s2001/comments", {{"content", {{"text", "好"}}}}, 400},
      {"/wenda/solutions/s2001/comments", json::object(), 400},
      {"/wenda/solutions/s2001/comments", {{"_method", "GET"}, {"offset", "二"}, {"limit", -3}}, 200},
      {"/wenda/solutions/accepteds", {{"solution_id", 2003}}, 404},
      {"/wenda/solutions/accepteds", {{"solution_id", nullptr}}, 404},
      {"/wenda/problems/query", {{"_method", "GET"}, {"stage", json::array({"gaozhong"})}, {"limit", "十"}, {"cursor_id", 7}}, 200},
      {"/wenda/questions/gz-sx-1001/problems", {{"content", nullptr}}, 400},
      {"/wenda/exp-problems", {{"title", 1}, {"content", json::array()}}, 400},
      {"/wenda/group", {{"_method", "GET"}, {"solution_id", json::array({"s2002"})}}, 404},
      {"/feedback/report/issue", {{"obj_type", nullptr}, {"obj_id", "s2001"}}, 400},
      {"/exer/daily", {{"stage", json::array({"gaozhong"})}}, 200},
      {"/stream/top", {{"sender", 12}}, 200},
      {"/users/talk", {{"count", "many"}}, 200},
  };
  for (const Case& c : cases) {
    const auto reply = sendJSON(c.path, c.body);
    // With exceptions off, text that is not JSON gives a discarded value, which is no object and
    // so fails the next check with the reply printed.
    const json body = json::parse(reply.body, nullptr, false);
    // This has to stop the test, because value() below throws on anything but an object.
    ASSERT_TRUE(body.is_object()) << c.path << " " << c.body.dump() << " " << reply.statusCode << " " << reply.body;
    // The default is a json value, so a "status" in the body keeps its own type: the text "400"
    // would not equal the number 400.
    const json status = body.value("status", json(reply.statusCode));
    EXPECT_EQ(status, c.status) << c.path << " " << c.body.dump() << " " << reply.body;
  }
  // Still the student's server: the bent ones changed nothing they should not have.
  EXPECT_EQ(get("/users/info", json::object()).reply["nick"], "林小泽");
  // A logged-in session reads "user" here, so no row ended it.
  EXPECT_EQ(get("/users/status", json::object()).reply["result"], "user");
}

TEST_F(SampleBentRequestTest, BodiesThatAreNotObjectsOrNotUTF8AreAnsweredToo) {
  logIn();
  // The JSON bodies are an array, a null and an object cut off after a key. The last form body
  // ends its escapes early: %E0%A4 is two bytes of a three-byte character, and the final % has no
  // digits.
  const std::pair<const char*, std::string> bodies[] = {
      {"application/json", "[\"timu\"]"},
      {"application/json", "null"},
      {"application/json", "{\"collection_type\": \"timu\", \"oid\": "},
      {"application/x-www-form-urlencoded", "collection_type=timu&oid=gz-sx-1001&collection_type[]=wrong"},
      {"application/x-www-form-urlencoded", "collection_type=%E0%A4&oid=%"},
  };
  for (const auto& [type, body] : bodies) {
    const auto reply = send(HttpMethod::Post, server->apiBase() + "/exer/collection/add", body, type);
    // Only the HTTP status is looked at. Either refusing the body or answering it will do, but a
    // 500 would not.
    EXPECT_TRUE(reply.statusCode == 200 || reply.statusCode == 400) << body << " " << reply.statusCode;
  }
  // Bytes that are not UTF-8 go back as U+FFFD, not as a failed reply.
  const auto answered = send(HttpMethod::Post, server->apiBase() + "/wenda/problems/p1001/solutions",
                             "content=%FF%FE%E6%88", "application/x-www-form-urlencoded");
  EXPECT_EQ(answered.statusCode, 200);
  const json solution = json::parse(answered.body, nullptr, false)["solution"];
  // FF and FE can never begin a character, so each becomes one U+FFFD. E6 88 is the start of a
  // single three-byte character and becomes one together: four bytes in, three marks out.
  EXPECT_EQ(solution["content"], "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
  // The solution just posted is now part of this list, so its text must not break the listing
  // either.
  EXPECT_EQ(get("/wenda/problems/p1001/solutions", json::object()).status, 200);
}

}  // namespace
}  // namespace zelvo
