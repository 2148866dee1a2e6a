#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/graphics/image.h"

namespace zelvo::platform {

// Where a picture handed out by the image loader came from.
enum class ImageCacheType { None = 0, Disk = 1, Memory = 2 };

// What the disk keeps of one downloaded picture: the bytes as the server sent them and the
// validators that let the server answer "not modified" to a later fetch.
struct CachedImageData {
  std::string data;
  std::string eTag;          // "" when the server gave none
  std::string lastModified;  // "" when the server gave none
};

// The image loader's caches: decoded pictures in memory for the process, and the downloaded bytes
// on disk under Library/Caches/ImageCache, keyed by address. Addresses are outside data, so a
// file is named by the SHA-256 of its address and none can reach outside the folder. When the
// disk holds more than the size limit, the entries used longest ago go first. Main thread only.
class ImageCache {
 public:
  static ImageCache& sharedImageCache();

  explicit ImageCache(std::filesystem::path folder);

  // In bytes; 0 means no limit.
  std::uint64_t maxCacheSize() const { return maxCacheSize_; }
  void setMaxCacheSize(std::uint64_t bytes);

  std::shared_ptr<const UIImage> imageFromMemoryCache(const std::string& key) const;
  // The stored entry, counted as a use of it; nothing when there is none.
  std::optional<CachedImageData> dataFromDiskCache(const std::string& key);
  // Keeps a picture decoded from the disk in memory too.
  void storeImageInMemory(const std::string& key, std::shared_ptr<const UIImage> image);

  // Keeps the picture in memory and its bytes on disk, then trims the disk to the limit. Bytes
  // larger than the whole limit stay in memory only.
  void storeImage(const std::string& key, std::shared_ptr<const UIImage> image, const CachedImageData& data);
  // Replaces the validators of an entry the server confirmed as unchanged.
  void updateValidators(const std::string& key, const CachedImageData& validators);
  void removeImage(const std::string& key);
  void clearMemory();
  void clearDisk();

  // Bytes the disk entries take.
  std::uint64_t diskSize() const;
  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path cachePathForKey(std::string_view key) const;

 private:
  void trimDisk();

  std::filesystem::path folder_;
  std::uint64_t maxCacheSize_ = 0;
  std::unordered_map<std::string, std::shared_ptr<const UIImage>> memory_;
};

}  // namespace zelvo::platform
