/*
 * Checks the guards that tie a database handle's open count, and a transaction, to a block of
 * code. A DatabaseScope opens on construction and gives back just that open on leaving, whether by
 * return or by exception. A TransactionScope also begins a transaction, then commits or rolls back
 * depending on how the block ends. The tests share one handle that is closed between steps, so
 * isOpen shows at once whether a guard gave back its open.
 */
#include "src/core/db/database_scope.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/support/app_test.h"

namespace zelvo {
namespace {

class DatabaseScopeTest : public testkit::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // This scope ends with SetUp, so each test body starts with the table made and the handle
    // closed.
    DatabaseScope scope(db);
    ASSERT_TRUE(scope);
    ASSERT_TRUE(db.executeUpdate("CREATE TABLE t (v INTEGER)"));
  }

  // Opens for itself, so it works on a closed handle and also inside another open. Failure gives
  // -1, never a believable count.
  std::int64_t rows() {
    DatabaseScope scope(db);
    auto result = db.executeQuery("SELECT count(*) FROM t");
    return result && result->next() ? result->longLongIntForColumnIndex(0) : -1;
  }

  DatabaseHandle db{home() / "scope_test.sqlite"};
};

// Leaves the scope by returning early when told to, else by throwing.
bool insertThenLeave(DatabaseHandle& db, bool returnEarly) {
  // The insert runs outside a transaction and is stored at once, so leaving by exception doesn't
  // undo it; that is why two calls leave two rows.
  DatabaseScope scope(db);
  if (!scope || !db.executeUpdate("INSERT INTO t VALUES (1)")) return false;
  if (returnEarly) return true;
  throw std::runtime_error("the work failed");
}

TEST_F(DatabaseScopeTest, ClosesOnAnEarlyReturnAndOnAnException) {
  EXPECT_TRUE(insertThenLeave(db, true));
  EXPECT_FALSE(db.isOpen());
  EXPECT_THROW(insertThenLeave(db, false), std::runtime_error);
  EXPECT_FALSE(db.isOpen());
  EXPECT_EQ(rows(), 2);
}

TEST_F(DatabaseScopeTest, EndsOnlyItsOwnOpen) {
  ASSERT_TRUE(db.open());
  { DatabaseScope inner(db); }
  EXPECT_TRUE(db.isOpen());
  db.close();
  EXPECT_FALSE(db.isOpen());
}

TEST_F(DatabaseScopeTest, AHandleThatDoesNotOpenIsNotClosedEither) {
  std::filesystem::create_directories(home() / "folder");
  DatabaseHandle folder(home() / "folder");
  DatabaseScope scope(folder);
  EXPECT_FALSE(scope);
  // The fallback -1 comes back and the function, which would give 1, isn't run.
  EXPECT_EQ(withOpenHandle(folder, -1, [](DatabaseHandle&) { return 1; }), -1);
}

TEST_F(DatabaseScopeTest, ATransactionCommitsAtTheEndAndRollsBackOnAnException) {
  {
    TransactionScope transaction(db);
    ASSERT_TRUE(transaction);
    EXPECT_TRUE(db.inTransaction());
    db.executeUpdate("INSERT INTO t VALUES (1)");
  }
  EXPECT_FALSE(db.isOpen());
  EXPECT_EQ(rows(), 1);

  // The exception passes through the scope's end, which has to undo the insert and still close the
  // handle: row 2 is gone and the count stays 1.
  EXPECT_THROW(
      {
        TransactionScope transaction(db);
        db.executeUpdate("INSERT INTO t VALUES (2)");
        throw std::runtime_error("the work failed");
      },
      std::runtime_error);
  EXPECT_FALSE(db.isOpen());
  EXPECT_EQ(rows(), 1);
}

TEST_F(DatabaseScopeTest, AnInnerTransactionJoinsTheOuterOne) {
  DatabaseScope outer(db);
  ASSERT_TRUE(db.beginTransaction());
  {
    TransactionScope inner(db);
    // SQLite refuses a BEGIN inside a transaction, so the inner scope has to notice the open one
    // and count as successful without starting its own.
    ASSERT_TRUE(inner);
    db.executeUpdate("INSERT INTO t VALUES (1)");
  }
  EXPECT_TRUE(db.inTransaction());  // the inner scope did not commit the outer transaction
  // Undoes the inner scope's insert as well, which would be impossible had that scope committed.
  ASSERT_TRUE(db.rollback());
  EXPECT_EQ(rows(), 0);
}

}  // namespace
}  // namespace zelvo
