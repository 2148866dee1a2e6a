/*
 * Turns a record into one line of JSON and appends it to the service's file, creating folder and
 * file when they are missing.
 */
#include "platform/services/outbox.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "platform/foundation/file_locations.h"
#include "platform/foundation/json_values.h"

namespace zelvo::platform {

std::filesystem::path Outbox::path(std::string_view service) {
  return FileLocations::cachesDirectory() / "outbox" / (std::string(service) + ".jsonl");
}

bool Outbox::append(std::string_view service, const nlohmann::json& record) {
  auto file = path(service);
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) return false;
  std::string line = jsonText(record) + "\n";
  // O_APPEND puts each write at the file's current end, so lines added through another descriptor
  // are not overwritten.
  int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::string_view rest = line;
  bool written = true;
  // One write may take only part: of 100 bytes with 60 taken, 40 remain for the next round.
  while (!rest.empty()) {
    ssize_t n = write(fd, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      written = false;
      break;
    }
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
  close(fd);
  return written;
}

}  // namespace zelvo::platform
