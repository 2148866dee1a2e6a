#pragma once

// The raw side of the database benchmarks: one sqlite3 connection kept open in WAL mode with
// synchronous NORMAL, statements prepared once and finalised with the connection.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace zelvo::bench {

class RawConnection {
 public:
  explicit RawConnection(const char* schema) {
    const auto path = std::filesystem::path(std::getenv("ZELVO_HOME")) / "raw.sqlite";
    sqlite3_open(path.c_str(), &db_);
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=NORMAL");
    exec(schema);
  }
  ~RawConnection() {
    for (auto* statement : statements_) sqlite3_finalize(statement);
    sqlite3_close(db_);
  }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  void exec(const char* sql) { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

  sqlite3_stmt* prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    statements_.push_back(statement);
    return statement;
  }

 private:
  sqlite3* db_ = nullptr;
  std::vector<sqlite3_stmt*> statements_;
};

// Reports the time of one item when every iteration handles `items` of them.
inline void reportPerItem(benchmark::State& state, const char* name, long items) {
  state.counters[name] = benchmark::Counter(static_cast<double>(state.iterations() * items),
                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace zelvo::bench
