/*
 * Finds the app's folders and does the file reading and writing on them with POSIX calls. Each
 * folder getter starts from dataRoot() and passes its result through ensure(), so asking for a
 * path also creates it. Failures come back as false or an empty optional, and folder creation
 * errors are dropped, so a caller meets them when it opens a file there.
 */
#include "platform/foundation/file_locations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace zelvo::platform {

namespace fs = std::filesystem;

namespace {

// The mode is set in a second step because directory creation is subject to the umask. It reaches
// only the last folder, and only when that folder was missing.
fs::path ensure(const fs::path& dir, fs::perms mode = fs::perms(0755)) {
  std::error_code ignored;
  if (!fs::exists(dir, ignored)) {
    fs::create_directories(dir, ignored);
    fs::permissions(dir, mode, ignored);
  }
  return dir;
}

// A variable set to an empty string counts as unset, so the search moves on to the next one.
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
  // Set on each call, since ensure() leaves the mode of an existing folder alone.
  fs::permissions(dir, fs::perms::owner_all, ignored);
  return dir;
}

bool writeFileAtomically(const fs::path& path, std::string_view bytes, fs::perms mode) {
  auto temp = path;
  temp += ".tmp-XXXXXX";
  std::string pattern = temp.string();
  int fd = mkstemp(pattern.data());
  if (fd < 0) return false;
  // mkstemp creates the file for its owner only, so the wanted mode must be set before the rename
  // shows it to others.
  bool ok = fchmod(fd, static_cast<mode_t>(mode)) == 0;
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (ok && left > 0) {
    auto written = ::write(fd, data, left);
    if (written < 0) {
      ok = false;
      break;
    }
    // write may take fewer bytes than offered; the loop goes on with the rest.
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  ok = ok && fsync(fd) == 0;
  // close stands first so the descriptor is released even after an earlier failure.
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
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // Room for the file as it is now and one byte more, so its end is met without growing; a file
  // whose size is not known, or that grows meanwhile, gets more room as it is read.
  struct stat info {};
  // A 10-byte file gets 11 bytes: the first read can fill 10, and the next still has room to
  // return the 0 that marks the end.
  std::string bytes(::fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<std::size_t>(info.st_size) + 1 : 16384, '\0');
  std::size_t have = 0;
  bool failed = false;
  for (;;) {
    if (have == bytes.size()) bytes.resize(2 * bytes.size());
    const ssize_t got = ::read(fd, bytes.data() + have, bytes.size() - have);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      failed = got < 0;
      break;
    }
    have += static_cast<std::size_t>(got);
  }
  ::close(fd);
  if (failed) return std::nullopt;
  bytes.resize(have);
  return bytes;
}

ReadableFile::ReadableFile(const fs::path& path) : descriptor_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}

ReadableFile::~ReadableFile() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

bool ReadableFile::readAt(std::uintmax_t offset, void* into, std::size_t count) const {
  auto* bytes = static_cast<char*>(into);
  while (count > 0) {
    // pread leaves the descriptor's own position alone, so reads at different offsets don't
    // disturb each other. On false, part of the buffer may already be filled.
    const ssize_t got = ::pread(descriptor_, bytes, count, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    bytes += got;
    offset += static_cast<std::uintmax_t>(got);
    count -= static_cast<std::size_t>(got);
  }
  return true;
}

std::optional<FileStamp> fileStamp(const fs::path& path) {
  // One look at the file for both, where the library's calls would take one each.
  struct stat info {};
  // stat follows symbolic links; a folder or device gives nothing.
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  using namespace std::chrono;
  const sys_time<nanoseconds> modified{seconds(info.st_mtim.tv_sec) + nanoseconds(info.st_mtim.tv_nsec)};
  // file_clock may count from another epoch than the system clock, so the time is converted.
  return FileStamp{static_cast<std::uintmax_t>(info.st_size), file_clock::from_sys(modified)};
}

}  // namespace zelvo::platform
