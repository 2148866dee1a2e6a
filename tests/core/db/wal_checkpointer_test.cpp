#include "src/core/db/wal_checkpointer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

#include "src/core/db/database_handle.h"
#include "tests/support/app_test.h"

namespace zelvo {
namespace {

class WalCheckpointerTest : public testkit::AppTest {
 protected:
  std::filesystem::path file() const { return home() / "checkpoint_test.sqlite"; }

  // The log's checkpoint sequence number, which grows each time the log starts over from its
  // beginning: that happens only once a checkpoint has copied all of it into the file.
  std::uint32_t logGeneration() const {
    std::ifstream log(file().string() + "-wal", std::ios::binary);
    unsigned char header[16] = {};
    log.read(reinterpret_cast<char*>(header), sizeof header);
    return std::uint32_t(header[12]) << 24 | std::uint32_t(header[13]) << 16 |
           std::uint32_t(header[14]) << 8 | header[15];
  }

  static void exec(sqlite3* db, const char* sql) {
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  }

  // One commit of a row the size of a page, so each commit adds a frame or two to the log.
  static void commitOnePageRow(sqlite3* db) {
    exec(db, "INSERT INTO t (v) VALUES (randomblob(3000))");
  }
};

TEST_F(WalCheckpointerTest, ItsThreadCopiesALongLogSoTheWriterStartsItOver) {
  sqlite3* writer = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &writer), SQLITE_OK);
  exec(writer, "PRAGMA journal_mode=WAL");
  exec(writer, "PRAGMA synchronous=NORMAL");
  exec(writer, "CREATE TABLE t (id INTEGER PRIMARY KEY, v BLOB)");
  const std::uint32_t before = logGeneration();
  {
    std::optional<WalCheckpointer> checkpointer;
    checkpointer.emplace(file(), writer);
    for (int i = 0; i < WalCheckpointer::kFramesBeforeCheckpoint; ++i) commitOnePageRow(writer);
    checkpointer.reset();  // waits for the checkpoint the last commits asked for
  }
  // Far below the writer's own checkpoint: only the thread can have copied the log.
  commitOnePageRow(writer);
  EXPECT_EQ(logGeneration(), before + 1);
  sqlite3_close(writer);
}

TEST_F(WalCheckpointerTest, EveryCommitOfASteadyStreamOfWritesIsKept) {
  constexpr int kRows = 3 * WalCheckpointer::kFramesBeforeWriterCheckpoint / 2;
  {
    DatabaseHandle db(file());
    ASSERT_TRUE(db.open());
    ASSERT_TRUE(db.executeUpdate("CREATE TABLE t (id INTEGER PRIMARY KEY, v BLOB)"));
    for (int i = 0; i < kRows; ++i) {
      ASSERT_TRUE(db.executeUpdate("INSERT INTO t (v) VALUES (randomblob(3000))"));
    }
    // Another connection sees every row while the writer and its checkpoints go on.
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &reader), SQLITE_OK);
    sqlite3_stmt* rows = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(reader, "SELECT count(*) FROM t", -1, &rows, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(rows), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(rows, 0), kRows);
    sqlite3_finalize(rows);
    sqlite3_close(reader);
    db.close();
  }
  DatabaseHandle reopened(file());
  ASSERT_TRUE(reopened.open());
  auto check = reopened.executeQuery("PRAGMA integrity_check");
  ASSERT_TRUE(check && check->next());
  EXPECT_EQ(check->stringForColumnIndex(0), "ok");
  auto count = reopened.executeQuery("SELECT count(*) FROM t");
  ASSERT_TRUE(count && count->next());
  EXPECT_EQ(count->longLongIntForColumnIndex(0), kRows);
  reopened.close();
}

}  // namespace
}  // namespace zelvo
