/*
 * Checks what storing a textbook choice sends to the server. The main fixture scripts an answer
 * for the target path and registers the CourseProxy owner; a test then calls setMaterialName with
 * its sync flag and runs the loop until the test server has counted enough requests to inspect the
 * last one. That nothing was sent is shown by posting a marker afterwards: a count of one with the
 * marker's path leaves no room for an earlier request.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "src/core/db/zelvo_db.h"
#include "src/core/net/network_request.h"
#include "src/curriculum/course_proxy.h"
#include "tests/support/api_test.h"

namespace zelvo {
namespace {

using nlohmann::json;
using testkit::Pairs;

constexpr const char* kTarget = "/api/v1/users/math/target";

class CourseProxySyncTest : public testkit::ApiTest {
 protected:
  CourseProxySyncTest() {
    server.on("POST", kTarget).json({{"status", 200}});
    ZelvoDB::registerDB({"CourseProxy", nullptr});
  }

  CourseProxy& store() { return CourseProxy::getInstance(); }

  // The count is a lower bound, so a test that needs an exact number compares requestCount()
  // itself.
  void waitForRequests(std::size_t count) {
    EXPECT_TRUE(loop().runUntil([&] { return server.requestCount() >= count; }));
  }

  // A request of the test's own, so that once it has arrived every earlier one has too.
  void sendMarker() {
    NetworkRequest::defaultRequest().weirdPost(ZVUrl::api("/marker", json::object()), nullptr);
  }
};

TEST_F(CourseProxySyncTest, SendsTheChoiceInBodyAndQuery) {
  EXPECT_TRUE(store().setMaterialName("人教A版", "gaozhongshuxue", true));
  waitForRequests(1);

  auto seen = server.lastRequest();
  EXPECT_EQ(seen.method, "POST");
  EXPECT_EQ(seen.path, kTarget);
  // Pairs are compared in order, so _method, jiaocai and stage must arrive in this sequence in
  // both body and query.
  const Pairs expected{
      {"_method", "PUT"}, {"jiaocai", R"({"gaozhongshuxue":"人教A版"})"}, {"stage", "gaozhong"}};
  EXPECT_EQ(seen.formPairs(), expected);
  EXPECT_EQ(seen.queryPairs(), expected);
}

TEST_F(CourseProxySyncTest, AJuniorSubjectIsStillSentAsSenior) {
  EXPECT_TRUE(store().setMaterialName("北师大版", "chuzhongshuxue", true));
  waitForRequests(1);
  auto pairs = server.lastRequest().formPairs();
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(pairs[1],
            (std::pair<std::string, std::string>{"jiaocai", R"({"chuzhongshuxue":"北师大版"})"}));
  EXPECT_EQ(pairs[2].second, "gaozhong");
}

TEST_F(CourseProxySyncTest, ANameWithQuotesStillMakesValidJSON) {
  const std::string name = R"(人教"A"\版)";
  EXPECT_TRUE(store().setMaterialName(name, "gaozhongshuxue", true));
  waitForRequests(1);
  for (const auto& pairs : {server.lastRequest().formPairs(), server.lastRequest().queryPairs()}) {
    ASSERT_EQ(pairs.size(), 3u);
    // With exceptions off, bad text gives a discarded value, and the assertion below can print
    // that text.
    auto jiaocai = json::parse(pairs[1].second, nullptr, false);
    ASSERT_FALSE(jiaocai.is_discarded()) << pairs[1].second;
    EXPECT_EQ(jiaocai, json({{"gaozhongshuxue", name}}));
  }
}

TEST_F(CourseProxySyncTest, NothingIsSentWithSyncOff) {
  EXPECT_TRUE(store().setMaterialName("人教B版", "gaozhongshuxue", false));
  sendMarker();
  waitForRequests(1);
  EXPECT_EQ(server.requestCount(), 1u);
  EXPECT_EQ(server.lastRequest().path, "/api/v1/marker");
}

class CourseProxyUnopenedSyncTest : public testkit::ApiTest {};

TEST_F(CourseProxyUnopenedSyncTest, AFailedStoreSendsNothing) {
  // A directory where the database file belongs makes opening fail, so it has to exist before the
  // first database access.
  std::filesystem::create_directories(ZelvoDB::databasePath());
  EXPECT_FALSE(CourseProxy::getInstance().setMaterialName("人教A版", "gaozhongshuxue", true));
  NetworkRequest::defaultRequest().weirdPost(ZVUrl::api("/marker", json::object()), nullptr);
  EXPECT_TRUE(loop().runUntil([&] { return server.requestCount() >= 1; }));
  EXPECT_EQ(server.requestCount(), 1u);
  EXPECT_EQ(server.lastRequest().path, "/api/v1/marker");
}

}  // namespace
}  // namespace zelvo
