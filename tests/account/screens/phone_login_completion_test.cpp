/*
 * Feeds login replies straight into the completion step and checks which screen follows and what
 * the local store holds. Completion stores the user from the reply, then fetches info, status and
 * targets from the scripted server before moving on to the first-run configuration or the tabs. A
 * failed info fetch leaves the login page in place with a toast. When another account logs in, the
 * earlier account's data has to be wiped before its unreported answers can be sent.
 */
#include "src/account/screens/phone_login_completion.h"

#include <gtest/gtest.h>

#include "src/account/account_proxy.h"
#include "src/frame/screen_classes.h"
#include "tests/account/account_fixture.h"
#include "tests/support/screens/screen_stand_ins.h"

namespace zelvo {
namespace {

using nlohmann::json;

constexpr const char* kPhoneLoginCompletionInfo = "/api/v1/users/info";
constexpr const char* kPhoneLoginCompletionStatus = "/api/v1/users/status";
constexpr const char* kPhoneLoginCompletionTargets = "/api/v1/users/math/target";
constexpr const char* kPhoneLoginCompletionReport = "/api/v1/exer/report_question";

// Both screens are empty and differ only in type, which is enough for a cast to tell where
// completion led.
class FirstConfigScreen : public BaseThemableController {};
class LoginPage : public BaseThemableController {};

class PhoneLoginCompletionTest : public testkit::AccountTest {
 protected:
  testkit::ScreenStandIns standIns;

  PhoneLoginCompletionTest() {
    // The configuration screen is created by class name, so its replacement must be registered
    // before a completion runs.
    standIns.replace("ZVFirstConfigController", [] { return std::make_shared<FirstConfigScreen>(); });
    page = std::make_shared<LoginPage>();
    delegate->setWelcomeController(page);
    appWindow->setRootViewController(page);
    testkit::AppScreenTest::settle();
  }

  // Scripts the successful path. A test that wants one step to fail scripts that path again
  // afterwards, and the later reply takes over.
  void scriptChannel(const std::string& code) {
    server.on("GET", kPhoneLoginCompletionInfo).json({{"status", 200}, {"nick", "新昵称"}});
    server.on("GET", kPhoneLoginCompletionStatus).json({{"status", 200}, {"code", code}});
    server.on("GET", kPhoneLoginCompletionTargets).json({{"status", 200}});
  }

  // No login request is sent here, as the reply is handed over directly. Settling lets the
  // follow-up requests finish before the checks.
  void complete(const json& reply) {
    completePhoneLogin(reply, page);
    settleAll();
  }

  // Requires a stored record, since value() throws when there is none.
  static UserInfoEntity stored() { return ZelvoDB::defaultDatabase().getUserInfo().value(); }

