/*
 * Breaks the database path before first use, either with a file of garbage or with a folder, and
 * calls the ZelvoDB operations one after another. None may throw or pretend to succeed: writes
 * give false, single records nullopt, lists come back empty and counts are 0. Callbacks that need
 * an open handle must not run at all, and neither may the table steps of a registered owner, which
 * ownerSteps counts.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "src/core/db/zelvo_db.h"
#include "tests/support/app_test.h"

namespace zelvo {
namespace {

// Lives outside the fixture because the owner's methods have no access to it, so the fixture's
// constructor resets it for each run.
int ownerSteps = 0;

struct CountingOwner : DBAccessible {
  std::uint64_t currentDBVersion() override { return 1; }
  std::string tableName() override { return "counting_table"; }
  // Counts the call and returns true in one expression, so the owner itself never reports a
  // failure.
  bool createDB(DatabaseHandle&) override { return ++ownerSteps > 0; }
  bool upgradeDB(DatabaseHandle&, std::uint64_t, std::uint64_t) override {
    return ++ownerSteps > 0;
  }
};
ZELVO_DB_OWNER(CountingOwner)

enum class Breakage { NotADatabase, AFolder };

// The database file is broken before the app first uses it.
class ZelvoDBBrokenFileTest : public testkit::AppTest,
                              public ::testing::WithParamInterface<Breakage> {
 protected:
  ZelvoDBBrokenFileTest() {
    ownerSteps = 0;
    const auto path = ZelvoDB::databasePath();
    if (GetParam() == Breakage::AFolder) {
      // A folder at this path makes opening the file fail.
      std::filesystem::create_directories(path);
    } else {
      // Writes 512 times 20 bytes, 10240 in all, well past the 100-byte SQLite header. SQLite
      // opens such a file without complaint and reports that it is not a database only on the
      // first access, so this covers a later failure than the folder does.
      std::ofstream garbage(path, std::ios::binary);
      for (int i = 0; i < 512; ++i) garbage << "not a database file ";
    }
  }
};

TEST_P(ZelvoDBBrokenFileTest, EveryOperationGivesItsFailureValue) {
  ZelvoDB& db = ZelvoDB::defaultDatabase();
  EXPECT_FALSE(db.createTable());
  EXPECT_FALSE(db.getFMDB().open());

  bool ran = false;
  // Both calls share one flag: it must still be false after accessDB and dbTransaction have
  // returned.
  ZelvoDB::accessDB([&](DatabaseHandle&) { ran = true; });
  ZelvoDB::dbTransaction([&](DatabaseHandle&) { ran = true; });
  // Registering would normally lead to creating or upgrading the owner's table, which needs an
  // open database.
  ZelvoDB::registerDB({"CountingOwner", nullptr});
  EXPECT_FALSE(ran);
  EXPECT_EQ(ownerSteps, 0);

  UserInfoEntity user;
  user.setUniqueId("u1");
  EXPECT_FALSE(db.insertUserInfo(user));
  // Differs from an empty table, which gives a record without values.
  EXPECT_EQ(db.getUserInfo(), std::nullopt);
  EXPECT_FALSE(db.deleteUserInfo());

  TokenInfoEntity token;
  token.setSocialNetworkType(TokenInfoEntity::kQQ);
  token.setAccessToken("t");
  EXPECT_FALSE(db.insertTokenInfo(token));
  EXPECT_EQ(db.getTokenInfoForType(TokenInfoEntity::kQQ), std::nullopt);
  EXPECT_FALSE(db.deleteTokenInfoForType(TokenInfoEntity::kQQ));
  EXPECT_FALSE(db.deleteTokenInfo());

  MessageEntity message;
  message.setMessageId("m");
  message.setType(MessageEntity::kText);
  EXPECT_FALSE(db.insertMessage(message));
  EXPECT_FALSE(db.markDeleteByMessageId("m"));
  EXPECT_FALSE(db.markDeleteAllMessage());
  EXPECT_FALSE(db.markReadByMessageId("m"));
  EXPECT_FALSE(db.isMessageExist("m"));
  // Lists and counts have no separate failure value, so a caller cannot tell a broken database
  // from one without messages.
  EXPECT_TRUE(db.getMessageForType(7).empty());
  EXPECT_TRUE(db.getMessage().empty());
  EXPECT_FALSE(db.deleteMessageById("m"));
  EXPECT_FALSE(db.deleteAllMessage());
  EXPECT_EQ(db.getUnreadMessageCount(), 0);
  EXPECT_FALSE(db.wipeDeletedMessage());
  EXPECT_FALSE(db.wipeNonDeleteMessage());
  EXPECT_FALSE(db.wipeMessage());
  EXPECT_EQ(db.getMessageCountByType(1), 0);
  EXPECT_EQ(db.getLastestTimestampOfMessage(), 0);
}

INSTANTIATE_TEST_SUITE_P(Breakages, ZelvoDBBrokenFileTest,
                         ::testing::Values(Breakage::NotADatabase, Breakage::AFolder),
                         [](const auto& info) {
                           // Puts the kind of breakage into the test's name, where the default
                           // would be a plain index.
                           return info.param == Breakage::AFolder ? "AFolder" : "NotADatabase";
                         });

}  // namespace
}  // namespace zelvo
