// ZelvoDB against the same statements on one raw sqlite3 connection in WAL mode with synchronous
// NORMAL, in interleaved repetitions (their medians reported). Goals: listing and both kinds of
// insert within 1.5x of raw; insertMessage under 100 us.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "bench/raw_sqlite.h"
#include "platform/foundation/shared_instance.h"
#include "src/core/db/zelvo_db.h"

namespace {

using zelvo::DatabaseHandle;
using zelvo::MessageEntity;
using zelvo::ZelvoDB;

// Rows per round, and also the modulus that spreads the timestamps in makeMessage.
constexpr int kRows = 1000;

// The id is unique with REPLACE on conflict, so inserting an id again deletes the old row first.
// That is more work than a plain insert, which is why the insert benchmarks empty the table before
// each round.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS message_table ("
    "message_table_id VARCHAR(64) NOT NULL UNIQUE ON CONFLICT REPLACE, "
    "message_type VARCHAR(32) DEFAULT 'text', message_content VARCHAR(10240), "
    "message_timestamp INTEGER, message_read INTEGER DEFAULT 0, message_deleted INTEGER DEFAULT 0)";
// RawDatabase::insert binds these six placeholders by position, and the ZelvoDB transaction
// benchmark passes its values in the same order. A change to the column list must be made in all
// three places.
constexpr const char* kInsert =
    "INSERT INTO message_table (message_table_id, message_type, message_content, "
    "message_timestamp, message_read, message_deleted) VALUES (?, ?, ?, ?, ?, ?)";
// RawDatabase::list reads these columns by index, 0 to 5, so their order matters.
constexpr const char* kSelect =
    "SELECT message_table_id, message_type, message_content, message_timestamp, message_read, "
    "message_deleted FROM message_table WHERE message_type IN (?) ORDER BY message_timestamp ASC";

const std::string kContent = R"({"title":"一条消息","content":"今天的练习已经更新","url":""})";

// Builds the same message for the same number, so both sides store equal data. 7919 shares no
// factor with 1000, so the 1,000 timestamps are all different but out of order: message 1 gets
// offset 919, message 2 gets 838 and message 3 gets 757. The listing's ORDER BY therefore has real
// sorting to do.
MessageEntity makeMessage(int i, std::int32_t type) {
  MessageEntity m;
  m.setMessageId("message-" + std::to_string(i));
  m.setType(type);
  m.setMessageContent(kContent);
  m.setTimestamp(1780000000 + (i * 7919) % kRows);
  return m;
}

// The baseline: one connection with two statements prepared once and reused, so the cost of
// parsing SQL stays out of the repeated calls.
class RawDatabase {
 public:
  void exec(const char* sql) { connection_.exec(sql); }