  std::shared_ptr<LoginPage> page;
};

TEST_F(PhoneLoginCompletionTest, ANewAccountGoesToTheFirstRunConfigurationAnyOtherToTheTabs) {
  struct Case {
    json created;  // null: the key is missing
    bool firstRun;
  };
  // Both true and the number 1 mark a new account. False and a missing key lead to the tabs.
  for (const Case& c : {Case{true, true}, Case{1, true}, Case{false, false}, Case{nullptr, false}}) {
    SCOPED_TRACE(c.created.dump());
    // An earlier case may have left the tabs or another root in place, so each case starts again
    // from the login page.
    delegate->setRootController(nullptr);
    delegate->setWelcomeController(page);
    appWindow->setRootViewController(page);
    testkit::AppScreenTest::settle();
    scriptChannel("u-1");
    json reply = {{"status", 200}, {"code", "u-1"}};
    if (!c.created.is_null()) reply["created"] = c.created;
    complete(reply);
    EXPECT_EQ(std::dynamic_pointer_cast<FirstConfigScreen>(appWindow->visibleViewController()) != nullptr,
              c.firstRun);
    EXPECT_EQ(showsTabRoot(), !c.firstRun);
    EXPECT_EQ(stored().uniqueId(), "u-1");
    EXPECT_TRUE(ZelvoUserDefaults::isLogin());
    // The configuration screen lies over the login page and has to go before the next case reuses
    // that page.
    if (c.firstRun) page->dismiss(false);
  }
}

TEST_F(PhoneLoginCompletionTest, TheStatusReplyMovesOnWhateverItsStatus) {
  scriptChannel("u-1");
  // Overrides the successful status reply scripted just above. The 403 skips the targets request
  // but does not keep the user from the tabs.
  server.on("GET", kPhoneLoginCompletionStatus).json({{"status", 403}});
  complete({{"code", "u-1"}});
  EXPECT_TRUE(showsTabRoot());
  EXPECT_TRUE(requestsTo(kPhoneLoginCompletionTargets).empty());
}

TEST_F(PhoneLoginCompletionTest, AFailedFetchToastsAndKeepsTheRecordOfTheLoginReply) {
  // Only HTTP 200 counts as success: 201 fails just like 500, although the body says 200.
  for (int status : {500, 201}) {
    server.on("GET", kPhoneLoginCompletionInfo).status(status).json({{"status", 200}});
    // The code arrives as a number and is stored as the text "42", and 男 becomes gender 1. The
    // new-account mark has no effect because the fetch fails first.
    complete({{"code", 42},
              {"created", true},
              {"profile", {{"school", "一中"}, {"sex", "男"}, {"nick", "小明"}, {"extra", "x"}}}});
    auto toast = toastOnScreen();
    ASSERT_TRUE(toast) << status;
    EXPECT_EQ(toast->text, "登录失败");
    EXPECT_EQ(toast->style, 0);
    EXPECT_EQ(toast->context, 1);
    EXPECT_FALSE(showsTabRoot());
    EXPECT_EQ(appWindow->visibleViewController(), page);
    UserInfoEntity user = stored();
    EXPECT_EQ(user.uniqueId(), "42");
    EXPECT_EQ(user.school(), "一中");
    EXPECT_EQ(user.gender(), 1);
    EXPECT_EQ(user.nickName(), "小明");
    // Lets the toast run out, so the next pass cannot find this one.
    loop().advance(5);
  }
}

TEST_F(PhoneLoginCompletionTest, AnotherAccountStartsFromAWipedStoreAndNeverSendsTheEarlierAnswers) {
  struct Case {
    std::string storedId;
    json code;  // null: the reply has none
    bool wiped;
  };
  // A stored u-A followed by u-B wipes the store. The same id again, or a reply without a code,
  // keeps it.
  const std::vector<Case> cases = {
      {"u-A", "u-B", true},
      {"u-A", "u-A", false},
      {"", "u-B", false},
      {"u-A", nullptr, false},
  };
  // Reports are refused, so the seeded answer stays unreported and would be sent again by a later
  // login.
  server.on("POST", kPhoneLoginCompletionReport).json({{"status", 500}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.storedId + " then " + c.code.dump());
    // Each case starts from a wiped and newly seeded store. Requests sent while settling are
    // cleared, so the reports counted later belong to the completions.
    AccountProxy::wipeLocalData();
    testkit::seedAccount(c.storedId);
    settleAll();
    server.clearRequests();
    // The channel fails, so what the store holds is the completion's own doing.
    server.on("GET", kPhoneLoginCompletionInfo).status(500);
    json reply = {{"profile", {{"school", "二中"}}}};
    if (!c.code.is_null()) reply["code"] = c.code;
    complete(reply);

    if (c.wiped) {
      // After the wipe only the record of the new login remains.
      EXPECT_EQ(testkit::rowCount("user_info_table"), 1);
    }
    UserInfoEntity user = stored();
    EXPECT_EQ(user.uniqueId(), c.code.is_null() ? c.storedId : c.code.get<std::string>());
    EXPECT_EQ(user.school(), "二中");
    // The reply carries a school but no nickname. The seeded nickname therefore survives unless
    // the store was wiped, which shows that the reply is merged into the kept record.
    EXPECT_EQ(user.nickName() == "同学" + c.storedId, !c.wiped);
    EXPECT_EQ(testkit::rowCount("itemhistoryx"), c.wiped ? 0 : 1);
    EXPECT_EQ(testkit::rowCount("table_favorite"), c.wiped ? 0 : 1);
    EXPECT_EQ(testkit::rowCount("social_network_token_info_table"), c.wiped ? 0 : 1);
    EXPECT_EQ(testkit::rowCount("course_material_table"), c.wiped ? 0 : 1);
    // The seeded count is 7, and a wipe resets it to 0.
    EXPECT_EQ(ZelvoUserDefaults::getPlanTargetAnswerCount(), c.wiped ? 0 : 7);

    // The channel's successful login then re-sends only what is left unreported.
    scriptChannel(c.code.is_null() ? c.storedId : c.code.get<std::string>());
    // The stored id now matches the reply, so this second completion does not wipe. A kept answer
    // is sent once, and a wiped one cannot be sent.
    complete(reply);
    auto reports = requestsTo(kPhoneLoginCompletionReport);
    ASSERT_EQ(reports.size(), c.wiped ? 0u : 1u);
    if (!c.wiped) {
      // The question id is built from the stored account, which ties the report to the answer
      // seeded for it.
      EXPECT_EQ(paramsOf(reports[0])["qid"], "q-" + c.storedId);
    }
    loop().advance(5);
  }
}

}  // namespace
}  // namespace zelvo
