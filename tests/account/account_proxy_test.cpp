/*
 * Drives a logout and a session check against a fake server, then reads back what they left in the
 * database, the user defaults, the cookie store, the push service and on screen. The seeding
 * helpers fill those stores first, so an empty or reset value afterwards is the work of the call
 * under test. Requests run on the loop, so a test settles before it looks at what the server
 * received. One table of expected facts serves both the logout that reaches the server and the one
 * whose host refuses connections.
 */
#include "src/account/account_proxy.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/foundation/cookie_storage.h"
#include "platform/foundation/http_client.h"
#include "platform/services/push_service.h"
#include "src/core/db/download_db_manager.h"
#include "src/practice/offline_proxy.h"
#include "tests/account/account_fixture.h"

namespace zelvo {
namespace {

using nlohmann::json;
using platform::NSHTTPCookie;
using platform::NSHTTPCookieStorage;
using Params = std::map<std::string, std::string>;

// A logout reaches this path as a GET carrying _method=DELETE, so the tests look requests up by
// path and check the method and parameters apart.
constexpr const char* kAccountAuth = "/api/v1/auth";
constexpr const char* kAccountStatus = "/api/v1/users/status";
constexpr const char* kAccountReport = "/api/v1/exer/report_question";

NSHTTPCookieStorage& cookies() { return NSHTTPCookieStorage::sharedHTTPCookieStorage(); }

// The domain has to be the host that the tests pass to cookiesForHost. With another one, the
// checks for an empty result would hold without the logout doing anything.
NSHTTPCookie hostCookie(const std::string& name, const std::string& value, const std::string& path = "/") {
  NSHTTPCookie cookie;
  cookie.name = name;
  cookie.value = value;
  cookie.domain = "127.0.0.1";
  cookie.path = path;
  return cookie;
}

// The session cookie of the fake server's host, and one on a deeper path.
void storeSessionCookies() {
  cookies().setCookie(hostCookie("_session", "s-1"));
  cookies().setCookie(hostCookie("api_hint", "h", "/api"));
}

// A message without an id is listed as an empty string, so it still shows up as a difference in
// the comparison.
std::vector<std::string> storedMessageIds() {
  std::vector<std::string> ids;
  for (auto& message : ZelvoDB::defaultDatabase().getMessage()) ids.push_back(message.messageId().value_or(""));
  return ids;
}

// What a logout must leave: emptied, reset, kept.
void expectLoggedOutState() {
  // Both sides are json so that counts, flags, strings and lists fit one table. json holds false
  // and 0 to be different, so an expected value needs the right type as well.
  struct Fact {
    std::string what;
    json now;
    json expected;
  };
  // The default "absent" tells a removed key from one reset to 0. The pull marks must read 0 after
  // a logout, while the study cache keys must be gone.
  auto value = [](const std::string& key) { return ZelvoUserDefaults::getValue(key, "absent"); };
  // Each current value is read while this table is built, so the facts are one snapshot taken at
  // the call. The rows marked as kept repeat the values written by seedDeviceState, such as "up-1"
  // and theme 1, and must change together with it. One message, "m-deleted", is expected to
  // remain.
  std::vector<Fact> facts = {
      {"user rows", testkit::rowCount("user_info_table"), 0},
      {"is_login", ZelvoUserDefaults::isLogin(), false},
      {"messages", storedMessageIds(), {"m-deleted"}},
      {"answers", testkit::rowCount("itemhistoryx"), 0},
      {"statistics", DBProxy::get_string_withKey("exe_stats_detail").has_value(), false},
      {"social tokens", testkit::rowCount("social_network_token_info_table"), 0},
      {"bound phone", ZelvoDB::defaultDatabase().getTokenInfoForType(TokenInfoEntity::kPhone).has_value(), false},
      {"favourites", testkit::rowCount("table_favorite"), 0},
      {"favourite pull mark", value(FavoriteProxy::lastTimestampKey(1)), 0},
      {"wrong-item pull mark", value(ItemHistory::syncTimestampKey(1)), 0},
      {"last_favorite_timestamp", value("last_favorite_timestamp"), 0},
      {"item_history_last_timestamp", value("item_history_last_timestamp"), 0},
      {"plan_target_answer_count", value("plan_target_answer_count"), 0},
      {"plan_answer_count", value("plan_answer_count"), 0},
      {"plan_unanswer_count", value("plan_unanswer_count"), 0},
      {"last_enter_background_time", value("last_enter_background_time"), 0},
      {"last_message_timestamp", value("last_message_timestamp"), 0},
      {"chosen textbooks", testkit::rowCount("course_material_table"), 0},
      {"textbook list kept", testkit::rowCount("course_table") > 0, true},
      {"qiniu_up_token kept", ZelvoUserDefaults::getQiniuUpToken().value_or(""), "up-1"},
      {"stage kept", ZelvoUserDefaults::getStage(), 0},
      {"subject_category kept", ZelvoUserDefaults::getSubjectCategory(), 1},
      {"first_visit kept", ZelvoUserDefaults::isFirstTimeVisit(), false},
      {"theme kept", ZelvoUserDefaults::getTheme(), 1},
      {"offline items kept", testkit::rowCount("offline_question_table"), 1},
      {"downloads kept", testkit::rowCount("download_manager_table"), 1},
      {"push registered", platform::PushService::sharedInstance().isRegistered(), false},
  };
  for (const char* key : testkit::kStudyCacheKeys) facts.push_back({key, value(key), "absent"});
  // EXPECT rather than ASSERT lets one run report each fact that differs, with its label.
  for (const Fact& fact : facts) EXPECT_EQ(fact.now, fact.expected) << fact.what;
}

// What a logout keeps, besides the data of the account.
void seedDeviceState() {
  // The offline and download classes are registered before rows are put into their tables below.
  // The list of names ends with nullptr.
  ZelvoDB::registerDB({"OfflineProxy", "DownloadDBManager", nullptr});
  testkit::seedAccount("u-1");
  ZelvoUserDefaults::setQiniuUpToken("up-1");
  ZelvoUserDefaults::setStage(0);
  ZelvoUserDefaults::setSubjectCategory(1);
  ZelvoUserDefaults::setIsFirstTimeVisit(false);
  ZelvoUserDefaults::setTheme(1);
  ZelvoDB::accessDB([](DatabaseHandle& db) {
    // Exactly one row goes in, which the "offline items kept" fact later counts as 1.
    EXPECT_TRUE(db.executeUpdate(
        "INSERT INTO offline_question_table (offline_question_kemu, offline_question_topic, "
        "offline_question_flag, offline_question_qid) VALUES (1, 't', 0, 'o1')"));
  });
  DownloadDBManager::addUrl("http://cdn/a.zip", 10, 4, "a.zip");
  // Push starts out registered, so that finding it unregistered later shows the logout's own
  // effect.
  platform::PushService::sharedInstance().registerWithDelegate({});
}

class AccountProxyTest : public testkit::AccountTest {};

TEST_F(AccountProxyTest, LogoutWipesTheAccountAndKeepsTheDevicesState) {
  seedDeviceState();
  settleAll();
  // These rows must exist before the logout; otherwise the zero counts afterwards would prove
  // nothing.
  ASSERT_EQ(testkit::rowCount("itemhistoryx"), 1);
  ASSERT_EQ(testkit::rowCount("table_favorite"), 1);
  ASSERT_EQ(testkit::rowCount("course_material_table"), 1);

  // Nothing is settled between the two calls, so the local wipe has to be complete when logout
  // returns, without waiting for the server.
  AccountProxy::logout();
  expectLoggedOutState();
  // The root screen is the caller's.
  EXPECT_FALSE(showsLoginPage());
}

TEST_F(AccountProxyTest, TheServerSessionEndsWithTheCookieThatIsThenGone) {
  storeSessionCookies();
  AccountProxy::logout();
  // The store is already empty before the loop has run, yet the request seen below still carries
  // "_session". The request must therefore take its cookies before they are deleted. The same
  // check after settling shows that the server's reply brings none back.
  EXPECT_TRUE(cookies().cookiesForHost("127.0.0.1").empty());
  settleAll();
  auto ends = requestsTo(kAccountAuth);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].method, "GET");
  EXPECT_EQ(paramsOf(ends[0]), (Params{{"_method", "DELETE"}}));
  EXPECT_EQ(ends[0].cookies["_session"], "s-1");
  EXPECT_TRUE(cookies().cookiesForHost("127.0.0.1").empty());
}

