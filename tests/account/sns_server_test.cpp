/*
 * Tests the login channel of the app's own server against scripted replies. A login asks for the
 * user's info, then the status, then the study targets, and each step runs only if the one before
 * it succeeded; the results end up in the user record, the defaults, the textbook choices and the
 * credential store. The caller's handler hears the status reply, or the failure that stopped the
 * chain before it. The last two tests cover social sign-in, which reports its token to the server
 * and also takes responses from outside through the handler registered last.
 */
#include "src/account/sns_server.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/foundation/credential_store.h"
#include "platform/foundation/file_locations.h"
#include "platform/foundation/user_defaults.h"
#include "platform/services/outbox.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/curriculum/course_proxy.h"
#include "src/curriculum/stage.h"
#include "src/outside/analytics_proxy.h"
#include "src/practice/item_history.h"
#include "tests/support/api_test.h"

namespace zelvo {
namespace {

using nlohmann::json;
using Params = std::map<std::string, std::string>;

// The explicit std::int64_t fixes the type of the held value, as a bare 0 would be an int. It is
// passed where a sign-in has no OAuth object to give.
const SNS::OAuth kNoOAuth{std::int64_t{0}};

constexpr const char* kInfo = "/api/v1/users/info";
constexpr const char* kStatus = "/api/v1/users/status";
constexpr const char* kTargets = "/api/v1/users/math/target";
constexpr const char* kMessages = "/api/v1/message/get";
constexpr const char* kReport = "/api/v1/exer/report_question";

// Which block of the caller's handler ran, and with what.
struct Heard {
  // Blocks are kept in the order they ran, so a block that runs twice, or a second block after the
  // first, shows up in a comparison.
  std::vector<std::string> blocks;
  json reply;
  // Stays at -1 unless a failure block runs, as the success block gets no status.
  std::int64_t status = -1;
};

// The blocks write through a reference, so the Heard must live until the request has been
// answered.
std::shared_ptr<ZelvoAsyncJsonHandler> recording(Heard& heard) {
  return std::make_shared<ZelvoAsyncJsonHandler>(
      [&heard](const json& reply) {
        heard.blocks.push_back("success");
        heard.reply = reply;
      },
      [&heard](std::int64_t status, const json& reply) {
        heard.blocks.push_back("rest failure");
        heard.status = status;
        heard.reply = reply;
      },
      [&heard](std::int64_t status, const platform::NSError&) {
        heard.blocks.push_back("invalid data");
        heard.status = status;
      },
      [&heard](std::int64_t status, const platform::NSError&) {
        heard.blocks.push_back("http failure");
        heard.status = status;
      });
}

const json kInfoReply = {{"status", 200},  {"head", "http://img/a.png"},
                         {"sex", "女"},    {"school", "一中"},
                         {"nick", "小明"}, {"accounts", {{"qq", "q1"}}}};
const json kStatusReply = {{"status", 200}, {"code", "u-42"}, {"uptoken", "up-secret"}};
// The year is text here but is stored as the number 2027. Among the textbooks, one entry has an
// empty course and one an empty name; both must be skipped while the valid one is kept.
const json kTargetsReply = {
    {"status", 200},
    {"target_region", "北京"},
    {"target_subject", 1},
    {"target_year", "2027"},
    {"jiaocai", {{"gaozhongshuxue", "北师大版"}, {"", "人教版"}, {"gaozhongwuli", ""}}}};

class SnsServerTest : public testkit::ApiTest {
 protected:
  // Runs before each test body, so CourseProxy is registered before a login stores textbook
  // choices.
  SnsServerTest() { ZelvoDB::registerDB({"CourseProxy", nullptr}); }

  SnsServer& channel() { return SnsServer::defaultSns(); }

  // Scripts a login in which every step succeeds. A test that wants one step to fail scripts that
  // path again afterwards; calling this later would put the good reply back.
  void scriptLogin(const json& targets = kTargetsReply) {
    server.on("GET", kInfo).json(kInfoReply);
    server.on("GET", kStatus).json(kStatusReply);
    server.on("GET", kTargets).json(targets);
  }

  // Settles before returning, so the whole chain has finished and the handler no longer needs the
  // local Heard it refers to.
  Heard login() {
    Heard heard;
    EXPECT_TRUE(channel().getUserInfoWithHandler(recording(heard)));
    settle();
    return heard;
  }

