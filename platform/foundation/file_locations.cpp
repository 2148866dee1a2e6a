#include "platform/foundation/file_locations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace zelvo::platform {

namespace fs = std::filesystem;

namespace {

fs::path ensure(const fs::path& dir, fs::perms mode = fs::perms(0755)) {
  std::error_code ignored;
  if (!fs::exists(dir, ignored)) {
    fs::create_directories(dir, ignored);
    fs::permissions(dir, mode, ignored);
  }
  return dir;
}

const char* nonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

}  // namespace

fs::path FileLocations::dataRoot() {
  if (auto home = nonEmptyEnv("ZELVO_HOME")) return ensure(home);
  if (auto xdg = nonEmptyEnv("XDG_DATA_HOME")) return ensure(fs::path(xdg) / "zelvo");
  auto home = nonEmptyEnv("HOME");
  return ensure(fs::path(home ? home : "/tmp") / ".local/share/zelvo");
}

fs::path FileLocations::documentsDirectory() { return ensure(dataRoot() / "Documents"); }

fs::path FileLocations::cachesDirectory() { return ensure(dataRoot() / "Library/Caches"); }

fs::path FileLocations::preferencesDirectory() {
  return ensure(dataRoot() / "Library/Preferences");
}

fs::path FileLocations::credentialsDirectory() {
  auto dir = ensure(dataRoot() / "Library/Credentials", fs::perms::owner_all);
  std::error_code ignored;
  fs::permissions(dir, fs::perms::owner_all, ignored);
  return dir;
}

bool writeFileAtomically(const fs::path& path, std::string_view bytes, fs::perms mode) {
  auto temp = path;
  temp += ".tmp-XXXXXX";
  std::string pattern = temp.string();
  int fd = mkstemp(pattern.data());
  if (fd < 0) return false;
  bool ok = fchmod(fd, static_cast<mode_t>(mode)) == 0;
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (ok && left > 0) {
    auto written = ::write(fd, data, left);
    if (written < 0) {
      ok = false;
      break;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  ok = ok && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  ok = ok && std::rename(pattern.c_str(), path.c_str()) == 0;
  if (!ok) {
    unlink(pattern.c_str());
    return false;
  }
  // Make the rename itself durable.
  int dirFd = open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
  return true;
}

std::optional<std::string> readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(out).str();
}

std::optional<FileStamp> fileStamp(const fs::path& path) {
  std::error_code error;
  const auto size = fs::file_size(path, error);
  if (error) return std::nullopt;
  const auto modified = fs::last_write_time(path, error);
  if (error) return std::nullopt;
  return FileStamp{size, modified};
}

}  // namespace zelvo::platform
