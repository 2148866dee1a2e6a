/*
 * Checks how a reply is judged as Accepted, Refused, InvalidData or NetworkFailure, and which of
 * these leave a line in the log. request sends a GET through the chosen client and hands back the
 * ServerReply its judged handler received. The fixture keeps a log file open during each test, so
 * a test can compare the text before and after a request. The last test needs no server and builds
 * replies by hand.
 */
#include "src/core/net/server_reply.h"

#include <gtest/gtest.h>

#include "platform/foundation/file_locations.h"
#include "platform/foundation/log.h"
#include "src/core/net/async_api.h"
#include "src/core/net/network_request.h"
#include "tests/support/api_test.h"

namespace zelvo {
namespace {

using nlohmann::json;

// Both clients, each through the handler form that takes the judged reply whole.
enum class ReplyClient { Path, Record };

class ServerReplyTest : public testkit::ApiTest {
 protected:
  // The log is opened once the base fixture is complete and closed before that fixture is torn
  // down, as the order of construction and destruction ensures.
  ServerReplyTest() { platform::openLogFile(); }
  ~ServerReplyTest() override { platform::closeLogFile(); }

  // The handler writes to locals of this method, so settle must let the request finish before it
  // returns. The handler has to run exactly once; if it never ran, an empty ServerReply lets the
  // remaining checks report instead of reading an empty optional.
  ServerReply request(ReplyClient client, const std::string& url, const json& params = nullptr) {
    std::optional<ServerReply> reply;
    int calls = 0;
    auto keep = [&](const ServerReply& r) {
      ++calls;
      reply = r;
    };
    if (client == ReplyClient::Path) {
      AsyncAPI::get(url, params, ZelvoAsyncJsonHandler::judged(keep));
    } else {
      NetworkRequest::defaultRequest().get(NUrl::url(url, params), NetworkHandler::judged(keep));
    }
    settle();
    EXPECT_EQ(calls, 1);
    return reply.value_or(ServerReply{});
  }

