/*
 * Turns names into paths below the caches or documents folder and answers whether a file is there
 * and how long it is. The public methods build the full path first, then ask isFile or lengthOf.
 * Nothing here creates or changes a file.
 */
#include "src/core/model/file_manager.h"

#include "platform/foundation/file_locations.h"

namespace zelvo {

namespace fs = std::filesystem;

namespace {

// An empty name joins to the folder itself, so it counts as no file. The error_code overloads
// report failures without throwing.
bool isFile(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error) && !fs::is_directory(path, error);
}

std::int64_t lengthOf(const fs::path& path) {
  std::error_code error;
  if (!isFile(path)) return 0;
  auto size = fs::file_size(path, error);
  // The file can vanish after the check above; file_size then returns the largest unsigned value,
  // which the cast would make -1.
  return error ? 0 : static_cast<std::int64_t>(size);
}

}  // namespace

fs::path FileManager::getCacheDirectory() { return platform::FileLocations::cachesDirectory(); }
fs::path FileManager::getStoreDirectory() { return platform::FileLocations::documentsDirectory(); }

bool FileManager::isFileExistInCache(const std::string& name) { return isFile(getFullCacheFilePath(name)); }
bool FileManager::isFileExistInStore(const std::string& name) { return isFile(getFullStoreFilePath(name)); }

std::int64_t FileManager::getFileLengthByNameInStore(const std::string& name) {
  return lengthOf(getFullStoreFilePath(name));
}
std::int64_t FileManager::getFileLengthByNameInCache(const std::string& name) {
  return lengthOf(getFullCacheFilePath(name));
}

// Joined as a path below the folder: a leading "/" does not make the name replace the folder.
fs::path FileManager::getFullStoreFilePath(const std::string& name) {
  return getStoreDirectory() / fs::path(name).relative_path();
}
fs::path FileManager::getFullCacheFilePath(const std::string& name) {
  return getCacheDirectory() / fs::path(name).relative_path();
}

}  // namespace zelvo