// Which of the caller's blocks ran.
std::shared_ptr<ZelvoAsyncJsonHandler> recording(std::vector<std::string>& heard) {
  // The blocks keep a reference to the list, so it must outlive the pending request; the test
  // settles before the list goes out of scope.
  return std::make_shared<ZelvoAsyncJsonHandler>(
      [&heard](const json& reply) { heard.push_back("success " + reply.dump()); },
      [&heard](std::int64_t status, const json&) { heard.push_back("rest failure " + std::to_string(status)); },
      [&heard](std::int64_t status, const platform::NSError&) { heard.push_back("invalid data"); },
      [&heard](std::int64_t status, const platform::NSError&) {
        heard.push_back("http failure " + std::to_string(status));
      });
}

// One reply of the server to the session check, and what the check makes of it.
struct SessionCase {
  const char* name;
  // This is the status of the HTTP reply, apart from the "status" inside the body. A 201 whose
  // body says 200 still counts as a rest failure.
  int httpStatus;
  std::string body;
  bool ended;   // "/auth" DELETE sent, "is_login" NO, the login page shown
  bool resent;  // the failed answer report sent again
  std::string heard;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of its raw bytes.
void PrintTo(const SessionCase& c, std::ostream* out) { *out << c.name; }

const json kUser = {{"status", 200}, {"result", "user"}, {"code", "u-1"}};
const json kGuest = {{"status", 200}, {"result", "guest"}};
// The status is text here and must still count as 200: with no "result" in the reply, the session
// ends just as it does for a guest.
const json kNoResult = {{"status", "200"}};
// It names a guest, but its own status is not 200, so it must not end the session.
const json kFailed = {{"status", 500}, {"result", "guest"}};

// Each case in a process of its own: a tab root for each is slow on a busy machine.
class SessionCheckTest : public testkit::AccountTest, public ::testing::WithParamInterface<SessionCase> {};

TEST_P(SessionCheckTest, EndsOnlyASessionTheServerNoLongerKnows) {
  const SessionCase& c = GetParam();
  testkit::seedAccount("u-1");
  settleAll();
  server.on("POST", kAccountReport).json({{"status", 500}});  // the report keeps failing, so it is resent
  showTabRoot();
  ZelvoUserDefaults::setIsLogin(true);
  // Drops the requests made by the seeding and the tab root, so that the counts below belong to
  // the session check alone.
  server.clearRequests();
  auto reply = server.on("GET", kAccountStatus);
  reply.status(c.httpStatus).body(c.body);
  // front() needs a body that is not empty, which each case provides. The "<html>" case gets no
  // JSON content type and ends in the invalid data block.
  if (c.body.front() == '{') reply.contentType("application/json");
  std::vector<std::string> heard;
  AccountProxy::sessionCheckWithHandler(recording(heard));
  settleAll();
  // Comparing the whole list also catches a second block being run for the same reply.
  EXPECT_EQ(heard, std::vector<std::string>{c.heard});
  EXPECT_EQ(paramsOf(requestsTo(kAccountStatus).at(0)), Params{});
  EXPECT_EQ(requestsTo(kAccountAuth).size(), c.ended ? 1u : 0u);
  EXPECT_EQ(ZelvoUserDefaults::isLogin(), !c.ended);
  EXPECT_EQ(showsLoginPage(), c.ended);
  EXPECT_EQ(showsTabRoot(), !c.ended);
  // Only the "user" case expects 1: a session confirmed by the server is what sends the waiting
  // report again.
  EXPECT_EQ(requestsTo(kAccountReport).size(), c.resent ? 1u : 0u);
  // The data stays in every case.
  EXPECT_EQ(ZelvoDB::defaultDatabase().getUserInfo()->uniqueId(), "u-1");
  EXPECT_EQ(testkit::rowCount("itemhistoryx"), 1);
}

// The case names become part of the test names, where GoogleTest takes only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Replies, SessionCheckTest,
    ::testing::Values(SessionCase{"user", 200, kUser.dump(), false, true, "success " + kUser.dump()},
                      SessionCase{"another_result", 200, kGuest.dump(), true, false, "success " + kGuest.dump()},
                      SessionCase{"no_result", 200, kNoResult.dump(), true, false, "success " + kNoResult.dump()},
                      SessionCase{"status_500", 200, kFailed.dump(), false, false, "success " + kFailed.dump()},
                      SessionCase{"rest_failure", 201, json{{"status", 200}}.dump(), false, false, "rest failure 201"},
                      SessionCase{"unreadable", 200, "<html>", false, false, "invalid data"},
                      SessionCase{"http_failure", 502, json{{"status", 200}}.dump(), false, false, "http failure 502"}),
    [](const ::testing::TestParamInfo<SessionCase>& info) { return std::string(info.param.name); });

