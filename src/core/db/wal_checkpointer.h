#pragma once

#include <sqlite3.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace zelvo {

// Copies a WAL-mode file's log back into the file on a thread of its own, so the main thread's
// commits seldom wait for the disk: a checkpoint syncs the log and the file, which costs
// milliseconds where a commit costs microseconds.
//
// It takes over the writer connection's automatic checkpoints. After a commit that leaves the log
// at `kFramesBeforeCheckpoint` frames or more, its thread runs a passive checkpoint on a
// connection of its own, which never blocks the writer. Under writes so steady that the thread
// never catches up, or when its connection does not open, the log would grow without end: at
// `kFramesBeforeWriterCheckpoint` frames the writer checkpoints itself, as without this class.
class WalCheckpointer {
 public:
  static constexpr int kFramesBeforeCheckpoint = 1000;
  static constexpr int kFramesBeforeWriterCheckpoint = 4 * kFramesBeforeCheckpoint;

  WalCheckpointer(std::filesystem::path path, sqlite3* writer);
  // Waits for the checkpoint under way or due, so the log is copied when it goes.
  ~WalCheckpointer();
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

 private:
  static int afterCommit(void* checkpointer, sqlite3* writer, const char* schema, int frames);
  void run();
  void checkpoint();
  bool openOwnConnection();

  const std::filesystem::path path_;
  sqlite3* const writer_;
  // The thread's own, touched by the thread alone until it is joined.
  sqlite3* own_ = nullptr;
  bool gaveUp_ = false;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool due_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace zelvo
