#pragma once

#include <string>
#include <string_view>

namespace zelvo::platform {

enum class LogLevel { Debug, Info, Warning, Error };

// Writes one line, "2026-06-06T02:00:00Z W db: message", to the log file while one is open, and
// warnings and errors to stderr as well. Callable from any thread. The message is the caller's own
// words about what failed: never a request's query or body, a password, a token, a code or a secure
// field's text.
void writeLog(LogLevel level, std::string_view subsystem, std::string_view message);

// From now on the log goes to Library/Caches/logs/zelvo.log of the data root as well. Past its
// limit the file becomes zelvo.1.log, replacing the older one, and a new one starts. The running
// app opens it at launch; false when the folder or the file cannot be made.
bool openLogFile();
void closeLogFile();

// An address as the log may show it: without its query and fragment, which can carry codes.
std::string addressForLog(std::string_view url);

}  // namespace zelvo::platform