TEST_F(AccountProxyTest, TheSessionCheckWithoutAHandlerStillEndsTheSession) {
  testkit::seedAccount("u-1");
  settleAll();
  showTabRoot();
  server.on("GET", kAccountStatus).json(kGuest);
  // With no handler to call, the DELETE and the login page must come from the check itself and not
  // from a caller's block.
  AccountProxy::sessionCheckWithHandler(nullptr);
  settleAll();
  EXPECT_TRUE(showsLoginPage());
}

// The global host refuses connections.
class LogoutOfflineTest : public testkit::AppTest {
 protected:
  // The address is set before a test body makes its first request. The course tree is set up here
  // because expectLoggedOutState wants rows in course_table.
  LogoutOfflineTest() {
    setenv("ZELVO_GLOBAL_HOST", testkit::FakeServer::refusedURL().c_str(), 1);
    ZelvoDB::registerDB({"CourseProxy", nullptr});
    CourseProxy::getInstance().initCourseTree();
  }
  // The environment belongs to the whole process, so a leftover value would send later tests to
  // the refusing host.
  ~LogoutOfflineTest() override { unsetenv("ZELVO_GLOBAL_HOST"); }

  void settleRequests() {
    EXPECT_TRUE(loop().runUntil([] { return platform::HttpClient::shared().pendingCount() == 0; }));
  }
};

TEST_F(LogoutOfflineTest, LogoutCompletesWithTheServerDown) {
  seedDeviceState();
  settleRequests();
  cookies().setCookie(hostCookie("_session", "s-1"));
  AccountProxy::logout();
  expectLoggedOutState();
  EXPECT_TRUE(cookies().cookiesForHost("127.0.0.1").empty());
  // The facts are checked again once the refused request has failed, since that failure must not
  // bring account data back or stop the wipe halfway.
  settleRequests();
  expectLoggedOutState();
}

}  // namespace
}  // namespace zelvo
