/*
 * Checks that a social token is split on storing and joined again on reading. The database row
 * holds the type's name and the plain fields, while the access token, refresh token and extra data
 * go to the credential store under that same name. The tests therefore look at both places:
 * through ZelvoDB for the joined result, and through direct SQL or CredentialStore for each half.
 * There is at most one token per type, and deleting a token has to clear both halves.
 */
#include <gtest/gtest.h>

#include "platform/foundation/credential_store.h"
#include "platform/foundation/file_locations.h"
#include "src/core/db/zelvo_db.h"
#include "tests/support/app_test.h"

namespace zelvo {
namespace {

using nlohmann::json;
using platform::CredentialStore;

class TokenInfoTest : public testkit::AppTest {
 protected:
  // The other fields are derived from the access token, so "second" gives "refresh-second" and
  // "user-second", and a field left over from an earlier insert is easy to tell. An omitted extra
  // argument is JSON null.
  static TokenInfoEntity token(std::int32_t type, const std::string& access, json extra = {}) {
    TokenInfoEntity info;
    info.setSocialNetworkType(type);
    info.setAccessToken(access);
    info.setRefreshToken("refresh-" + access);
    info.setUserId("user-" + access);
    info.setOpenId("open-" + access);
    info.setExpireTime("2026-07-01");
    info.setExtraData(std::move(extra));
    return info;
  }

  static std::int64_t tokenRows() {
    // Stays -1 if the query fails or the callback never runs, so a failure is not mistaken for an
    // empty table.
    std::int64_t count = -1;
    ZelvoDB::accessDB([&](DatabaseHandle& db) {
      auto rows = db.executeQuery("SELECT count(*) FROM social_network_token_info_table");
      if (rows && rows->next()) count = rows->longLongIntForColumnIndex(0);
    });
    return count;
  }

  ZelvoDB& db() { return ZelvoDB::defaultDatabase(); }
};

TEST_F(TokenInfoTest, ANewerTokenOfATypeReplacesTheOlderOne) {
  ASSERT_TRUE(db().insertTokenInfo(token(TokenInfoEntity::kWeixin, "first", {{"code", "c1"}})));
  // Same type, new values: the row count must stay at 1 and the extra data must be c2 alone, not a
  // mix with c1.
  ASSERT_TRUE(db().insertTokenInfo(token(TokenInfoEntity::kWeixin, "second", {{"code", "c2"}})));
  EXPECT_EQ(tokenRows(), 1);

  auto stored = db().getTokenInfoForType(TokenInfoEntity::kWeixin);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->socialNetworkType(), TokenInfoEntity::kWeixin);
  EXPECT_EQ(stored->accessToken(), "second");
  EXPECT_EQ(stored->refreshToken(), "refresh-second");
  EXPECT_EQ(stored->userId(), "user-second");
  EXPECT_EQ(stored->openId(), "open-second");
  EXPECT_EQ(stored->expireTime(), "2026-07-01");
  EXPECT_EQ(stored->extraData(), (json{{"code", "c2"}}));

