#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "src/core/db/zelvo_db.h"
#include "tests/support/app_test.h"

namespace zelvo {
namespace {

// What the stand-in owners were asked to do, and the versions their "code" reports.
std::vector<std::string> ownerCalls;
std::map<std::string, std::uint64_t> codeVersions;

// A table owner with one table of its own, like the real owners: the upgrade drops the table and
// runs the create step again.
class StandInOwner : public DBAccessible {
 public:
  StandInOwner(std::string className, std::string table)
      : className_(std::move(className)), table_(std::move(table)) {}

  std::uint64_t currentDBVersion() override { return codeVersions.at(className_); }
  std::string tableName() override { return table_; }
  bool createDB(DatabaseHandle& db) override {
    ownerCalls.push_back("create " + className_);
    return create(db);
  }
  bool upgradeDB(DatabaseHandle& db, std::uint64_t from, std::uint64_t to) override {
    ownerCalls.push_back("upgrade " + className_ + " " + std::to_string(from) + "->" +
                         std::to_string(to));
    // Dropping the table loses its rows, which lets a test tell the two steps apart: after an
    // upgrade rowsIn() gives 0, after a plain create step the old count stays.
    return db.executeUpdate("DROP TABLE " + table_) && create(db);
  }

 private:
  // Kept apart from createDB() so that an upgrade logs one entry, not an upgrade followed by a
  // create. IF NOT EXISTS lets the step run on each launch without failing or touching the rows.
  bool create(DatabaseHandle& db) {
    return db.executeUpdate("CREATE TABLE IF NOT EXISTS " + table_ + " (v INTEGER)");
  }

  std::string className_;
  std::string table_;
};

// The className text must equal the key in codeVersions, and launch() must use the same spelling,
// or the version lookup and the expected calls no longer match.
struct StandInCourses : StandInOwner {
  StandInCourses() : StandInOwner("StandInCourses", "stand_in_courses") {}
};
struct StandInDownloads : StandInOwner {
  StandInDownloads() : StandInOwner("StandInDownloads", "stand_in_downloads") {}
};
struct StandInOffline : StandInOwner {
  StandInOffline() : StandInOwner("StandInOffline", "stand_in_offline") {}
};

ZELVO_DB_OWNER(StandInCourses)
ZELVO_DB_OWNER(StandInDownloads)
ZELVO_DB_OWNER(StandInOffline)

using RegistryRow = std::tuple<std::string, std::string, std::int64_t>;

class ZelvoDBRegistryTest : public testkit::AppTest {
 protected:
  // The two variables outlive a fixture object, and gtest makes a new one for each test, so
  // resetting them here keeps tests independent. StandInOffline starts at 2, which leaves room for
  // a test to lower it to 1.
  ZelvoDBRegistryTest() {
    ownerCalls.clear();
    codeVersions = {{"StandInCourses", 1}, {"StandInDownloads", 1}, {"StandInOffline", 2}};
  }

  // Acts as a fresh start of the app. The log is cleared after the restart, so ownerCalls
  // afterwards holds just the calls of this registerDB. codeVersions is left alone, so a version
  // changed before launch() is what the owners report during it.
  void launch() {
    restartProcess();
    ownerCalls.clear();
    ZelvoDB::registerDB({"StandInCourses", "StandInDownloads", "StandInOffline", nullptr});
  }

  // Gives table name, class name and stored version, in that order. Tests pick rows by position,
  // so they count on rows coming back in the order they were recorded.
  static std::vector<RegistryRow> registry() {
    std::vector<RegistryRow> rows;
    ZelvoDB::accessDB([&](DatabaseHandle& db) {
      auto result = db.executeQuery("SELECT * FROM zelvo_table");
      while (result && result->next()) {
        rows.emplace_back(*result->stringForColumn("db_relative_table_name"),
                          *result->stringForColumn("db_relative_class_name"),
                          result->longLongIntForColumn("db_current_version"));
      }
    });
    return rows;
  }

