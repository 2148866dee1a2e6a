#include "src/core/net/server_reply.h"

#include <gtest/gtest.h>

#include "src/core/net/request_headers.h"
#include "tests/support/api_test.h"

namespace zelvo {
namespace {

using nlohmann::json;
using platform::HttpMethod;

class ServerReplyTest : public testing::ApiTest {
 protected:
  ServerReply request(HttpMethod method, const std::string& url, const json& params = nullptr) {
    std::optional<ServerReply> reply;
    requestServerReply(method, url, params, [&](const ServerReply& r) { reply = r; });
    EXPECT_TRUE(loop().runUntil([&] { return reply.has_value(); }));
    return reply.value_or(ServerReply{});
  }
};

TEST_F(ServerReplyTest, JudgesTheStatusTheBodyAndTheBodysStatus) {
  struct Case {
    int status;
    const char* type;
    const char* body;
    bool succeeded;
    bool accepted;
    json read;
  };
  for (const auto& c : std::vector<Case>{
           {200, "application/json", R"({"status":200,"data":1})", true, true,
            {{"status", 200}, {"data", 1}}},
           {200, "application/json", R"({"status":"200"})", true, true, {{"status", "200"}}},
           {200, "application/json", R"({"status":403})", true, false, {{"status", 403}}},
           {201, "application/json", R"([1])", true, false, json{1}},
           {204, "text/plain", "", true, false, nullptr},
           {200, "text/html", "<p>", false, false, nullptr},
           {200, "application/json", "not json", false, false, nullptr},
           {404, "application/json", R"({"status":200})", false, false, {{"status", 200}}},
           {500, "text/plain", "", false, false, nullptr},
       }) {
    server.on("/api/v1/judged").status(c.status).contentType(c.type).body(c.body);
    const auto reply = request(HttpMethod::Get, server.url("/api/v1/judged"));
    EXPECT_EQ(reply.statusCode, c.status) << c.status << " " << c.body;
    EXPECT_EQ(reply.succeeded(), c.succeeded) << c.status << " " << c.body;
    EXPECT_EQ(reply.error.has_value(), !c.succeeded) << c.status << " " << c.body;
    EXPECT_EQ(reply.accepted(), c.accepted) << c.status << " " << c.body;
    EXPECT_EQ(reply.body, c.read) << c.status << " " << c.body;
  }
}

TEST_F(ServerReplyTest, NoResponseFailsWithStatusZero) {
  const auto reply = request(HttpMethod::Get, testing::FakeServer::refusedURL() + "/x");
  EXPECT_EQ(reply.statusCode, 0);
  EXPECT_FALSE(reply.succeeded());
  EXPECT_FALSE(reply.accepted());
}

TEST_F(ServerReplyTest, SendsThroughTheAppsClient) {
  server.on("/api/v1/sent").json({{"status", 200}});
  request(HttpMethod::Post, server.url("/api/v1/sent"), {{"qid", "q 1"}});
  const auto seen = server.lastRequest();
  EXPECT_EQ(seen.method, "POST");
  EXPECT_EQ(seen.body, "qid=q%201");
  for (auto& [name, value] : RequestHeaders::allHeaders()) EXPECT_EQ(seen.header(name), value) << name;
}

}  // namespace
}  // namespace zelvo
