#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zelvo::platform {

// The app's folders under one data root: $ZELVO_HOME, else $XDG_DATA_HOME/zelvo, else
// ~/.local/share/zelvo. Each getter creates its folder when it is missing.
class FileLocations {
 public:
  static std::filesystem::path dataRoot();
  static std::filesystem::path documentsDirectory();    // Documents/
  static std::filesystem::path cachesDirectory();       // Library/Caches/
  static std::filesystem::path preferencesDirectory();  // Library/Preferences/
  // Library/Credentials/, mode 0700: only this user can list or read it.
  static std::filesystem::path credentialsDirectory();
};

// Writes the bytes to the path through a temporary file in the same folder, flushed to disk
// before it is renamed over the target, so a crash leaves the old file or the new one, never a
// torn one. The file gets the given mode. Returns false when any step fails.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::filesystem::perms mode = std::filesystem::perms(0644));

// The whole file, or nothing when it cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& path);

// A file open for reading at any offset, closed when it goes.
class ReadableFile {
 public:
  explicit ReadableFile(const std::filesystem::path& path);
  ~ReadableFile();
  ReadableFile(const ReadableFile&) = delete;
  ReadableFile& operator=(const ReadableFile&) = delete;

  bool isOpen() const { return descriptor_ >= 0; }
  // Reads `count` bytes at `offset`; false when the file holds fewer there.
  bool readAt(std::uintmax_t offset, void* into, std::size_t count) const;

 private:
  int descriptor_ = -1;
};

// A file's size and modification time, which tell a kept copy of what it held whether it still
// holds it; nothing when the file cannot be looked at.
struct FileStamp {
  std::uintmax_t size = 0;
  std::filesystem::file_time_type modified;
  bool operator==(const FileStamp&) const = default;
};
std::optional<FileStamp> fileStamp(const std::filesystem::path& path);

}  // namespace zelvo::platform
