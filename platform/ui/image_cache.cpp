/*
 * Keeps decoded images in a map in memory and their encoded bytes in a folder on disk, one data
 * file per key with a small JSON file beside it for the HTTP validators. storeImage fills both
 * levels, while lookups are separate: a caller that misses in memory asks for the disk data, and
 * that read doesn't fill the memory map. Reading or storing on disk stamps the data file with the
 * current time, and trimDisk uses those stamps to delete the oldest entries once the folder
 * exceeds the size limit. Most disk errors are swallowed, so a failing disk acts like a miss.
 */
#include "platform/ui/image_cache.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/foundation/digest.h"
#include "platform/foundation/file_locations.h"
#include "platform/foundation/json_values.h"
#include "platform/foundation/shared_instance.h"

namespace zelvo::platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kValidatorsExtension = ".validators";

fs::path validatorsPath(const fs::path& dataPath) {
  auto path = dataPath;
  path += kValidatorsExtension;
  return path;
}

// Removes both files together so that validators don't outlive their data. A missing file is no
// error here.
void removeEntry(const fs::path& dataPath) {
  std::error_code ignored;
  fs::remove(dataPath, ignored);
  fs::remove(validatorsPath(dataPath), ignored);
}

// Empty validators are left out, and the file is written even when both are empty, so it replaces
// the values of an earlier download.
void writeValidators(const fs::path& dataPath, const CachedImageData& entry) {
  nlohmann::json validators = nlohmann::json::object();
  if (!entry.eTag.empty()) validators["etag"] = entry.eTag;
  if (!entry.lastModified.empty()) validators["last_modified"] = entry.lastModified;
  writeFileAtomically(validatorsPath(dataPath), jsonText(validators));
}

// The data file's time is its last use: the trim drops the least recently used first. Set
// exactly, as the file system's own stamps are too coarse to order quick successive uses.
void markUsed(const fs::path& dataPath) {
  std::error_code ignored;
  fs::last_write_time(dataPath, fs::file_time_type::clock::now(), ignored);
}

// A missing field and one that isn't a string both read as empty, so an odd file can't throw here.
std::string textField(const nlohmann::json& object, const char* name) {
  auto it = object.find(name);
  return it != object.end() && it->is_string() ? it->get<std::string>() : "";
}

}  // namespace

ImageCache& ImageCache::sharedImageCache() {
  static SharedInstance<ImageCache> shared;
  return shared.get(
      [] { return std::make_shared<ImageCache>(FileLocations::cachesDirectory() / "ImageCache"); });
}

ImageCache::ImageCache(fs::path folder) : folder_(std::move(folder)) {}

// Hashing turns any key, even a URL with slashes, into a file name of fixed length. The name has
// no dot, which lets trimDisk get it back as the stem of the validators file.
fs::path ImageCache::cachePathForKey(std::string_view key) const { return folder_ / sha256Hex(key); }

// Zero means no limit. A lower limit takes effect at once, not at the next store.
void ImageCache::setMaxCacheSize(std::uint64_t bytes) {
  maxCacheSize_ = bytes;
  trimDisk();
}

std::shared_ptr<const UIImage> ImageCache::imageFromMemoryCache(const std::string& key) const {
  auto it = memory_.find(key);
  return it == memory_.end() ? nullptr : it->second;
}

std::optional<CachedImageData> ImageCache::dataFromDiskCache(const std::string& key) {
  auto path = cachePathForKey(key);
  auto data = readFile(path);
  if (!data) return std::nullopt;
  markUsed(path);
  CachedImageData entry{std::move(*data), "", ""};
  if (auto text = readFile(validatorsPath(path))) {
    // Parsing without exceptions gives a discarded value for broken JSON, which is not an object.
    // The image data is then still returned, only without validators.
    auto validators = nlohmann::json::parse(*text, nullptr, false);
    if (validators.is_object()) {
      entry.eTag = textField(validators, "etag");
      entry.lastModified = textField(validators, "last_modified");
    }
  }
  return entry;
}

void ImageCache::storeImageInMemory(const std::string& key, std::shared_ptr<const UIImage> image) {
  // A null image is ignored and leaves an earlier image for the key in place.
  if (image) memory_.insert_or_assign(key, std::move(image));
}

void ImageCache::storeImage(const std::string& key, std::shared_ptr<const UIImage> image,
                            const CachedImageData& data) {
  storeImageInMemory(key, std::move(image));
  auto path = cachePathForKey(key);
  // Data larger than the whole limit would push out everything else, so it stays in memory only.
  if (maxCacheSize_ != 0 && data.data.size() > maxCacheSize_) {
    // An older copy on disk would come back in a later process in place of this one.
    removeEntry(path);
    return;
  }
  std::error_code ignored;
  fs::create_directories(folder_, ignored);
  // A failed write leaves the picture in memory for the rest of the process.
  if (!writeFileAtomically(path, data.data)) return;
  // Stamped before the trim, so the new entry counts as the most recently used.
  markUsed(path);
  writeValidators(path, data);
  trimDisk();
}

void ImageCache::updateValidators(const std::string& key, const CachedImageData& validators) {
  auto path = cachePathForKey(key);
  std::error_code error;
  // Without this check, validators could be left on disk for data that is no longer there.
  if (fs::exists(path, error)) writeValidators(path, validators);
}

void ImageCache::removeImage(const std::string& key) {
  memory_.erase(key);
  removeEntry(cachePathForKey(key));
}

void ImageCache::clearMemory() { memory_.clear(); }

void ImageCache::clearDisk() {
  std::error_code error;
  for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
    std::error_code ignored;
    fs::remove_all(it->path(), ignored);
  }
}

// Counts the validators files too, as trimDisk does. A folder that doesn't exist gives 0.
std::uint64_t ImageCache::diskSize() const {
  std::uint64_t total = 0;
  std::error_code error;
  for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
    std::error_code ignored;
    auto size = it->file_size(ignored);
    if (!ignored) total += size;
  }
  return total;
}

void ImageCache::trimDisk() {
  if (maxCacheSize_ == 0) return;
  struct Entry {
    fs::file_time_type used;
    std::uint64_t bytes = 0;
    std::vector<fs::path> files;
  };
  std::map<std::string, Entry> entries;  // by the data file's name
  std::uint64_t total = 0;
  std::error_code error;
  for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
    std::error_code ignored;
    auto bytes = it->file_size(ignored);
    if (ignored) continue;
    auto name = it->path().filename().string();
    bool isValidators = it->path().extension() == kValidatorsExtension;
    // The data file and its validators share one entry, so they are counted and deleted together,
    // but only the data file's time decides the age.
    auto& entry = entries[isValidators ? it->path().stem().string() : name];
    if (!isValidators) entry.used = it->last_write_time(ignored);
    entry.bytes += bytes;
    entry.files.push_back(it->path());
    total += bytes;
  }
  if (total <= maxCacheSize_) return;
  std::vector<Entry*> order;
  // The pointers stay valid because the map isn't changed after this.
  for (auto& [name, entry] : entries) order.push_back(&entry);
  std::sort(order.begin(), order.end(), [](const Entry* a, const Entry* b) { return a->used < b->used; });
  // Deletes from the oldest on and stops as soon as the rest fits. With a limit of 100 and entries
  // of 40, 50 and 30 from oldest to newest, removing the first brings 120 down to 80 and the
  // others stay.
  for (auto* entry : order) {
    if (total <= maxCacheSize_) break;
    for (auto& file : entry->files) {
      std::error_code ignored;
      fs::remove(file, ignored);
    }
    total -= entry->bytes;
  }
}

}  // namespace zelvo::platform
