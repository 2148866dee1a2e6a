// The answer history against the same SQL on one raw sqlite3 connection in WAL mode with
// synchronous NORMAL, in interleaved repetitions (their medians reported). Goals: each within 2x
// of raw; one recorded answer under 100 us.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/raw_sqlite.h"
#include "platform/foundation/shared_instance.h"
#include "src/core/model/date_tool.h"
#include "src/practice/item_detail.h"
#include "src/practice/item_history.h"

namespace {

using nlohmann::json;
using zelvo::ItemDetail;
using zelvo::ItemHistory;

constexpr int kAnswers = 10000;
constexpr int kPage = 20;
// Every answer is stored with this one value and the raw page query filters on it, so the filter
// passes all 10,000 rows.
constexpr std::int32_t kKemu = 1;
// A repetition of recording takes about a second.
constexpr int kRecordingRepetitions = 5;

// A qid is unique, and inserting one again replaces its row under a new id, so the row count
// equals the number of distinct qids.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS itemhistoryx (id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "qid varchar(64) not null UNIQUE ON CONFLICT REPLACE, eid varchar(64) DEFAULT null, "
    "type integer DEFAULT 1, answer INTEGER DEFAULT 0, correct INTEGER DEFAULT 0, "
    "elapsed INTEGER DEFAULT 0, sync INTEGER DEFAULT 0, "
    "created_at DATETIME DEFAULT (datetime('now','localtime')), kemu int)";
// The placeholders follow this column list, not the table's order: recordFillin binds kemu as 6,
// eid as 7 and created_at as 8.
constexpr const char* kInsert =
    "INSERT INTO itemhistoryx (qid, type, answer, correct, elapsed, kemu, eid, created_at) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
// CASE without ELSE gives NULL, which COUNT skips, so one scan yields all three counts. The lower
// bound compares as text, so it must have the layout of the stored times.
constexpr const char* kToday =
    "SELECT COUNT(id), COUNT(CASE WHEN type = 1 THEN 1 END), "
    "COUNT(CASE WHEN type = 1 AND correct = 1 THEN 1 END) FROM itemhistoryx "
    "WHERE created_at >= ?";
// Stored times have whole seconds, so many rows tie on created_at; the descending id puts the
// latest inserted first among them.
constexpr const char* kPageQuery =
    "SELECT id, qid, created_at, eid, correct FROM itemhistoryx WHERE kemu = ? "
    "ORDER BY created_at DESC, id DESC LIMIT ?";

// The recording benchmarks call this before their loops, so building the strings is not timed.
std::vector<std::string> qids() {
  std::vector<std::string> all;
  for (int i = 0; i < kAnswers; ++i) all.push_back("item-" + std::to_string(i));
  return all;
}

// The local time as the history stores it, the C library's way.
std::string localTimeText() {
  // Runs for each recorded answer, so reading and formatting the clock is part of the raw side's
  // timed work.
  const time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  char text[32];
  strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

class RawHistory {
 public:
  void exec(const char* sql) { connection_.exec(sql); }

  void recordFillin(const std::string& qid) {
    const std::string createdAt = localTimeText();
    // SQLITE_TRANSIENT makes SQLite take its own copy: bindings outlive the reset, while createdAt
    // ends with this call.
    sqlite3_bind_text(insert_, 1, qid.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insert_, 2, 2);
    sqlite3_bind_int(insert_, 3, 3);
    sqlite3_bind_int(insert_, 4, 1);
    sqlite3_bind_int(insert_, 5, 10);
    sqlite3_bind_int(insert_, 6, kKemu);
    sqlite3_bind_text(insert_, 7, "", -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert_, 8, createdAt.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(insert_);
    // A prepared statement must be reset before it can be bound and run again for the next answer.
    sqlite3_reset(insert_);
  }

  // Returns the counts as an object, or a null value when the step gives no row; the caller's
  // check of the total then fails.
  json today(const std::string& since) {
    sqlite3_bind_text(today_, 1, since.c_str(), -1, SQLITE_TRANSIENT);
    json counts;
    if (sqlite3_step(today_) == SQLITE_ROW) {
      // Result columns count from 0, though bound parameters count from 1. Of 4 choices with 3
      // correct the ratio is 0.75; the fill-ins recorded here are type 2, so choices is 0 and the
      // ratio takes the 0.0 branch instead of dividing.
      const auto choices = sqlite3_column_int64(today_, 1);
      counts = {
          {"total", sqlite3_column_int64(today_, 0)},
          {"total_choice", choices},
          {"ratio", choices ? double(sqlite3_column_int64(today_, 2)) / double(choices) : 0.0}};
    }
    // Only one step was taken, so the reset is what ends the read and frees the statement for the
    // next call.
    sqlite3_reset(today_);
    return counts;
  }

  // The page's rows as plain records, without item details or relative times.
  std::vector<json> page() {
    std::vector<json> rows;
    sqlite3_bind_int(page_, 1, kKemu);
    sqlite3_bind_int(page_, 2, kPage);
    // SQLite's pointer is valid only until the next step or reset, so the text is copied; a NULL
    // column becomes an empty string.
    auto text = [&](int column) {
      const auto* value = sqlite3_column_text(page_, column);
      return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
    };
    while (sqlite3_step(page_) == SQLITE_ROW) {
      rows.push_back({{"id", sqlite3_column_int64(page_, 0)},
                      {"qid", text(1)},
                      {"timestamp", text(2)},
                      {"eid", text(3)},
                      {"correct", sqlite3_column_int(page_, 4) == 1}});
    }
    sqlite3_reset(page_);
    return rows;
  }

 private:
  // Must stay declared before the statements: members are initialised in this order, and each
  // statement is prepared on this connection.
  zelvo::bench::RawConnection connection_{kSchema};
  sqlite3_stmt* insert_ = connection_.prepare(kInsert);
  sqlite3_stmt* today_ = connection_.prepare(kToday);
  sqlite3_stmt* page_ = connection_.prepare(kPageQuery);
};

// Built on the first call of raw() and held by pointer, so main can destroy it at a chosen moment.
std::unique_ptr<RawHistory> rawHistory;

RawHistory& raw() {
  if (!rawHistory) rawHistory = std::make_unique<RawHistory>();
  return *rawHistory;
}

// One iteration records kAnswers answers, so an iteration of 1,000 ms comes to 100 us an answer.
void perAnswer(benchmark::State& state) { zelvo::bench::reportPerItem(state, "per_answer", kAnswers); }

// Tables of 10,000 fill-in answers for the reading benchmarks, the page's items cached.
void fillHistory() {
  // Filling once is enough even when recording runs come between: each of their iterations empties
  // its table and records the same 10,000 qids again.
  static bool filled = false;
  if (filled) return;
  filled = true;
  ItemHistory& history = ItemHistory::defaultHistory();
  history.clearAllHistory();
  raw().exec("DELETE FROM itemhistoryx");
  for (const auto& qid : qids()) {
    history.addFillinItem(qid, 3, 10, "", kKemu);
    raw().recordFillin(qid);
  }
  // Runs from 9975 to 9999, 25 items: the newest 20 answers, 9980 to 9999, and five to spare.
  for (int i = kAnswers - kPage - 5; i < kAnswers; ++i) {
    const std::string qid = "item-" + std::to_string(i);
    ItemDetail::putItem(
        qid, json{{"id", qid}, {"content", "已知函数 f(x) = x² − 2x，求 f(x) 的最小值。"}}.dump());
  }
}

// Recording 10,000 fill-in answers (no report is sent for them), each its own commit.

void BM_RecordFillin_ItemHistory(benchmark::State& state) {
  ItemHistory& history = ItemHistory::defaultHistory();
  const auto all = qids();
  for (auto _ : state) {
    state.PauseTiming();
    // Each iteration starts from an empty table, with the clearing off the clock, so inserts never
    // replace earlier rows.
    history.clearAllHistory();
    state.ResumeTiming();
    for (const auto& qid : all) history.addFillinItem(qid, 3, 10, "", kKemu);
  }
  perAnswer(state);
}
// Wall time is reported because a commit can wait on the disk, which CPU time would not show.
BENCHMARK(BM_RecordFillin_ItemHistory)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(kRecordingRepetitions);

void BM_RecordFillin_Raw(benchmark::State& state) {
  const auto all = qids();
  for (auto _ : state) {
    state.PauseTiming();
    raw().exec("DELETE FROM itemhistoryx");
    state.ResumeTiming();
    for (const auto& qid : all) raw().recordFillin(qid);
  }
  perAnswer(state);
}
BENCHMARK(BM_RecordFillin_Raw)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(kRecordingRepetitions);

// Today's statistics over 10,000 answers.

void BM_TodayStats_ItemHistory(benchmark::State& state) {
  fillHistory();
  ItemHistory& history = ItemHistory::defaultHistory();
  for (auto _ : state) {
    auto today = history.getTodayData();
    // Guards against timing a query over an empty or partly filled table.
    if (today["total"] != kAnswers) state.SkipWithError("wrong total");
    benchmark::DoNotOptimize(today);
  }
}
BENCHMARK(BM_TodayStats_ItemHistory)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_TodayStats_Raw(benchmark::State& state) {
  fillHistory();
  for (auto _ : state) {
    // The start of the day is worked out anew in every iteration, so its cost counts in the raw
    // time.
    auto today = raw().today(zelvo::DateTool::getNDaysAtBeginningString(0));
    if (today["total"] != kAnswers) state.SkipWithError("wrong total");
    benchmark::DoNotOptimize(today);
  }
}
BENCHMARK(BM_TodayStats_Raw)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One 20-row history page of the newest answers.

void BM_HistoryPage_ItemHistory(benchmark::State& state) {
  fillHistory();
  ItemHistory& history = ItemHistory::defaultHistory();
  for (auto _ : state) {
    auto page = history.getHistory(std::nullopt, kPage, kKemu, false);
    if (page.size() != kPage) state.SkipWithError("wrong page size");
    benchmark::DoNotOptimize(page.data());
  }
}
BENCHMARK(BM_HistoryPage_ItemHistory)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_HistoryPage_Raw(benchmark::State& state) {
  fillHistory();
  for (auto _ : state) {
    auto page = raw().page();
    if (page.size() != kPage) state.SkipWithError("wrong page size");
    benchmark::DoNotOptimize(page.data());
  }
}
BENCHMARK(BM_HistoryPage_Raw)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // A data root of its own, so the benchmark never touches the user's files.
  char root[] = "/tmp/zelvo-history-bench-XXXXXX";
  // mkdtemp writes the unique name into root itself, hence an array and not a pointer to a
  // literal.
  if (!mkdtemp(root)) return 1;
  setenv("ZELVO_HOME", root, 1);
  // Nothing listens here: a report or fetch that went out would fail at once.
  setenv("ZELVO_GLOBAL_HOST", "http://127.0.0.1:9", 1);
  // The environment must be set by now, since the benchmarks create the histories on first use.
  zelvo::bench::runInterleavedRepetitions(argc, argv);
  // Both sides let go of their databases before the directory holding the data root is removed.
  rawHistory.reset();
  zelvo::platform::resetSharedInstances();
  std::error_code ignored;
  // The error code form does not throw, so a failed removal leaves the exit status at 0.
  std::filesystem::remove_all(root, ignored);
  return 0;
}