  static std::int64_t rowsIn(const std::string& table) {
    // The -1 remains when the query yields no row, as for a missing table, and so differs from the
    // 0 of an empty one.
    std::int64_t count = -1;
    ZelvoDB::accessDB([&](DatabaseHandle& db) {
      auto result = db.executeQuery("SELECT count(*) FROM " + table);
      if (result && result->next()) count = result->longLongIntForColumnIndex(0);
    });
    return count;
  }

  static void addRow(const std::string& table) {
    ZelvoDB::accessDB([&](DatabaseHandle& db) {
      // ASSERT_TRUE returns from the enclosing function, here just the lambda, so the test body
      // goes on after a failed insert.
      ASSERT_TRUE(db.executeUpdate("INSERT INTO " + table + " VALUES (1)"));
    });
  }
};

// Same order as the names in launch(), because the owners are called in the order given.
const std::vector<std::string> kCreateAll = {"create StandInCourses", "create StandInDownloads",
                                             "create StandInOffline"};

TEST_F(ZelvoDBRegistryTest, FirstLaunchRecordsEachOwnerAndRunsItsCreateStepOnce) {
  launch();
  EXPECT_EQ(registry(), (std::vector<RegistryRow>{{"stand_in_courses", "StandInCourses", 1},
                                                  {"stand_in_downloads", "StandInDownloads", 1},
                                                  {"stand_in_offline", "StandInOffline", 2}}));
  EXPECT_EQ(ownerCalls, kCreateAll);
  // 0 and not -1: the table exists and is empty.
  EXPECT_EQ(rowsIn("stand_in_offline"), 0);
  EXPECT_FALSE(ZelvoDB::defaultDatabase().getFMDB().isOpen());
}

TEST_F(ZelvoDBRegistryTest, RelaunchRunsTheCreateStepsAgainAndChangesNothing) {
  launch();
  addRow("stand_in_courses");
  const auto before = registry();
  launch();
  EXPECT_EQ(ownerCalls, kCreateAll);
  EXPECT_EQ(registry(), before);
  // The row added before the second launch is still there, so the repeated create step did not
  // rebuild the table.
  EXPECT_EQ(rowsIn("stand_in_courses"), 1);
}

TEST_F(ZelvoDBRegistryTest, AVersionBumpUpgradesOnceThenCreatesOnTheLaunchAfter) {
  launch();
  addRow("stand_in_courses");
  addRow("stand_in_offline");
  // Stored version 1 now meets code version 2, while the other two owners still match their stored
  // versions.
  codeVersions["StandInCourses"] = 2;
  launch();
  // The upgraded owner gets no separate create call in the same launch, since its upgrade already
  // rebuilt the table.
  EXPECT_EQ(ownerCalls,
            (std::vector<std::string>{"upgrade StandInCourses 1->2", "create StandInDownloads",
                                      "create StandInOffline"}));
  EXPECT_EQ(std::get<2>(registry()[0]), 2);
  EXPECT_EQ(rowsIn("stand_in_courses"), 0);  // the upgrade dropped it
  EXPECT_EQ(rowsIn("stand_in_offline"), 1);
  // The stored version was raised to 2 by the launch before, so code and registry agree again and
  // the upgrade does not repeat.
  launch();
  EXPECT_EQ(ownerCalls, kCreateAll);
}

TEST_F(ZelvoDBRegistryTest, ALowerCodeVersionRunsTheCreateStepAndLowersTheStoredOne) {
  launch();
  // Code version 1 now lies below the stored 2. No downgrade step exists: the owner is simply
  // asked to create, and the registry takes over the 1.
  codeVersions["StandInOffline"] = 1;
  launch();
  EXPECT_EQ(ownerCalls, kCreateAll);
  EXPECT_EQ(std::get<2>(registry()[2]), 1);
}

TEST_F(ZelvoDBRegistryTest, ANullFirstEntryDoesNothingAndNonOwnersAreNotRecorded) {
  ZelvoDB::registerDB({nullptr, "StandInCourses"});
  ZelvoDB::registerDB({});
  EXPECT_TRUE(registry().empty());
  EXPECT_TRUE(ownerCalls.empty());

  // Entries after the null one are not read.
  ZelvoDB::registerDB(
      {"UserInfoEntity", "NoSuchClass", "StandInDownloads", nullptr, "StandInOffline"});
  // The first two names leave no row, yet they do not end the scan, so StandInDownloads behind
  // them is still recorded.
  EXPECT_EQ(registry(), (std::vector<RegistryRow>{{"stand_in_downloads", "StandInDownloads", 1}}));
  EXPECT_EQ(ownerCalls, std::vector<std::string>{"create StandInDownloads"});
  // StandInOffline stood behind the null, so its table was never made and the count stays -1.
  EXPECT_EQ(rowsIn("stand_in_offline"), -1);
}

TEST_F(ZelvoDBRegistryTest, ARecordedClassThisBuildCannotMakeIsSkipped) {
  // Planted before launch(), so the row comes first in the registry and the three real owners
  // follow it.
  ZelvoDB::accessDB([](DatabaseHandle& db) {
    ASSERT_TRUE(db.executeUpdate("INSERT INTO zelvo_table VALUES ('gone_table', 'GoneOwner', 3)"));
  });
  launch();
  EXPECT_EQ(ownerCalls, kCreateAll);
  // The row keeps its version 3: an owner that cannot be made is neither upgraded nor removed from
  // the registry.
  EXPECT_EQ(registry()[0], (RegistryRow{"gone_table", "GoneOwner", 3}));
}

TEST_F(ZelvoDBRegistryTest, AccessDBLendsTheOpenHandleAndClosesIt) {
  DatabaseHandle& shared = ZelvoDB::defaultDatabase().getFMDB();
  EXPECT_FALSE(shared.isOpen());
  bool ran = false;
  ZelvoDB::accessDB([&](DatabaseHandle& db) {
    ran = true;
    // Comparing addresses shows that the block works on the one shared handle, not on a copy or a
    // second connection.
    EXPECT_EQ(&db, &shared);
    EXPECT_TRUE(db.isOpen());
  });
  EXPECT_TRUE(ran);
  EXPECT_FALSE(shared.isOpen());
  // An empty callback is accepted by both calls and leaves the handle closed.
  ZelvoDB::accessDB(nullptr);
  ZelvoDB::dbTransaction(nullptr);
  EXPECT_FALSE(shared.isOpen());
}

TEST_F(ZelvoDBRegistryTest, DbTransactionCommitsTheBlockAndNestedOperationsJoinIt) {
  launch();
  ZelvoDB& database = ZelvoDB::defaultDatabase();
  ZelvoDB::dbTransaction([&](DatabaseHandle& db) {
    EXPECT_TRUE(db.inTransaction());
    db.executeUpdate("INSERT INTO stand_in_courses VALUES (1)");
    // An operation that opens and closes the handle inside the block stays in the transaction,
    // and so does a nested transaction.
    MessageEntity message;
    message.setMessageId("m1");
    EXPECT_TRUE(database.insertMessage(message));
    // insertMessage has finished here, but the handle must stay open because the outer block still
    // uses it.
    EXPECT_TRUE(db.isOpen());
    EXPECT_TRUE(db.inTransaction());
    bool nestedRan = false;
    ZelvoDB::dbTransaction([&](DatabaseHandle& inner) {
      nestedRan = true;
      inner.executeUpdate("INSERT INTO stand_in_courses VALUES (2)");
    });
    EXPECT_TRUE(nestedRan);
    // The end of the nested block must not commit or close: that belongs to the outermost one.
    EXPECT_TRUE(db.inTransaction());
  });
  EXPECT_FALSE(database.getFMDB().isOpen());
  // Reading after a restart shows that the rows were committed, not just visible to the connection
  // that wrote them. One insert came from the outer block and one from the nested block, hence 2.
  restartProcess();
  EXPECT_EQ(rowsIn("stand_in_courses"), 2);
  EXPECT_TRUE(ZelvoDB::defaultDatabase().isMessageExist("m1"));
}

}  // namespace
}  // namespace zelvo
