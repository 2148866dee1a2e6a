/*
 * Checks the typed settings layer that sits on two stores: ordinary values go to the plain
 * defaults file, while the upload token and social login details go to the credential store. Tests
 * write through the static setters and read back through the getters, in places after a process
 * restart so that the values must come from storage. Others cover defaults, counters, and the
 * announcement that a subject category change sends through UserDataProxy.
 */
#include "src/core/model/zelvo_user_defaults.h"

#include <gtest/gtest.h>

#include "platform/foundation/credential_store.h"
#include "platform/foundation/file_locations.h"
#include "platform/foundation/user_defaults.h"
#include "src/core/model/user_data_proxy.h"
#include "tests/support/app_test.h"

namespace zelvo {
namespace {

using json = nlohmann::json;
using Z = ZelvoUserDefaults;

class ZelvoUserDefaultsTest : public testkit::AppTest {
 protected:
  // A file that does not exist reads as empty text, so a test looking for leaks must first store
  // an ordinary value; otherwise its search would pass on nothing.
  std::string plainFile() {
    auto text = platform::readFile(platform::NSUserDefaults::standardUserDefaults().filePath());
    return text.value_or("");
  }
};

TEST_F(ZelvoUserDefaultsTest, DefaultsWhileNothingIsStored) {
  EXPECT_EQ(Z::getCurrentDBVersion(), 1);
  EXPECT_TRUE(Z::isFirstTimeVisit());
  EXPECT_FALSE(Z::isLogin());
  EXPECT_FALSE(Z::isProfileConfiged());
  EXPECT_EQ(Z::getStage(), 2);
  EXPECT_EQ(Z::getTheme(), 2);
  EXPECT_EQ(Z::getSubjectCategory(), 2);
  EXPECT_EQ(Z::getCurrentCourse(), 2);
  EXPECT_EQ(Z::getCurrentSubjectId(), 0);
  EXPECT_EQ(Z::getCurrentSectionId(), 0);
  EXPECT_EQ(Z::getPlanAnswerCount(), 0);
  EXPECT_EQ(Z::getPlanUnanswerCount(), 0);
  EXPECT_EQ(Z::getPlanTargetAnswerCount(), 0);
  EXPECT_TRUE(Z::shouldAutoSwitchThemeMode());
  EXPECT_EQ(Z::getQiniuUpToken(), std::nullopt);
  EXPECT_EQ(Z::getUserUniqueCode(), std::nullopt);
  EXPECT_EQ(Z::getLastEnterBackgroundTime(), 0);
  EXPECT_EQ(Z::getLastMessageTimestamp(), 0u);
  EXPECT_EQ(Z::getLastFavoriteTimestamp(), 0u);
  EXPECT_EQ(Z::getTokenInfoForSocialType(1), std::nullopt);
}

TEST_F(ZelvoUserDefaultsTest, CurrentCourseDefaultsByTheStoredStage) {
  // With no course stored, the default is derived from the stage: stage 1 gives course 1, stages 0
  // and 2 give course 2. Once a course is set, as with 5 below, the stage no longer matters.
  for (auto [stage, course] : {std::pair{1, 1}, {0, 2}, {2, 2}}) {
    Z::setStage(stage);
    EXPECT_EQ(Z::getCurrentCourse(), course) << "stage " << stage;
  }
  Z::setCurrentCourse(5);
  EXPECT_EQ(Z::getCurrentCourse(), 5);
}

TEST_F(ZelvoUserDefaultsTest, ValuesSurviveARestartAtFullWidth) {
  const std::int64_t big = 5000000000LL;
  // Fits in 64 unsigned bits but is above the signed maximum of 9223372036854775807. A trip
  // through a double would also spoil it, since it would round up to 2 to the 64th. The value
  // above likewise does not fit in 32 bits.
  const std::uint64_t huge = 18446744073709551000ULL;
  EXPECT_TRUE(Z::setStage(1));
  EXPECT_TRUE(Z::setTheme(0));
  EXPECT_TRUE(Z::setIsFirstTimeVisit(false));
  EXPECT_TRUE(Z::setIsLogin(true));
  EXPECT_TRUE(Z::setAutoSwitchThemeMode(false));
  EXPECT_TRUE(Z::setCurrentSubjectById(big));
  EXPECT_TRUE(Z::setPlanTargetAnswerCount(30));
  EXPECT_TRUE(Z::setLastEnterBackgroundTime(big));
  EXPECT_TRUE(Z::setLastMessageTimestamp(huge));
  EXPECT_TRUE(Z::setLastFavoriteTimestamp(huge));
  EXPECT_TRUE(Z::setUserUniqueCode("u-1"));
  EXPECT_TRUE(Z::setQiniuUpToken("up-token"));

  restartProcess();

  EXPECT_EQ(Z::getStage(), 1);
  EXPECT_EQ(Z::getTheme(), 0);
  EXPECT_FALSE(Z::isFirstTimeVisit());
  EXPECT_TRUE(Z::isLogin());
  EXPECT_FALSE(Z::shouldAutoSwitchThemeMode());
  EXPECT_EQ(Z::getCurrentSubjectId(), big);
  EXPECT_EQ(Z::getPlanTargetAnswerCount(), 30);
  EXPECT_EQ(Z::getLastEnterBackgroundTime(), big);
  EXPECT_EQ(Z::getLastMessageTimestamp(), huge);
  EXPECT_EQ(Z::getLastFavoriteTimestamp(), huge);
  EXPECT_EQ(Z::getUserUniqueCode(), "u-1");
  EXPECT_EQ(Z::getQiniuUpToken(), "up-token");
}

TEST_F(ZelvoUserDefaultsTest, CountersStepFromNothing) {
  EXPECT_TRUE(Z::increasePlanAnswerCount());
  EXPECT_EQ(Z::getPlanAnswerCount(), 1);
  EXPECT_TRUE(Z::decreasePlanUnanswerCount());
  // There is no floor at zero: stepping down from an unset counter gives -1.
  EXPECT_EQ(Z::getPlanUnanswerCount(), -1);
  Z::setPlanAnswerCount(2147483647);
  Z::increasePlanAnswerCount();
  // 2147483647 + 1 must not wrap, so the counter is wider than 32 bits.
  EXPECT_EQ(Z::getPlanAnswerCount(), 2147483648LL);
  Z::increasePlanUnanswerCount();
  Z::increasePlanUnanswerCount();
  Z::decreasePlanAnswerCount();
  // -1 from the earlier decrease, plus two increases, is 1.
  EXPECT_EQ(Z::getPlanUnanswerCount(), 1);
  EXPECT_EQ(Z::getPlanAnswerCount(), 2147483647);
}

// Besides the change itself, records what the store returns during the callback. That is how the
// test tells whether the announcement comes before or after the write.
class CategoryListener : public UserDataDelegate {
 public:
  void userDataDidChange(const json& change) override {
    changes.push_back(change);
    storedWhenTold.push_back(ZelvoUserDefaults::getSubjectCategory());
  }
  std::vector<json> changes;
  std::vector<std::int32_t> storedWhenTold;
};

TEST_F(ZelvoUserDefaultsTest, SubjectCategoryChangeIsAnnouncedBeforeItIsStored) {
  auto listener = std::make_shared<CategoryListener>();
  UserDataProxy::defaultProxy().registerDelegate(listener, {UserDataKeySubjectCategory});

  // Setting the value already in effect succeeds without an announcement, even when that value is
  // just the default and was never stored.
  EXPECT_TRUE(Z::setSubjectCategory(2));  // the default: no change
  EXPECT_TRUE(listener->changes.empty());
  EXPECT_TRUE(Z::setSubjectCategory(1));
  ASSERT_EQ(listener->changes.size(), 1u);
  EXPECT_EQ(listener->changes[0], (json{{"user_data_changed_key", 0},
                                        {"user_data_changed_new_value", 1},
                                        {"user_data_changed_old_value", 2}}));
  // The listener was told of 1 while the store still answered 2. A listener that needs the new
  // category must take it from the change, not from the getter.
  EXPECT_EQ(listener->storedWhenTold, (std::vector<std::int32_t>{2}));
  EXPECT_EQ(Z::getSubjectCategory(), 1);
  EXPECT_TRUE(Z::setSubjectCategory(1));
  EXPECT_EQ(listener->changes.size(), 1u);
}

TEST_F(ZelvoUserDefaultsTest, GenericOperations) {
  EXPECT_EQ(Z::getValue("custom_host", "none"), "none");
  // The value comes first and the key second here, the reverse of the getters.
  EXPECT_TRUE(Z::insertValue("http://127.0.0.1:1", "custom_host"));
  EXPECT_EQ(Z::getValueWithDefault("custom_host", "none"), "http://127.0.0.1:1");
  EXPECT_TRUE(Z::insertBool(false, "flag"));
  EXPECT_FALSE(Z::getBool("flag", true));
  EXPECT_TRUE(Z::getBool("unset", true));
  EXPECT_TRUE(Z::insertValue("YES", "text_flag"));
  EXPECT_TRUE(Z::getBool("text_flag", false));
  EXPECT_TRUE(Z::removeObjectForKey("custom_host"));
  EXPECT_EQ(Z::getValue("custom_host", nullptr), nullptr);
  // A stored value of the wrong kind reads as the platform converts it.
  Z::insertValue("not a number", "stage");
  // The default of 2 is for an absent value; text that is present but not numeric converts to 0.
  EXPECT_EQ(Z::getStage(), 0);
}

TEST_F(ZelvoUserDefaultsTest, SocialTokenInfoKeepsOneSlotInTheCredentialStore) {
  // Token details must be a JSON object, so an array is refused.
  EXPECT_FALSE(Z::setTokenInfoForSocialType(1, json::array()));
  EXPECT_TRUE(Z::setTokenInfoForSocialType(1, {{"access_token", "secret-a"}}));
  // Asking for type 6 returns what was stored for type 1, because there is a single slot. The
  // socialnetwork_type field added on storing tells whose details they are.
  auto info = Z::getTokenInfoForSocialType(6);
  ASSERT_TRUE(info);
  EXPECT_EQ(*info, (json{{"access_token", "secret-a"}, {"socialnetwork_type", 1}}));
  EXPECT_EQ(platform::CredentialStore::defaultStore().secret("social_network_token_info"),
            R"({"access_token":"secret-a","socialnetwork_type":1})");
}

TEST_F(ZelvoUserDefaultsTest, CredentialsNeverReachThePlainFile) {
  Z::setIsLogin(true);  // so the plain file exists
  Z::setQiniuUpToken("up-secret");
  Z::setTokenInfoForSocialType(2, {{"refresh_token", "social-secret"}});
  auto plain = plainFile();
  EXPECT_NE(plain.find("is_login"), std::string::npos);
  // Looks for the key names as well as the secret values, so even the existence of a credential
  // stays out of the plain file.
  for (const char* leak : {"up-secret", "social-secret", "qiniu_up_token", "social_network"}) {
    EXPECT_EQ(plain.find(leak), std::string::npos) << leak;
  }
  // Storing an empty optional clears the token.
  EXPECT_TRUE(Z::setQiniuUpToken(std::nullopt));
  EXPECT_EQ(Z::getQiniuUpToken(), std::nullopt);
}

}  // namespace
}  // namespace zelvo
