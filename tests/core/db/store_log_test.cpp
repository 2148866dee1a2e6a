/*
 * Makes token and profile writes fail in three ways, a database that cannot be opened, missing
 * tables and a refused type, and reads the log file afterwards. Each test first looks for the
 * expected failure message, which proves that something was logged, and then checks that none of
 * the values in kSecrets appears in the text. Without the first step the second would also pass on
 * an empty log.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/foundation/file_locations.h"
#include "platform/foundation/log.h"
#include "src/core/db/zelvo_db.h"
#include "tests/support/app_test.h"

namespace zelvo {
namespace {

// What a failing store may be holding, none of which the log may show.
const char* const kSecrets[] = {
    "ACCESS-7f3a91",   // access token
    "REFRESH-c20d5e",  // refresh token
    "864209",          // SMS code
    "13800138000",     // phone number
    "Pa55w0rd!",       // password
    "AUTHCODE-55aa",   // authorisation code
};

// Spreads all six values over the token: two in their own fields, four inside the extra data, so
// that logging either part would be noticed.
TokenInfoEntity tokenFullOfSecrets(std::int32_t type) {
  TokenInfoEntity token;
  token.setSocialNetworkType(type);
  token.setAccessToken(kSecrets[0]);
  token.setRefreshToken(kSecrets[1]);
  token.setExtraData({{"sms_code", kSecrets[2]},
                      {"phone", kSecrets[3]},
                      {"password", kSecrets[4]},
                      {"code", kSecrets[5]}});
  return token;
}

class StoreLogTest : public testkit::AppTest {
 protected:
  // The base fixture is constructed before the log opens and destroyed after it closes, so the log
  // stays within the lifetime of the test's environment.
  StoreLogTest() { platform::openLogFile(); }
  ~StoreLogTest() override { platform::closeLogFile(); }

  // A log that cannot be read gives "", which makes the searches for an expected message fail.
  std::string log() const {
    return platform::readFile(platform::FileLocations::cachesDirectory() / "logs" / "zelvo.log")
        .value_or("");
  }

  void expectNoSecretLogged() const {
    const std::string text = log();
    for (const char* secret : kSecrets) {
      EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in\n" << text;
    }
  }
};

TEST_F(StoreLogTest, AFileThatDoesNotOpenIsLoggedWithoutTheTokens) {
  // A folder in place of the database file makes opening fail. It has to exist before the database
  // is first used.
  std::filesystem::create_directories(ZelvoDB::databasePath());
  ZelvoDB& db = ZelvoDB::defaultDatabase();
  EXPECT_FALSE(db.insertTokenInfo(tokenFullOfSecrets(TokenInfoEntity::kPhone)));

  EXPECT_NE(log().find("W db: opening zelvo_sqlite failed"), std::string::npos) << log();
  EXPECT_NE(log().find("the social token of "), std::string::npos) << log();
  expectNoSecretLogged();
}

TEST_F(StoreLogTest, AFailingStatementIsLoggedWithoutItsArguments) {
  ZelvoDB& db = ZelvoDB::defaultDatabase();
  // The database opens normally first, then loses its tables, so the inserts below fail in the
  // statement and not at opening.
  ZelvoDB::accessDB([](DatabaseHandle& handle) {
    handle.executeUpdate("DROP TABLE social_network_token_info_table");
    handle.executeUpdate("DROP TABLE user_info_table");
  });
  EXPECT_FALSE(db.insertTokenInfo(tokenFullOfSecrets(TokenInfoEntity::kQQ)));
  UserInfoEntity user;
  // The phone number is used as the unique id, so a log line naming the failing user's key would
  // be caught too.
  user.setUniqueId(kSecrets[3]);
  user.setExtraData({{"password", kSecrets[4]}});
  EXPECT_FALSE(db.insertUserInfo(user));

  EXPECT_NE(log().find("no such table"), std::string::npos) << log();
  expectNoSecretLogged();
}

TEST_F(StoreLogTest, ARefusedTokenIsLoggedWithoutItsFields) {
  // 99 is not a known type. The log may give the number, but none of the token's fields.
  EXPECT_FALSE(ZelvoDB::defaultDatabase().insertTokenInfo(tokenFullOfSecrets(99)));
  EXPECT_NE(log().find("type 99 was refused"), std::string::npos) << log();
  expectNoSecretLogged();
}

}  // namespace
}  // namespace zelvo