  // value() throws if there is no record, so a record must exist even when no login has stored
  // anything. Tests of failed logins therefore look for empty fields, not for a missing record.
  static UserInfoEntity stored() { return ZelvoDB::defaultDatabase().getUserInfo().value(); }

  // The events in the outbox of the web-analytics stand-in.
  static std::vector<json> analyticsEvents() {
    // The outbox holds one JSON record on each line. Records of another type are passed over, and
    // a file that does not exist yet gives an empty list.
    std::vector<json> events;
    std::ifstream outbox(platform::Outbox::path("web_analytics"));
    for (std::string line; std::getline(outbox, line);) {
      if (json record = json::parse(line); record["type"] == "event") events.push_back(record);
    }
    return events;
  }

  std::vector<std::string> pathsSent() const {
    std::vector<std::string> paths;
    for (auto& request : server.requests()) paths.push_back(request.path);
    return paths;
  }
};

TEST_F(SnsServerTest, OneLoginFetchesInfoStatusAndTargetsInTurnAndStoresWhatTheyBring) {
  AnalyticsProxy::defaultProxy().setFlags(7);
  scriptLogin();
  const Heard heard = login();
  EXPECT_EQ(analyticsEvents(), (std::vector<json>{{{"type", "event"},
                                                   {"category", "login"},
                                                   {"action", "success"},
                                                   {"label", "nothing"},
                                                   {"value", 0}}}));
  // The handler runs once for the whole chain and gets the status reply, not the info or the
  // targets.
  EXPECT_EQ(heard.blocks, std::vector<std::string>{"success"});
  EXPECT_EQ(heard.reply, kStatusReply);

  // Other requests, such as the message pull, may fall between the steps, so the order is checked
  // on the three login paths alone.
  std::vector<std::string> channelPaths;
  for (auto& path : pathsSent()) {
    if (path == kInfo || path == kStatus || path == kTargets) channelPaths.push_back(path);
  }
  EXPECT_EQ(channelPaths, (std::vector<std::string>{kInfo, kStatus, kTargets}));
  EXPECT_EQ(paramsOf(requestsTo(kInfo).at(0)), Params{});
  EXPECT_EQ(paramsOf(requestsTo(kStatus).at(0)), (Params{{"stage", "gaozhong"}}));
  EXPECT_EQ(paramsOf(requestsTo(kTargets).at(0)), (Params{{"stage", "gaozhong"}}));
  // Every type of message is pulled, with nobody waiting for the reply.
  EXPECT_EQ(paramsOf(requestsTo(kMessages).at(0)),
            (Params{{"types", "text|link|wenda"}, {"stage", "gaozhong"}}));
  // The textbook choices are the server's own, so they are not sent back.
  for (auto& request : requestsTo(kTargets)) EXPECT_EQ(request.method, "GET");

  EXPECT_TRUE(ZelvoUserDefaults::isLogin());
  UserInfoEntity user = stored();
  EXPECT_EQ(user.uniqueId(), "u-42");
  EXPECT_EQ(user.avatarUri(), "http://img/a.png");
  EXPECT_EQ(user.gender(), 2);
  EXPECT_EQ(user.school(), "一中");
  EXPECT_EQ(user.nickName(), "小明");
  EXPECT_EQ(user.bindInfo(), (json{{"qq", "q1"}}));
  EXPECT_EQ(user.targetRegion(), "北京");
  EXPECT_EQ(user.targetYear(), 2027);
  EXPECT_EQ(user.subjectCategory(), 1);
  // The category is kept twice, in the record and in the defaults, and the two must agree.
  EXPECT_EQ(ZelvoUserDefaults::getSubjectCategory(), 1);

  auto& courses = CourseProxy::getInstance();
  EXPECT_EQ(courses.getCurrentMaterialNameByCourseNullable("gaozhongshuxue"), "北师大版");
  EXPECT_EQ(courses.getCurrentMaterialNameByCourseNullable("gaozhongwuli"), std::nullopt);
  EXPECT_EQ(courses.getCurrentMaterialNameByCourseNullable(""), std::nullopt);

  // The upload token is a credential: kept in the credential store, never in the plain file.
  EXPECT_EQ(ZelvoUserDefaults::getQiniuUpToken(), "up-secret");
  EXPECT_EQ(platform::CredentialStore::defaultStore().secret("qiniu_up_token"), "up-secret");
  auto plain = platform::readFile(platform::NSUserDefaults::standardUserDefaults().filePath());
  // Without the file the search below would have nothing to look through, so its absence has to
  // stop the test.
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(plain->find("up-secret"), std::string::npos);
}

TEST_F(SnsServerTest, AJuniorUserAsksTheStatusForItsStageAndTheTargetsForTheSeniorOne) {
  // Must come before the login, because the status request carries the current stage.
  Stage::defaultStage().setCurrentZelvoStage(StageJunior);
  // The reply holds senior and junior values side by side: 2027 is overwritten by 2025 and the
  // first region by the second. The year is a number here and text in kTargetsReply, and both
  // forms are accepted.
  scriptLogin({{"status", 200},
               {"target_region", "北京"},
               {"target_year", 2027},
               {"chuzhong_region", "上海"},
               {"chuzhong_year", 2025}});
  login();
  EXPECT_EQ(paramsOf(requestsTo(kStatus).at(0)), (Params{{"stage", "chuzhong"}}));
  EXPECT_EQ(paramsOf(requestsTo(kTargets).at(0)), (Params{{"stage", "gaozhong"}}));
  // The junior keys come later and win.
  EXPECT_EQ(stored().targetRegion(), "上海");
  EXPECT_EQ(stored().targetYear(), 2025);
  // An answered reply without a category means arts, in the record and the default alike.
  EXPECT_EQ(stored().subjectCategory(), 0);
  EXPECT_EQ(ZelvoUserDefaults::getSubjectCategory(), 0);
}

TEST_F(SnsServerTest, AFailedTargetsRequestKeepsTheStoredCategoryInRecordAndDefault) {
  // Starts from 1 because a reply without a category stores 0, so a failed request wrongly treated
  // as an answer would show.
  ZelvoUserDefaults::setSubjectCategory(1);
  // Two ways to fail: the HTTP status itself, and a 403 in the body of an HTTP 200. The second
  // reply also carries category 0, which must be ignored.
  for (int status : {500, 200}) {
    scriptLogin();
    if (status == 500) {
      server.on("GET", kTargets).status(500);
    } else {
      server.on("GET", kTargets).json({{"status", 403}, {"target_subject", 0}});
    }
    // The caller hears success all the same, because the handler answers to the status step and
    // not to the targets.
    EXPECT_EQ(login().blocks, std::vector<std::string>{"success"});
    EXPECT_EQ(stored().subjectCategory(), 1) << status;
    EXPECT_EQ(ZelvoUserDefaults::getSubjectCategory(), 1) << status;
    EXPECT_EQ(stored().targetRegion(), std::nullopt) << status;
  }
}

TEST_F(SnsServerTest, TheStatusStepResendsFailedAnswerReportsOnlyWhenItsStatusIs200) {
  // A choice answer whose report failed (nothing serves the report path yet).
  auto& history = ItemHistory::defaultHistory();
  history.addChoiceItem("q1", 2, true, 12, "t", 1);
  // This answer is not resent: the single report after the second login is for q1.
  history.addFillinItem("q2", 7, "t", 1);
  // The first report has to fail before the log is cleared, or that attempt would be counted as a
  // resend.
  settle();
  server.clearRequests();

  scriptLogin();
  server.on("GET", kStatus).json({{"status", 401}, {"code", "u-9"}, {"uptoken", "new"}});
  const Heard heard = login();
  // The caller still hears the reply as a success; nothing is stored and no targets are asked.
  EXPECT_EQ(heard.blocks, std::vector<std::string>{"success"});
  EXPECT_EQ(heard.reply["status"], 401);
  // The flag is set by the info step, so a refused status does not take it back.
  EXPECT_TRUE(ZelvoUserDefaults::isLogin());
  EXPECT_EQ(stored().uniqueId(), std::nullopt);
  EXPECT_EQ(ZelvoUserDefaults::getQiniuUpToken(), std::nullopt);
  EXPECT_TRUE(requestsTo(kTargets).empty());
  EXPECT_TRUE(requestsTo(kReport).empty());

  // The same login with status 200 now sends the report that was held back.
  scriptLogin();
  login();
  auto reports = requestsTo(kReport);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(paramsOf(reports[0])["qid"], "q1");
}

TEST_F(SnsServerTest, FailuresReachTheCallersMatchingBlock) {
  AnalyticsProxy::defaultProxy().setFlags(7);
  // The info request fails: nothing changes.
  server.on("GET", kInfo).status(201).json({{"status", 200}});
  Heard heard = login();
  EXPECT_EQ(heard.blocks, std::vector<std::string>{"rest failure"});
  EXPECT_EQ(heard.status, 201);
  server.on("GET", kInfo).body("not json");
  EXPECT_EQ(login().blocks, std::vector<std::string>{"invalid data"});
  EXPECT_FALSE(ZelvoUserDefaults::isLogin());
  // Login event, message pull and status request all depend on a good info reply, so two failed
  // logins leave no trace of them.
  EXPECT_TRUE(analyticsEvents().empty());
  EXPECT_TRUE(requestsTo(kMessages).empty());
  EXPECT_TRUE(requestsTo(kStatus).empty());

  // The status request fails: the login flag is set, the record is not stored.
  server.on("GET", kInfo).json(kInfoReply);
  server.on("GET", kStatus).status(502);
  // The info step has succeeded by now, so the login counts, but its data waits for the status
  // reply and is lost with it: the nickname stays empty.
  heard = login();
  EXPECT_EQ(heard.blocks, std::vector<std::string>{"http failure"});
  EXPECT_EQ(heard.status, 502);
  EXPECT_TRUE(ZelvoUserDefaults::isLogin());
  EXPECT_EQ(stored().nickName(), std::nullopt);
  EXPECT_TRUE(requestsTo(kTargets).empty());

  // No handler at all is fine. A status reply without a token keeps the one stored.
  scriptLogin();
  EXPECT_TRUE(channel().getUserInfoWithHandler(nullptr));
  settle();
  EXPECT_EQ(stored().uniqueId(), "u-42");
  // The new code replaces u-42 with u-43, while the missing token leaves the earlier one in place
  // instead of erasing it.
  server.on("GET", kStatus).json({{"status", 200}, {"code", "u-43"}});
  EXPECT_TRUE(channel().getUserInfoWithHandler(nullptr));
  settle();
  EXPECT_EQ(stored().uniqueId(), "u-43");
  EXPECT_EQ(ZelvoUserDefaults::getQiniuUpToken(), "up-secret");
}

TEST_F(SnsServerTest, InfoRepliesBecomeAFreshRecord) {
  struct Case {
    json sex;
    std::int32_t gender;
  };
  // Just the two known words give 1 and 2. Other text gives 4, and so does the number 1, which is
  // not taken as a ready-made gender.
  for (const Case& c : {Case{"男", 1}, Case{"女", 2}, Case{"其他", 4}, Case{"x", 4}, Case{1, 4}}) {
    EXPECT_EQ(channel().parseUserInfo({{"sex", c.sex}})->gender(), c.gender) << c.sex;
  }
  // Fields of the wrong kind are dropped: accounts must be an object, and a null nick counts as
  // absent. With no sex at all the gender is 0, unlike the 4 for an unknown value.
  UserInfoEntity sparse = *channel().parseUserInfo({{"accounts", "qq"}, {"nick", nullptr}});
  EXPECT_EQ(sparse.gender(), 0);
  EXPECT_TRUE(sparse.bindInfo().is_null());
  EXPECT_EQ(sparse.nickName(), std::nullopt);
  // A reply that is not an object still gives a record, with empty fields, so the result can be
  // dereferenced.
  EXPECT_EQ(channel().parseUserInfo(json::array({1}))->avatarUri(), std::nullopt);
}

TEST_F(SnsServerTest, ASocialSignInReportsTheTokenAndHandsBackTheReply) {
  std::vector<std::string> heard;
  json result;
  auto handler = SnsHandler::initWithSuccess(
      [&](const json& r) {
        heard.push_back("success");
        result = r;
      },
      [&](std::int64_t code, const std::optional<platform::NSError>& error) {
        // The text records whether an error object came along, which tells the failure cases below
        // apart.
        heard.push_back("failure " + std::to_string(code) + (error ? " with error" : ""));
      });
  // The report parameters sit two levels down. The innermost object becomes the query, with the
  // number 2 sent as text, while the outer type is not sent.
  const json params = {
      {"params",
       {{"params", {{"account_type", 2}, {"access_token", "tok"}, {"uid", "u1"}}}, {"type", 2}}}};

  server.on("GET", "/api/v1/oauth/report").json({{"status", 200}, {"created", false}});
  EXPECT_TRUE(channel().SSOLogin(params, kNoOAuth, handler));
  settle();
  EXPECT_EQ(heard, std::vector<std::string>{"success"});
  EXPECT_EQ(result["created"], false);
  EXPECT_EQ(paramsOf(server.lastRequest()),
            (Params{{"account_type", "2"}, {"access_token", "tok"}, {"uid", "u1"}}));
  // The handler stays registered after its reply, so later responses can still find it.
  EXPECT_EQ(channel().handlers().at(kSnsHandlerSSO), handler);

  struct Case {
    // Run inside the loop, so that each case scripts its reply right before its own sign-in.
    std::function<void()> script;
    std::vector<std::string> heard;
  };
  // A reply that arrives but is refused, or is not an object, calls the failure block once, with
  // 1. An HTTP status other than 200 or an unreadable body calls it twice, first with 0 and then
  // with 1. The error object comes with the second call, except for HTTP 202 with a readable body,
  // which brings none.
  const std::vector<Case> failures = {
      {[&] { server.on("GET", "/api/v1/oauth/report").json(json::array()); }, {"failure 1"}},
      {[&] { server.on("GET", "/api/v1/oauth/report").json({{"status", 403}}); }, {"failure 1"}},
      {[&] {
         server.on("GET", "/api/v1/oauth/report").status(202).json({{"status", 200}});
       },
       {"failure 0", "failure 1"}},
      {[&] { server.on("GET", "/api/v1/oauth/report").body("<html>"); },
       {"failure 0", "failure 1 with error"}},
      {[&] { server.on("GET", "/api/v1/oauth/report").status(500); },
       {"failure 0", "failure 1 with error"}},
  };
  for (const Case& c : failures) {
    heard.clear();
    c.script();
    channel().SSOLogin(params, kNoOAuth, handler);
    settle();
    EXPECT_EQ(heard, c.heard);
  }

  // A dictionary without report parameters fails at once.
  heard.clear();
  server.clearRequests();
  // Nothing is settled before the check: the failure block has already run when the call returns,
  // and no request was sent.
  EXPECT_FALSE(channel().SSOLogin({{"params", {{"type", 2}}}}, kNoOAuth, handler));
  EXPECT_EQ(heard, std::vector<std::string>{"failure 1"});
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(SnsServerTest, ResponsesReachOnlyTheNewestPendingLogin) {
  std::vector<std::string> first;
  std::vector<std::string> second;
  // The blocks capture the caller's vector, not the parameter that names it, so they remain valid
  // after record returns.
  auto record = [](std::vector<std::string>& into) {
    return SnsHandler::initWithSuccess(
        [&into](const json& r) { into.push_back("success " + r.value("extra", "")); },
        [&into](std::int64_t code, const auto&) {
          into.push_back("failure " + std::to_string(code));
        });
  };
  channel().handleResponse({{"state", "login_success"}});  // nobody pending yet

  // The delay keeps both reports unanswered while the responses below are handed in, so those must
  // come first in the lists.
  server.on("GET", "/api/v1/oauth/report")
      .delay(std::chrono::milliseconds(50))
      .json({{"status", 200}});
  const json params = {{"params", {{"params", {{"account_type", 1}}}}}};
  channel().SSOLogin(params, kNoOAuth, record(first));
  // Takes the place of the first sign-in as the pending one, so the responses below go to this
  // handler.
  channel().SSOLogin(params, kNoOAuth, record(second));
  channel().handleResponse({{"state", "login_success"}, {"extra", "x"}});
  channel().handleResponse({{"state", "login_fail"}});
  // An unknown state and a reply that is not an object are ignored: neither adds an entry to the
  // lists.
  channel().handleResponse({{"state", "other"}});
  channel().handleResponse(json::array());
  settle();
  // Each report's reply still reaches its own handler.
  EXPECT_EQ(first, std::vector<std::string>{"success "});
  // The first two entries come from the handed-in responses, with login_fail reported as 0. The
  // last is the delayed report, whose reply has no extra and so leaves nothing after the space.
  EXPECT_EQ(second, (std::vector<std::string>{"success x", "failure 0", "success "}));

  // With no entity to share, the call reports false.
  EXPECT_FALSE(channel().shareWithEntity(nullptr, record(first)));
  EXPECT_EQ(channel().handlers().size(), 2u);
  EXPECT_FALSE(channel().appAvailable());
  EXPECT_FALSE(channel().handleOpenURL("zelvo://x"));
  EXPECT_EQ(channel().urlScheme(), "");
  EXPECT_EQ(channel().handlerCount(), 0);
  EXPECT_EQ(SnsServer::getRepresentationName(), "服务器");
  EXPECT_EQ(SnsServer::getRepresentationIconName(), "");
}

}  // namespace
}  // namespace zelvo
