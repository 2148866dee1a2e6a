#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zelvo::platform {

// The process's key-value cache of texts, held in memory and in one file per entry under
// Library/Caches/ObjectCache/, so entries outlive the process. There is no expiry and no size
// limit. Keys are outside data (item ids from pages), so a file is named by the SHA-256 of its
// key and no key can reach a path outside the folder. Safe to use from any thread.
class ObjectCache {
 public:
  static ObjectCache& defaultCache();

  explicit ObjectCache(std::filesystem::path folder);

  // The value stored under the key, or nothing (also for a missing key).
  std::optional<std::string> objectForKey(std::optional<std::string_view> key);
  bool containsObjectForKey(std::optional<std::string_view> key);
  // Stores the value under the key, replacing an older one. A missing key or value stores
  // nothing and leaves an older value in place.
  void setObject(std::optional<std::string_view> key, std::optional<std::string_view> value);
  // Drops the entry of the key, in memory and on disk; a missing key does nothing.
  void removeObjectForKey(std::optional<std::string_view> key);
  // Drops every entry, in memory and on disk.
  void removeAllObjects();

  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path fileFor(std::string_view key) const;

  std::filesystem::path folder_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::string> memory_;
};

}  // namespace zelvo::platform
