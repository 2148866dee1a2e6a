/*
 * Looks a text up in a memory map first and then in the key's file, and applies stores and
 * removals to both. A text found on disk is copied into the map, so later lookups of that key skip
 * the file. The mutex stays held through the disk work, so threads sharing a cache take turns over
 * a whole operation.
 */
#include "platform/foundation/object_cache.h"

#include "platform/foundation/digest.h"
#include "platform/foundation/file_locations.h"
#include "platform/foundation/shared_instance.h"

namespace zelvo::platform {

namespace fs = std::filesystem;

ObjectCache& ObjectCache::defaultCache() {
  static SharedInstance<ObjectCache> shared;
  return shared.get(
      [] { return std::make_shared<ObjectCache>(FileLocations::cachesDirectory() / "ObjectCache"); });
}

ObjectCache::ObjectCache(fs::path folder) : folder_(std::move(folder)) {}

fs::path ObjectCache::fileFor(std::string_view key) const { return folder_ / sha256Hex(key); }

std::optional<std::string> ObjectCache::objectForKey(std::optional<std::string_view> key) {
  if (!key) return std::nullopt;
  std::lock_guard lock(mutex_);
  std::string name(*key);
  if (auto it = memory_.find(name); it != memory_.end()) return it->second;
  auto stored = readFile(fileFor(*key));
  // A miss is not remembered: a key without a file is looked for on disk again at the next call.
  if (stored) memory_.emplace(std::move(name), *stored);
  return stored;
}

bool ObjectCache::containsObjectForKey(std::optional<std::string_view> key) {
  // Loads the whole value into memory when it was only on disk.
  return objectForKey(key).has_value();
}

void ObjectCache::setObject(std::optional<std::string_view> key,
                            std::optional<std::string_view> value) {
  if (!key || !value) return;
  std::lock_guard lock(mutex_);
  std::error_code ignored;
  fs::create_directories(folder_, ignored);
  // A failed write still leaves the value in memory for the rest of this process.
  writeFileAtomically(fileFor(*key), *value);
  memory_.insert_or_assign(std::string(*key), std::string(*value));
}

void ObjectCache::removeObjectForKey(std::optional<std::string_view> key) {
  if (!key) return;
  std::lock_guard lock(mutex_);
  memory_.erase(std::string(*key));
  std::error_code ignored;
  fs::remove(fileFor(*key), ignored);
}

void ObjectCache::removeAllObjects() {
  std::lock_guard lock(mutex_);
  memory_.clear();
  std::error_code error;
  // A folder that does not exist sets error, which ends the loop at once. An entry that cannot be
  // removed is passed over.
  for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
    std::error_code ignored;
    fs::remove_all(it->path(), ignored);
  }
}

}  // namespace zelvo::platform
