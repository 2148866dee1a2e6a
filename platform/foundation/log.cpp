/*
 * Writes log lines, stamped in UTC, to a size-limited file, and warnings and errors to stderr too.
 * openLogFile sets the path and stream that writeLog needs; before it, or after closeLogFile, only
 * stderr gets anything. One mutex guards the stream, path and size, so lines from different
 * threads do not mix.
 */
#include "platform/foundation/log.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "platform/foundation/clock.h"
#include "platform/foundation/file_locations.h"

namespace zelvo::platform {

namespace {

constexpr std::uintmax_t kFileLimit = 1024 * 1024;

struct LogFile {
  std::mutex mutex;
  std::filesystem::path path;
  std::ofstream stream;
  std::uintmax_t size = 0;
};

// Outlives every static that may log while it goes.
LogFile& logFile() {
  static auto* file = new LogFile;
  return *file;
}

char levelLetter(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return 'D';
    case LogLevel::Info:
      return 'I';
    case LogLevel::Warning:
      return 'W';
    case LogLevel::Error:
      return 'E';
  }
  return '?';
}

std::string timeText() {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(
      std::chrono::time_point_cast<std::chrono::seconds>(clock().wallNow()));
  std::tm parts{};
  // The reentrant form matters here, as writeLog calls this before taking the lock.
  gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

// Moves a full file aside; called with the mutex held.
void rotate(LogFile& file) {
  file.stream.close();
  std::error_code error;
  // The rename replaces an earlier zelvo.1.log, so one older file is kept at most.
  std::filesystem::rename(file.path, file.path.parent_path() / "zelvo.1.log", error);
  file.stream.open(file.path, std::ios::app);
  file.size = 0;
}

}  // namespace

void writeLog(LogLevel level, std::string_view subsystem, std::string_view message) {
  std::string line = timeText();
  line += ' ';
  line += levelLetter(level);
  line += ' ';
  line += subsystem;
  line += ": ";
  line += message;
  line += '\n';

  LogFile& file = logFile();
  std::lock_guard lock(file.mutex);
  if (level >= LogLevel::Warning) std::fputs(line.c_str(), stderr);
  if (!file.stream.is_open()) return;
  // Tested before writing, so a line is never split between two files.
  if (file.size + line.size() > kFileLimit) rotate(file);
  file.stream << line << std::flush;
  file.size += line.size();
}

bool openLogFile() {
  std::error_code error;
  const auto folder = FileLocations::cachesDirectory() / "logs";
  std::filesystem::create_directories(folder, error);
  LogFile& file = logFile();
  std::lock_guard lock(file.mutex);
  // An fstream that is still open refuses a second open, so calling this again needs the close.
  file.stream.close();
  file.path = folder / "zelvo.log";
  file.stream.open(file.path, std::ios::app);
  // Text left by earlier runs counts towards the limit.
  const auto size = std::filesystem::file_size(file.path, error);
  file.size = error ? 0 : size;
  return file.stream.is_open();
}

void closeLogFile() {
  LogFile& file = logFile();
  std::lock_guard lock(file.mutex);
  file.stream.close();
}

std::string addressForLog(std::string_view url) {
  // Without a query or fragment find_first_of gives npos and the whole address stays; "/list?id=3"
  // becomes "/list".
  return std::string(url.substr(0, url.find_first_of("?#")));
}

}  // namespace zelvo::platform
