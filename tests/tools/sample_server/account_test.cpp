/*
 * Runs the app's account code and raw requests against the sample server, covering login,
 * registration, social reports, profile saves and school search. The fixture's get and post answer
 * a Heard, whose own status is checked apart from the status field inside the reply, as a request
 * can be turned down in either place. Tests that need a session call logIn first or get one by
 * registering. The fetch helper then pulls the profile through SnsServer, and the tests read the
 * outcome from ZelvoDB, ZelvoUserDefaults and CourseProxy.
 */
#include <gtest/gtest.h>

#include "src/account/sns_server.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/curriculum/course_proxy.h"
#include "tests/tools/sample_server/sample_server_fixture.h"

namespace zelvo {
namespace {

using nlohmann::json;

class SampleAccountTest : public testkit::SampleServerTest {
 protected:
  // Registration happens before any test body, since the tests read and write textbooks through
  // CourseProxy.
  SampleAccountTest() { ZelvoDB::registerDB({"CourseProxy", nullptr}); }

  // The own-server fetch every login ends with; the names of the caller's blocks that ran.
  std::vector<std::string> fetch() {
    std::vector<std::string> blocks;
    // The returned lambda takes any arguments, so one recorder fits all four callbacks despite
    // their different signatures. It holds the local vector by reference, which is why fetch has
    // to wait for a block before returning.
    auto note = [&blocks](const char* name) {
      return [&blocks, name](auto&&...) { blocks.push_back(name); };
    };
    EXPECT_TRUE(SnsServer::defaultSns().getUserInfoWithHandler(
        std::make_shared<ZelvoAsyncJsonHandler>(note("success"), note("rest failure"),
                                                note("invalid data"), note("http failure"))));
    EXPECT_TRUE(loop().runUntil([&] { return !blocks.empty(); }));
    // Settling after the first block gives a second one time to show. Comparing the result with a
    // one-element list therefore also checks that no other block had run by then.
    settle();
    return blocks;
  }
};

TEST_F(SampleAccountTest, TheReadmeLoginAndTheFetchStoreTheStudentAndTheTextbooks) {
  const Heard login = logIn();
  EXPECT_EQ(login.status, 200);
  EXPECT_EQ(login.reply["status"], 200);
  EXPECT_EQ(login.reply["success"], true);
  // The student's account already exists on the server, so this login must not report a new one.
  EXPECT_EQ(login.reply["created"], false);
  EXPECT_EQ(login.reply["code"], student()["code"]);
  EXPECT_EQ(login.reply["profile"]["nick"], "林小泽");

  EXPECT_EQ(fetch(), std::vector<std::string>{"success"});
  EXPECT_TRUE(ZelvoUserDefaults::isLogin());
  const UserInfoEntity user = ZelvoDB::defaultDatabase().getUserInfo().value();
  EXPECT_EQ(user.uniqueId(), student()["code"].get<std::string>());
  EXPECT_EQ(user.nickName(), "林小泽");
  EXPECT_EQ(user.gender(), 2);
  EXPECT_EQ(user.school(), "北京市第四中学");
  EXPECT_EQ(user.avatarUri(), server->pictureHost() + "/avatar_student.png");
  EXPECT_EQ(user.targetRegion(), "北京");
  EXPECT_EQ(user.targetYear(), 2027);
  EXPECT_EQ(user.subjectCategory(), 1);
  EXPECT_EQ(ZelvoUserDefaults::getSubjectCategory(), 1);
  EXPECT_TRUE(ZelvoUserDefaults::getQiniuUpToken().has_value());
  auto& courses = CourseProxy::getInstance();
  EXPECT_EQ(courses.getCurrentMaterialNameByCourseNullable("gaozhongshuxue"), "人教A版");
  EXPECT_EQ(courses.getCurrentMaterialNameByCourseNullable("gaozhongwuli"), "人教版");
}

TEST_F(SampleAccountTest, WithoutASessionTheProfileIsRefusedAndTheStatusSaysGuest) {
  // With no session the fetch has to end in the HTTP failure block, not in success with an empty
  // profile.
  EXPECT_EQ(fetch(), std::vector<std::string>{"http failure"});
  EXPECT_FALSE(ZelvoUserDefaults::isLogin());
  EXPECT_EQ(get("/users/status", json::object()).reply["result"], "guest");

  logIn();
  EXPECT_EQ(get("/users/status", json::object()).reply["result"], "user");
  // The logout request ends the session its cookie names.
  EXPECT_EQ(get("/auth", {{"_method", "DELETE"}}).reply["status"], 200);
  // Asked both ways after logout: the status request still answers, now as guest, while the
  // profile request is refused with 401.
  EXPECT_EQ(get("/users/status", json::object()).reply["result"], "guest");
  EXPECT_EQ(get("/users/info", json::object()).status, 401);
}

TEST_F(SampleAccountTest, PasswordLoginTakesOnlyTheStudentsPassword) {
  struct Case {
    std::string phone;
    std::string password;
    int status;
  };
  const std::string password = student()["password"];
  // One right pair, then a wrong password, an empty one, and the right password with a number that
  // has no account.
  for (const Case& c : {Case{phone(), password, 200}, Case{phone(), password + "x", 400},
                        Case{phone(), "", 400}, Case{unregistered(), password, 400}}) {
    const Heard heard =
        post("/auth", {{"username", c.phone}, {"password", c.password}, {"_method", "PUT"}});
    EXPECT_EQ(heard.reply["status"], c.status) << c.phone << " " << c.password;
    if (c.status == 400) {
      // All three refusals share one code, so the reply does not tell an unknown number from a
      // wrong password.
      EXPECT_EQ(heard.reply["error_code"], 2000);
    }
  }
}

TEST_F(SampleAccountTest, SmsCodesAreCheckedAndCodeLoginOpensAnAccountForANewNumber) {
  EXPECT_EQ(get("/users/sms", {{"phone_number", phone()}}).reply["status"], 200);
  // This number has ten digits, one short of a mainland mobile number.
  EXPECT_EQ(get("/users/sms", {{"phone_number", "1380013800"}}).reply["reason"], "手机号码不正确");
  const Heard wrong = get("/users/verify_phone", {{"phone_number", phone()}, {"code", "000000"}});
  EXPECT_NE(wrong.reply["status"], 200);
  // A failed code check must leave the caller without a session.
  EXPECT_EQ(get("/users/status", json::object()).reply["result"], "guest");

  const Heard created =
      get("/users/verify_phone", {{"phone_number", unregistered()}, {"code", smsCode()}});
  EXPECT_EQ(created.reply["created"], true);
  // Here available means that the number has an account: the registration test sees false for this
  // number before it registers.
  EXPECT_EQ(get("/auth", {{"username", unregistered()}}).reply["available"], true);
}

TEST_F(SampleAccountTest, ASocialReportNeedsTheSessionAndATokenOrCode) {
  const json qq = {{"account_type", 1}, {"access_token", "qq-token"}, {"uid", "qq-open"}};
  // Sent before logIn with parameters that succeed below, so only the missing session can explain
  // the refusal.
  EXPECT_EQ(get("/oauth/report", qq).status, 401) << "without a session";

  logIn();
  struct Case {
    json params;
    int status;
  };
  // Types 1 and 2 bring an access token and type 6 a code. The refused cases are a type 6 with a
  // token instead, an empty token, and a report without a type; an expires_in of 0 is accepted.
  const Case cases[] = {
      {qq, 200},
      {{{"account_type", 6}, {"code", "wx-code"}}, 200},
      {{{"account_type", 2}, {"access_token", "wb-token"}, {"expires_in", 0}}, 200},
      {{{"account_type", 6}, {"access_token", "not-a-code"}}, 400},
      {{{"account_type", 1}, {"access_token", ""}}, 400},
      {{{"access_token", "qq-token"}}, 400},
  };
  for (const Case& c : cases) {
    const Heard heard = get("/oauth/report", c.params);
    EXPECT_EQ(heard.reply["status"], c.status) << c.params;
    if (c.status == 200) {
      EXPECT_EQ(heard.reply["code"], student()["code"]) << c.params;
    }
  }
  // The refused reports came last, so this also shows that a refusal does not end the session.
  EXPECT_EQ(get("/users/status", json::object()).reply["result"], "user") << "the session goes on";
}

TEST_F(SampleAccountTest, RegistrationSetsThePasswordOfTheUnregisteredNumber) {
  EXPECT_EQ(get("/auth", {{"username", unregistered()}}).reply["available"], false);
  EXPECT_EQ(get("/auth", {{"username", phone()}}).reply["available"], true);

  const json registration = {
      {"phone_number", unregistered()}, {"code", smsCode()}, {"password", "xuexi2027"}};
  const Heard heard = post("/users/bind/phone", registration, true);
  EXPECT_EQ(heard.reply["success"], true);
  EXPECT_EQ(heard.reply["created"], true);
  // No logIn comes before this, so the fetch succeeds only because registering opened a session.
  EXPECT_EQ(fetch(), std::vector<std::string>{"success"});
  EXPECT_FALSE(ZelvoDB::defaultDatabase().getUserInfo()->uniqueId().value_or("").empty());

  // A login by password proves that the password was stored, which the session from registering
  // would not show.
  const Heard login = post("/auth", {{"username", unregistered()}, {"password", "xuexi2027"}, {"_method", "PUT"}});
  EXPECT_EQ(login.reply["status"], 200);
  // Recovery of the same number sets the password again and makes nothing new.
  EXPECT_EQ(post("/users/bind/phone", registration, true).reply["created"], false);
}

TEST_F(SampleAccountTest, SavesOfTheProfileTargetsAndTextbooksComeBackWithTheNextFetch) {
  logIn();
  EXPECT_TRUE(CourseProxy::getInstance().setMaterialName("北师大版", "gaozhongshuxue", true));
  // Lets the work started by the textbook change finish before the other saves and the local wipe.
  settle();
  EXPECT_EQ(post("/users/info", {{"school", "上海中学"}, {"_method", "POST"}}).reply["status"], 200);
  EXPECT_EQ(post("/users/math/target", {{"stage", "gaozhong"},
                                        {"target_year", 2028},
                                        {"target_region", "上海"},
                                        {"target_subject", 0},
                                        {"_method", "PUT"}})
                .reply["status"],
            200);
  // A year that is not a number is refused, and the 2028 read back below shows that the earlier
  // save survived it.
  EXPECT_EQ(post("/users/math/target", {{"target_year", "明年"}, {"_method", "PUT"}}).status, 400);

  // Empties the local textbooks, so the names checked below must come from the fetch and not from
  // what setMaterialName left behind.
  CourseProxy::getInstance().deleteAll();
  EXPECT_EQ(fetch(), std::vector<std::string>{"success"});
  const UserInfoEntity user = ZelvoDB::defaultDatabase().getUserInfo().value();
  EXPECT_EQ(user.school(), "上海中学");
  EXPECT_EQ(user.targetRegion(), "上海");
  EXPECT_EQ(user.targetYear(), 2028);
  EXPECT_EQ(user.subjectCategory(), 0);
  auto& courses = CourseProxy::getInstance();
  EXPECT_EQ(courses.getCurrentMaterialNameByCourseNullable("gaozhongshuxue"), "北师大版");
  // Only the mathematics textbook was changed; physics must keep the one it had at the first
  // login.
  EXPECT_EQ(courses.getCurrentMaterialNameByCourseNullable("gaozhongwuli"), "人教版");
}

TEST_F(SampleAccountTest, TheSchoolSearchFindsSchoolsByNameOrPosition) {
  const json byName = get("/geo/near", {{"key", "附属"}}).reply["schools"];
  ASSERT_FALSE(byName.empty());
  for (auto& school : byName) EXPECT_NE(school.get<std::string>().find("附属"), std::string::npos);
  // A position alone is enough, without a name.
  EXPECT_FALSE(get("/geo/near", {{"lng", 116.4}, {"lat", 39.9}}).reply["schools"].empty());
  // An empty search bar sends an empty name.
  EXPECT_FALSE(get("/geo/near", {{"key", ""}}).reply["schools"].empty());
  // A request with neither name nor position is refused, unlike the empty name above, which still
  // lists schools.
  EXPECT_EQ(get("/geo/near", json::object()).status, 400);
}

}  // namespace
}  // namespace zelvo
