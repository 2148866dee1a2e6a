#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace zelvo {

// The two folders downloads and caches live in, and the files in them by name.
class FileManager {
 public:
  static std::filesystem::path getCacheDirectory();
  static std::filesystem::path getStoreDirectory();

  // Whether the folder holds a file (not a folder) of that name.
  static bool isFileExistInCache(const std::string& name);
  static bool isFileExistInStore(const std::string& name);
  // The file's size in bytes; 0 when there is no such file.
  static std::int64_t getFileLengthByNameInStore(const std::string& name);
  static std::int64_t getFileLengthByNameInCache(const std::string& name);

  static std::filesystem::path getFullStoreFilePath(const std::string& name);
  static std::filesystem::path getFullCacheFilePath(const std::string& name);
};

}  // namespace zelvo