  // A log file that cannot be read counts as empty text.
  static std::string log() {
    return platform::readFile(platform::FileLocations::cachesDirectory() / "logs" / "zelvo.log")
        .value_or("");
  }
};

TEST_F(ServerReplyTest, EachReplyComesToOneOutcomeThroughEitherClient) {
  struct Case {
    int status;
    const char* type;
    const char* body;
    ReplyOutcome outcome;
    // The body as the caller gets it, null when nothing could be read.
    json read;
    const char* logged;  // what the log line says; null when there is none
  };
  // Accepted needs HTTP 200 and a "status" of 200, as a number or as the text "200". A readable
  // reply with 201 is refused, and so is an empty one with 200 or 204. At 200 the bare text "null"
  // is invalid data, although an empty body is not. Broken JSON with 201 counts as a network
  // failure, not as invalid data. A 404 stays a failure even if its body says 200, but that body
  // is still handed on.
  const std::vector<Case> cases = {
      {200, "application/json", R"({"status":200,"data":1})", ReplyOutcome::Accepted,
       {{"status", 200}, {"data", 1}}, nullptr},
      {200, "application/json", R"({"status":"200"})", ReplyOutcome::Accepted, {{"status", "200"}}, nullptr},
      {200, "application/json", R"({"status":403,"reason":"没有权限"})", ReplyOutcome::Refused,
       {{"status", 403}, {"reason", "没有权限"}}, "refused, status 403"},
      {200, "application/json", R"({"status":{"code":200}})", ReplyOutcome::Refused,
       {{"status", {{"code", 200}}}}, "refused, status of another type"},
      // A route that does not speak "status" is read as it is and is no news.
      {200, "application/json", R"({"k1":{"name":"x"}})", ReplyOutcome::Refused, {{"k1", {{"name", "x"}}}},
       nullptr},
      {201, "application/json", R"([1])", ReplyOutcome::Refused, json{1}, "refused, HTTP 201"},
      {204, "text/plain", "", ReplyOutcome::Refused, nullptr, "refused, HTTP 204"},
      {200, "application/json", "", ReplyOutcome::Refused, nullptr, nullptr},
      {200, "text/html", "<p>", ReplyOutcome::InvalidData, nullptr, "unreadable reply, HTTP 200"},
      {200, "application/json", "not json", ReplyOutcome::InvalidData, nullptr, "unreadable reply, HTTP 200"},
      {200, "application/json", "null", ReplyOutcome::InvalidData, nullptr, "unreadable reply, HTTP 200"},
      {201, "application/json", "{\"status\":", ReplyOutcome::NetworkFailure, nullptr, "failed, HTTP 201"},
      {404, "application/json", R"({"status":200})", ReplyOutcome::NetworkFailure, {{"status", 200}},
       "failed, HTTP 404"},
      {500, "text/plain", "", ReplyOutcome::NetworkFailure, nullptr, "failed, HTTP 500"},
  };
  for (auto client : {ReplyClient::Path, ReplyClient::Record}) {
    for (const auto& c : cases) {
      const std::string label = std::to_string(c.status) + " " + c.body;
      server.on("/api/v1/judged").status(c.status).contentType(c.type).body(c.body);
      // The log grows from case to case, so its length beforehand cuts out just the lines that
      // this request adds.
      const auto before = log().size();
      const auto reply = request(client, server.url("/api/v1/judged"), {{"token", "SECRET-TOKEN"}});
      EXPECT_EQ(reply.outcome(), c.outcome) << label;
      EXPECT_EQ(reply.statusCode, c.status) << label;
      // succeeded speaks only of the error and accepted only of the outcome, so the two may differ
      // for one reply.
      EXPECT_EQ(reply.succeeded(), !reply.error.has_value()) << label;
      EXPECT_EQ(reply.accepted(), c.outcome == ReplyOutcome::Accepted) << label;
      EXPECT_EQ(reply.body, c.read) << label;
      const auto added = log().substr(before);
      if (c.logged) {
        // The colon follows the path directly, so the query, which carries the token, is not part
        // of the logged address.
        EXPECT_NE(added.find("W net: GET " + server.url("/api/v1/judged") + ": " + c.logged), std::string::npos)
            << label << "\n" << added;
      } else {
        EXPECT_EQ(added, "") << label;
      }
      // Neither the parameters nor the text of an unreadable body may reach the log; "not json" is
      // the body of one of the cases.
      EXPECT_EQ(added.find("SECRET-TOKEN"), std::string::npos) << added;
      EXPECT_EQ(added.find("not json"), std::string::npos) << added;
    }
  }
}

TEST_F(ServerReplyTest, NoResponseIsANetworkFailureWithStatusZero) {
  for (auto client : {ReplyClient::Path, ReplyClient::Record}) {
    const auto reply = request(client, testkit::FakeServer::refusedURL() + "/x");
    EXPECT_EQ(reply.outcome(), ReplyOutcome::NetworkFailure);
    // Zero marks that no HTTP status arrived, unlike the failures that carry one, such as 404 or
    // 500.
    EXPECT_EQ(reply.statusCode, 0);
    EXPECT_TRUE(reply.error.has_value());
    EXPECT_NE(log().find("/x: failed, no response"), std::string::npos) << log();
  }
}

TEST_F(ServerReplyTest, FieldsAndTheReasonReadAsAbsentWhenOfAnotherShape) {
  struct Case {
    json body;
    json field;
    std::optional<std::string> reason;
  };
  // A missing key, an array, null and a plain string all read as null. The last body is the very
  // text "list", which must not be taken for a key of that name. A reason that is not text, such
  // as 7, counts as none.
  for (const auto& c : std::vector<Case>{
           {{{"status", 500}, {"reason", "参数错误"}, {"list", {1, 2}}}, {1, 2}, "参数错误"},
           {{{"reason", 7}}, nullptr, std::nullopt},
           {json::array({1, 2}), nullptr, std::nullopt},
           {nullptr, nullptr, std::nullopt},
           {"list", nullptr, std::nullopt},
       }) {
    // The body's own status plays no part in these accessors: the first case says 500, and its
    // list and reason are still read.
    const ServerReply reply{200, c.body, std::nullopt};
    EXPECT_EQ(reply.field("list"), c.field) << c.body;
    EXPECT_EQ(reply.reason(), c.reason) << c.body;
  }
}

}  // namespace
}  // namespace zelvo
