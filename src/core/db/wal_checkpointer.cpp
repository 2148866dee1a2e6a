/*
 * Sorts commits by log length in the writer's WAL hook: short logs are left alone, longer ones set
 * due_ and wake the thread, and very long ones are checkpointed on the spot. The mutex guards due_
 * and stopping_, and is released while the thread checkpoints so that commits need not wait for
 * it.
 */
#include "src/core/db/wal_checkpointer.h"

#include <string>

#include "platform/foundation/log.h"

namespace zelvo {

namespace {

void logFailure(std::string_view what, sqlite3* connection) {
  platform::writeLog(platform::LogLevel::Warning, "db",
                     std::string(what) + ": " + sqlite3_errmsg(connection));
}

}  // namespace

WalCheckpointer::WalCheckpointer(std::filesystem::path path, sqlite3* writer)
    : path_(std::move(path)), writer_(writer) {
  // A connection has one WAL hook, and SQLite's automatic checkpoint uses it too, so this replaces
  // that.
  sqlite3_wal_hook(writer_, &WalCheckpointer::afterCommit, this);
}

WalCheckpointer::~WalCheckpointer() {
  // The hook goes first, so no later commit can call into this object. The writer must still be
  // open here.
  sqlite3_wal_hook(writer_, nullptr, nullptr);
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
  sqlite3_close_v2(own_);
}

int WalCheckpointer::afterCommit(void* checkpointer, sqlite3* writer, const char* schema,
                                 int frames) {
  auto& self = *static_cast<WalCheckpointer*>(checkpointer);
  // At 1500 frames the thread is woken; at 4000 the committing thread does the work itself.
  if (frames >= kFramesBeforeWriterCheckpoint) {
    // Busy while the thread's checkpoint runs: the next commit tries again.
    const int result =
        sqlite3_wal_checkpoint_v2(writer, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (result != SQLITE_OK && result != SQLITE_BUSY) logFailure("checkpoint failed", writer);
    // A failed checkpoint is not passed on, since SQLite would report it as an error of the
    // statement that had already committed.
    return SQLITE_OK;
  }
  if (frames < kFramesBeforeCheckpoint) return SQLITE_OK;
  {
    std::lock_guard lock(self.mutex_);
    self.due_ = true;
    // Started by the first commit that needs it, so a short-lived log costs no thread.
    if (!self.thread_.joinable()) self.thread_ = std::thread([&self] { self.run(); });
  }
  self.wake_.notify_one();
  return SQLITE_OK;
}

void WalCheckpointer::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || due_; });
    // Tests due_ rather than stopping_, so a checkpoint requested before the stop still runs.
    if (!due_) return;
    // Cleared before the checkpoint, so a commit during it can ask for another round. Several
    // requests merge into one.
    due_ = false;
    lock.unlock();
    checkpoint();
    lock.lock();
  }
}

void WalCheckpointer::checkpoint() {
  if (!own_ && !openOwnConnection()) return;
  const int result =
      sqlite3_wal_checkpoint_v2(own_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (result != SQLITE_OK && result != SQLITE_BUSY) logFailure("checkpoint failed", own_);
}

bool WalCheckpointer::openOwnConnection() {
  if (gaveUp_) return false;
  // A new connection learns the file is in WAL mode from its first statement.
  if (sqlite3_open_v2(path_.c_str(), &own_, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
      sqlite3_exec(own_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) == SQLITE_OK) {
    return true;
  }
  // Once: the writer's own checkpoints keep the log from growing without end.
  logFailure("opening the checkpoint's connection failed", own_);
  // SQLite usually hands out a connection even when opening fails; it supplies the error text
  // above and still has to be closed.
  sqlite3_close_v2(own_);
  own_ = nullptr;
  gaveUp_ = true;
  return false;
}

}  // namespace zelvo
