/*
 * Exercises a SQLite handle on a file in the test's home folder: counted opens, bound arguments,
 * result reading and transactions. Each successful open needs its own close, and the connection
 * ends with the last one. Updates report success as a bool and queries give null on failure, so
 * errors come back as values and the handle can go on being used. Several tests reopen the same
 * file to see what was really stored.
 */
#include "src/core/db/database_handle.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "tests/support/app_test.h"

namespace zelvo {
namespace {

class DatabaseHandleTest : public testkit::AppTest {
 protected:
  std::filesystem::path file() const { return home() / "handle_test.sqlite"; }

  // Gives -1 when the query fails or has no row, so an expected 0 can't be met by a failure.
  std::int64_t count(DatabaseHandle& db, const char* sql) {
    auto rows = db.executeQuery(sql);
    return rows && rows->next() ? rows->longLongIntForColumnIndex(0) : -1;
  }
};

TEST_F(DatabaseHandleTest, NestedOpensKeepTheHandleOpenUntilTheLastClose) {
  DatabaseHandle db(file());
  EXPECT_FALSE(db.executeUpdate("CREATE TABLE t (v TEXT)"));  // not open yet
  ASSERT_TRUE(db.open());
  ASSERT_TRUE(db.open());
  // Two opens and one close leave one open outstanding, so statements still run; the second close
  // ends the connection.
  db.close();
  EXPECT_TRUE(db.isOpen());
  EXPECT_TRUE(db.executeUpdate("CREATE TABLE t (v TEXT)"));
  db.close();
  EXPECT_FALSE(db.isOpen());
  EXPECT_FALSE(db.executeUpdate("INSERT INTO t VALUES ('x')"));
  EXPECT_EQ(db.executeQuery("SELECT * FROM t"), nullptr);
  EXPECT_TRUE(db.close());  // closing a closed handle does nothing
}

TEST_F(DatabaseHandleTest, OpensTheFileInWalModeWithSynchronousNormal) {
  DatabaseHandle db(file());
  ASSERT_TRUE(db.open());
  auto mode = db.executeQuery("PRAGMA journal_mode");
  ASSERT_TRUE(mode && mode->next());
  EXPECT_EQ(mode->stringForColumnIndex(0), "wal");
  // SQLite stores the journal mode in the file but keeps the synchronous setting per connection,
  // so this one has to be set at each real open.
  EXPECT_EQ(count(db, "PRAGMA synchronous"), 1);  // NORMAL
  db.close();
}

TEST_F(DatabaseHandleTest, AFileThatIsNotADatabaseDoesNotOpen) {
  {
    // The inner block closes the stream, so the bytes are on disk before the handle looks at them.
    // SQLite reads a file only when a statement needs it, so connecting alone would not notice the
    // bad content; open has to touch the file to return false.
    std::ofstream garbage(file(), std::ios::binary);
    garbage << std::string(4096, 'z');
  }
  DatabaseHandle db(file());
  EXPECT_FALSE(db.open());
  EXPECT_FALSE(db.isOpen());
  // A failed open must leave no count behind, or this call would work on a connection that isn't
  // there.
  EXPECT_FALSE(db.beginTransaction());

  std::filesystem::remove(file());
  EXPECT_TRUE(db.open());  // a later open tries the file again
  db.close();
}

TEST_F(DatabaseHandleTest, APathThatIsAFolderDoesNotOpen) {
  std::filesystem::create_directories(file());
  DatabaseHandle db(file());
  EXPECT_FALSE(db.open());
}

TEST_F(DatabaseHandleTest, ArgumentsAreBoundNeverReadAsStatementText) {
  DatabaseHandle db(file());
  ASSERT_TRUE(db.open());
  ASSERT_TRUE(db.executeUpdate("CREATE TABLE t (name TEXT, n INTEGER, flag INTEGER, r REAL)"));
  const std::string hostile = "x'); DROP TABLE t; --";
  // 2^40 doesn't fit in 32 bits and would be cut to 0 there, so this value checks the 64-bit path
  // both ways.
  ASSERT_TRUE(db.executeUpdate("INSERT INTO t VALUES (?, ?, ?, ?)",
                               {hostile, std::int64_t{1} << 40, true, 2.5}));
  // An empty optional and nullptr both have to become NULL, not an empty text or a zero.
  ASSERT_TRUE(db.executeUpdate("INSERT INTO t VALUES (?, ?, ?, ?)",
                               {std::optional<std::string>{}, nullptr, false, 0.0}));

  auto rows = db.executeQuery("SELECT * FROM t ORDER BY rowid");
  ASSERT_TRUE(rows && rows->next());
  EXPECT_EQ(rows->stringForColumn("name"), hostile);
  EXPECT_EQ(rows->longLongIntForColumn("n"), std::int64_t{1} << 40);
  EXPECT_TRUE(rows->boolForColumn("flag"));
  EXPECT_DOUBLE_EQ(rows->doubleForColumn("r"), 2.5);
  // An unknown column name gives the same values as a NULL would: no text, and 0 for a number.
  EXPECT_EQ(rows->stringForColumn("no_such_column"), std::nullopt);
  EXPECT_EQ(rows->intForColumn("no_such_column"), 0);
  ASSERT_TRUE(rows->next());
  EXPECT_EQ(rows->stringForColumn("name"), std::nullopt);  // NULL reads as a missing text
  EXPECT_TRUE(rows->columnIsNull("n"));
  EXPECT_FALSE(rows->next());
  // Stepping a finished SQLite statement again can start it over, so the result has to remember
  // that it reached its end.
  EXPECT_FALSE(rows->next());
  rows.reset();
  db.close();
}

TEST_F(DatabaseHandleTest, ABadStatementFailsAndTheHandleStaysUsable) {
  DatabaseHandle db(file());
  ASSERT_TRUE(db.open());
  EXPECT_FALSE(db.executeUpdate("INSERT INTO missing VALUES (1)"));
  EXPECT_EQ(db.executeQuery("SELECT * FROM missing"), nullptr);
  EXPECT_FALSE(db.lastErrorMessage().empty());
  EXPECT_TRUE(db.executeUpdate("CREATE TABLE t (v INTEGER)"));
  // One placeholder and two arguments: the statement is refused before it runs, which the count of
  // 0 confirms.
  EXPECT_FALSE(db.executeUpdate("INSERT INTO t VALUES (?)", {1, 2}));  // too many arguments
  EXPECT_EQ(count(db, "SELECT count(*) FROM t"), 0);
  db.close();
}

TEST_F(DatabaseHandleTest, TheSameQueryCanBeReadInsideItself) {
  DatabaseHandle db(file());
  ASSERT_TRUE(db.open());
  ASSERT_TRUE(db.executeUpdate("CREATE TABLE t (v INTEGER)"));
  for (int v : {1, 2, 3}) ASSERT_TRUE(db.executeUpdate("INSERT INTO t VALUES (?)", {v}));
  int pairs = 0;
  // Both loops use the same SQL text while the outer one is half read. If they shared one prepared
  // statement, the inner query would rebind and rewind the outer. For v = 1, 2, 3 the inner loop
  // finds 3, 2 and 1 rows.
  auto outer = db.executeQuery("SELECT v FROM t WHERE v >= ?", {1});
  ASSERT_TRUE(outer);
  while (outer->next()) {
    auto inner = db.executeQuery("SELECT v FROM t WHERE v >= ?", {outer->intForColumn("v")});
    while (inner && inner->next()) ++pairs;
  }
  EXPECT_EQ(pairs, 3 + 2 + 1);
  db.close();
}

TEST_F(DatabaseHandleTest, ATransactionLeftOpenAtTheLastCloseIsRolledBack) {
  DatabaseHandle db(file());
  ASSERT_TRUE(db.open());
  // Made before the transaction begins, so the rollback takes the row but leaves the table for the
  // later counts.
  ASSERT_TRUE(db.executeUpdate("CREATE TABLE t (v INTEGER)"));
  ASSERT_TRUE(db.beginTransaction());
  EXPECT_TRUE(db.inTransaction());
  ASSERT_TRUE(db.executeUpdate("INSERT INTO t VALUES (1)"));
  db.close();
  ASSERT_TRUE(db.open());
  EXPECT_FALSE(db.inTransaction());
  EXPECT_EQ(count(db, "SELECT count(*) FROM t"), 0);

  // The same steps with a commit: now the row outlives the close, and the count of 1 also shows
  // that the first row never came back.
  ASSERT_TRUE(db.beginTransaction());
  ASSERT_TRUE(db.executeUpdate("INSERT INTO t VALUES (2)"));
  ASSERT_TRUE(db.commit());
  db.close();
  ASSERT_TRUE(db.open());
  EXPECT_EQ(count(db, "SELECT count(*) FROM t"), 1);
  db.close();
}

TEST_F(DatabaseHandleTest, ACrashAfterACommitLosesNoRow) {
  {
    // The table is made and the handle destroyed before the child process starts, since a SQLite
    // connection must not be carried across a fork.
    DatabaseHandle db(file());
    ASSERT_TRUE(db.open());
    ASSERT_TRUE(db.executeUpdate("CREATE TABLE t (v INTEGER)"));
    db.close();
  }
  // The results in the child go unchecked because its process ends here; a failed insert shows up
  // below as a sum other than 7.
  EXPECT_EXIT(
      {
        DatabaseHandle db(file());
        db.open();
        db.executeUpdate("INSERT INTO t VALUES (7)");
        db.close();
        _exit(0);  // no destructor, no checkpoint
      },
      ::testing::ExitedWithCode(0), "");
  DatabaseHandle db(file());
  ASSERT_TRUE(db.open());
  EXPECT_EQ(count(db, "SELECT sum(v) FROM t"), 7);
  db.close();
}

}  // namespace
}  // namespace zelvo