  void insert(const MessageEntity& m) {
    // SQLITE_TRANSIENT makes SQLite copy the text during the bind, so the string need not outlive
    // this line. The id and content must be set, as makeMessage does, because both are
    // dereferenced unchecked.
    sqlite3_bind_text(insert_, 1, m.messageId()->c_str(), -1, SQLITE_TRANSIENT);
    // The column is declared VARCHAR, so SQLite stores this number as text; list() gets a number
    // back through sqlite3_column_int.
    sqlite3_bind_int64(insert_, 2, m.type());
    sqlite3_bind_text(insert_, 3, m.messageContent()->c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(insert_, 4, m.timestamp());
    sqlite3_bind_int(insert_, 5, m.read());
    sqlite3_bind_int(insert_, 6, m.deleted());
    sqlite3_step(insert_);
    // A statement must be reset before it can be bound again. The bindings survive the reset, but
    // each call overwrites all six.
    sqlite3_reset(insert_);
  }

  // The same records ZelvoDB builds, without titles (the listing benchmark lists a type that
  // has none).
  std::vector<MessageEntity> list(std::int32_t type) {
    std::vector<MessageEntity> messages;
    sqlite3_bind_int64(select_, 1, type);
    while (sqlite3_step(select_) == SQLITE_ROW) {
      MessageEntity m;
      // Keeps a NULL column apart from an empty string: the first gives nullopt, the second an
      // empty value.
      auto text = [&](int column) -> std::optional<std::string> {
        if (sqlite3_column_type(select_, column) == SQLITE_NULL) return std::nullopt;
        return std::string(reinterpret_cast<const char*>(sqlite3_column_text(select_, column)),
                           sqlite3_column_bytes(select_, column));
      };
      m.setMessageId(text(0));
      m.setType(sqlite3_column_int(select_, 1));
      m.setMessageContent(text(2));
      m.setTimestamp(sqlite3_column_int64(select_, 3));
      m.setRead(sqlite3_column_int(select_, 4) != 0);
      m.setDeleted(sqlite3_column_int(select_, 5) != 0);
      messages.push_back(std::move(m));
    }
    // Ends the read and readies the statement for the next bind.
    sqlite3_reset(select_);
    return messages;
  }

 private:
  // Must stay the first member: members are initialised in declaration order, and both statements
  // below are prepared on this connection against the table in the schema.
  zelvo::bench::RawConnection connection_{kSchema};
  sqlite3_stmt* insert_ = connection_.prepare(kInsert);
  sqlite3_stmt* select_ = connection_.prepare(kSelect);
};

std::unique_ptr<RawDatabase> rawDatabase;

// Opens the raw database on first use, so nothing is opened before main has set up its folder. The
// benchmarks share this one instance.
RawDatabase& raw() {
  if (!rawDatabase) rawDatabase = std::make_unique<RawDatabase>();
  return *rawDatabase;
}

// One iteration of the insert benchmarks makes kRows inserts, so the row count goes along with the
// counter's name.
void perCall(benchmark::State& state) { zelvo::bench::reportPerItem(state, "per_call", kRows); }

// Listing 1,000 messages by type mask.

void BM_ListByMask_ZelvoDB(benchmark::State& state) {
  ZelvoDB& db = ZelvoDB::defaultDatabase();
  db.wipeMessage();
  // Filling happens before the timing loop, so only the listing is measured.
  for (int i = 0; i < kRows; ++i) db.insertMessage(makeMessage(i, MessageEntity::kWenda));
  for (auto _ : state) {
    auto messages = db.getMessageForType(MessageEntity::kWenda);
    // Keeps the compiler from dropping a result that is otherwise used just for its size.
    benchmark::DoNotOptimize(messages.data());
    if (messages.size() != kRows) state.SkipWithError("wrong row count");
  }
}
BENCHMARK(BM_ListByMask_ZelvoDB)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ListByMask_Raw(benchmark::State& state) {
  raw().exec("DELETE FROM message_table");
  for (int i = 0; i < kRows; ++i) raw().insert(makeMessage(i, MessageEntity::kWenda));
  for (auto _ : state) {
    auto messages = raw().list(MessageEntity::kWenda);
    benchmark::DoNotOptimize(messages.data());
    if (messages.size() != kRows) state.SkipWithError("wrong row count");
  }
}
BENCHMARK(BM_ListByMask_Raw)->Unit(benchmark::kMicrosecond)->UseRealTime();

// 1,000 separate inserts, each its own commit.

void BM_InsertMessage_ZelvoDB(benchmark::State& state) {
  ZelvoDB& db = ZelvoDB::defaultDatabase();
  std::vector<MessageEntity> messages;
  for (int i = 0; i < kRows; ++i) messages.push_back(makeMessage(i, MessageEntity::kText));
  for (auto _ : state) {
    state.PauseTiming();
    // The ids repeat from round to round, so the table is emptied with the timer paused; each
    // timed round then inserts into an empty table.
    db.wipeMessage();
    state.ResumeTiming();
    for (const auto& m : messages) db.insertMessage(m);
  }
  perCall(state);
}
BENCHMARK(BM_InsertMessage_ZelvoDB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_InsertMessage_RawAutocommit(benchmark::State& state) {
  std::vector<MessageEntity> messages;
  for (int i = 0; i < kRows; ++i) messages.push_back(makeMessage(i, MessageEntity::kText));
  for (auto _ : state) {
    state.PauseTiming();
    raw().exec("DELETE FROM message_table");
    state.ResumeTiming();
    // No BEGIN has been issued, so SQLite commits after every insert.
    for (const auto& m : messages) raw().insert(m);
  }
  perCall(state);
}
BENCHMARK(BM_InsertMessage_RawAutocommit)->Unit(benchmark::kMillisecond)->UseRealTime();

// 1,000 inserts in one transaction.

void BM_InsertInTransaction_ZelvoDB(benchmark::State& state) {
  ZelvoDB& db = ZelvoDB::defaultDatabase();
  std::vector<MessageEntity> messages;
  for (int i = 0; i < kRows; ++i) messages.push_back(makeMessage(i, MessageEntity::kText));
  for (auto _ : state) {
    state.PauseTiming();
    db.wipeMessage();
    state.ResumeTiming();
    // The timed part covers the whole dbTransaction call, not just the inserts in the lambda. It
    // runs the same kInsert text as the raw side.
    ZelvoDB::dbTransaction([&](DatabaseHandle& handle) {
      for (const auto& m : messages) {
        handle.executeUpdate(kInsert, {m.messageId(), m.type(), m.messageContent(), m.timestamp(),
                                       m.read(), m.deleted()});
      }
    });
  }
  perCall(state);
}
BENCHMARK(BM_InsertInTransaction_ZelvoDB)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_InsertInTransaction_Raw(benchmark::State& state) {
  std::vector<MessageEntity> messages;
  for (int i = 0; i < kRows; ++i) messages.push_back(makeMessage(i, MessageEntity::kText));
  for (auto _ : state) {
    state.PauseTiming();
    raw().exec("DELETE FROM message_table");
    state.ResumeTiming();
    // BEGIN and COMMIT are both timed, so the cost of one commit is spread over 1,000 rows.
    raw().exec("BEGIN");
    for (const auto& m : messages) raw().insert(m);
    raw().exec("COMMIT");
  }
  perCall(state);
}
BENCHMARK(BM_InsertInTransaction_Raw)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // A data root of its own, so the benchmark never touches the user's files.
  char root[] = "/tmp/zelvo-db-bench-XXXXXX";
  // mkdtemp writes the final name into the array, so root must be a writable buffer and not a
  // pointer to a literal.
  if (!mkdtemp(root)) return 1;
  setenv("ZELVO_HOME", root, 1);
  zelvo::bench::runInterleavedRepetitions(argc, argv);
  // Destroyed here by hand, because static destruction would come only after the folder had been
  // removed. The shared instances are reset before the removal for the same reason.
  rawDatabase.reset();
  zelvo::platform::resetSharedInstances();
  std::error_code ignored;
  // With an error code passed in, a failed removal does not throw, and the program still returns
  // 0.
  std::filesystem::remove_all(root, ignored);
  return 0;
}