  // The type is stored as text and not as its number. The same text is the key in the credential
  // store, so changing a name would cut existing rows off from their credentials.
  ZelvoDB::accessDB([](DatabaseHandle& db) {
    auto rows = db.executeQuery("SELECT social_network_type FROM social_network_token_info_table");
    ASSERT_TRUE(rows && rows->next());
    EXPECT_EQ(rows->stringForColumn("social_network_type"), "SocialNetworkTypeWeixin");
  });
}

TEST_F(TokenInfoTest, DeletingATypeRemovesItsRowAndItsCredentials) {
  EXPECT_EQ(db().getTokenInfoForType(TokenInfoEntity::kQQ), std::nullopt);
  ASSERT_TRUE(db().insertTokenInfo(token(TokenInfoEntity::kQQ, "qq")));
  ASSERT_TRUE(db().insertTokenInfo(token(TokenInfoEntity::kSinaWeibo, "weibo")));
  // Confirms that the secret exists first, so that its absence after the delete means something.
  ASSERT_TRUE(CredentialStore::defaultStore().secret("SocialNetworkTypeQQ"));

  EXPECT_TRUE(db().deleteTokenInfoForType(TokenInfoEntity::kQQ));
  EXPECT_EQ(db().getTokenInfoForType(TokenInfoEntity::kQQ), std::nullopt);
  EXPECT_EQ(CredentialStore::defaultStore().secret("SocialNetworkTypeQQ"), std::nullopt);
  // Deleting one type must leave the row of another alone.
  EXPECT_TRUE(db().getTokenInfoForType(TokenInfoEntity::kSinaWeibo));

  // Deletes the tokens of all types, so the credentials of the remaining weibo token have to go as
  // well.
  EXPECT_TRUE(db().deleteTokenInfo());
  EXPECT_EQ(tokenRows(), 0);
  EXPECT_EQ(CredentialStore::defaultStore().secret("SocialNetworkTypeSinaWeibo"), std::nullopt);
}

TEST_F(TokenInfoTest, ATokenWithoutExtraDataReadsBackWithoutIt) {
  TokenInfoEntity info;
  info.setSocialNetworkType(TokenInfoEntity::kPhone);
  info.setUserId("13800000000");
  ASSERT_TRUE(db().insertTokenInfo(info));
  auto stored = db().getTokenInfoForType(TokenInfoEntity::kPhone);
  ASSERT_TRUE(stored);
  // Missing extra data comes back as JSON null, not as an empty object, and unset texts come back
  // as nullopt.
  EXPECT_TRUE(stored->extraData().is_null());
  EXPECT_EQ(stored->accessToken(), std::nullopt);
  EXPECT_EQ(stored->openId(), std::nullopt);
  EXPECT_EQ(stored->userId(), "13800000000");
}

TEST_F(TokenInfoTest, TypesWithoutAStoredNameAreRefused) {
  // These numbers fall in the gaps around the named types 1, 2, 4, 5, 6, 7 and 9. 0 is also what
  // looking up an unknown name returns, so a failed lookup cannot be stored as a token.
  for (std::int32_t type : {0, 3, 8, 10, 11}) {
    EXPECT_FALSE(db().insertTokenInfo(token(type, "x"))) << type;
    EXPECT_EQ(db().getTokenInfoForType(type), std::nullopt) << type;
    EXPECT_FALSE(db().deleteTokenInfoForType(type)) << type;
  }
  EXPECT_EQ(tokenRows(), 0);
}

TEST_F(TokenInfoTest, NoCredentialReachesTheDatabaseFile) {
  TokenInfoEntity weixin;
  weixin.setSocialNetworkType(TokenInfoEntity::kWeixin);
  weixin.setAccessToken("ACCESS-7f3a9c");
  weixin.setRefreshToken("REFRESH-c0ffee");
  weixin.setOpenId("open-1");
  weixin.setExtraData({{"code", "WXAUTH-5d21e8"}});
  TokenInfoEntity phone;
  phone.setSocialNetworkType(TokenInfoEntity::kPhone);
  // The same code is set as access token and in the extra data, so a leak through either column
  // would be found.
  phone.setAccessToken("SMS-493817");
  phone.setUserId("13800000000");
  phone.setExtraData({{"phone", "13800000000"}, {"code", "SMS-493817"}});
  ASSERT_TRUE(db().insertTokenInfo(weixin));
  ASSERT_TRUE(db().insertTokenInfo(phone));
  ZelvoDB::accessDB([](DatabaseHandle& db) {
    // The three columns exist in the table but must stay NULL in both rows.
    auto rows = db.executeQuery(
        "SELECT count(*) FROM social_network_token_info_table WHERE access_token IS NOT NULL OR "
        "refresh_token IS NOT NULL OR social_extra_data IS NOT NULL");
    ASSERT_TRUE(rows && rows->next());
    EXPECT_EQ(rows->longLongIntForColumnIndex(0), 0);
  });
  // The code can still be read back although the row does not hold it, so it comes from the
  // credential store.
  EXPECT_EQ(db().getTokenInfoForType(TokenInfoEntity::kPhone)->extraData()["code"], "SMS-493817");

  // Whatever is on disk now: the file, its write-ahead log and its index.
  std::string bytes;
  const auto path = ZelvoDB::databasePath();
  // In write-ahead mode recent commits may be only in the -wal file, so searching the main file
  // alone could miss them. A side file that does not exist adds nothing.
  for (const std::string suffix : {"", "-wal", "-shm"}) {
    bytes += platform::readFile(path.string() + suffix).value_or("");
  }
  // Guards the search below, which would find nothing in empty input and pass.
  ASSERT_FALSE(bytes.empty());
  for (const char* secret : {"ACCESS-7f3a9c", "REFRESH-c0ffee", "WXAUTH-5d21e8", "SMS-493817"}) {
    EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
  }
}

TEST_F(TokenInfoTest, TypeNamesAndNumbers) {
  const std::pair<std::int32_t, const char*> names[] = {
      {1, "SocialNetworkTypeQQ"},        {2, "SocialNetworkTypeSinaWeibo"},
      {4, "SocialNetworkTypeAnonymous"}, {5, "SocialNetworkTypeQQZone"},
      {6, "SocialNetworkTypeWeixin"},    {7, "SocialNetworkTypeWeixinTimeline"},
      {9, "SocialNetworkTypePhone"}};
  for (const auto& [type, name] : names) {
    EXPECT_EQ(TokenInfoEntity::getSocialTypeNameForType(type), name);
    EXPECT_EQ(TokenInfoEntity::getSocialTypeFromName(name), type);
  }
  // 8 lies between two named types but has no name. In the other direction an unknown name, or one
  // in the wrong letter case, gives 0.
  EXPECT_EQ(TokenInfoEntity::getSocialTypeNameForType(8), std::nullopt);
  EXPECT_EQ(TokenInfoEntity::getSocialTypeFromName("SocialNetworkTypeSMS"), 0);
  EXPECT_EQ(TokenInfoEntity::getSocialTypeFromName("socialnetworktypeqq"), 0);
}

}  // namespace
}  // namespace zelvo
