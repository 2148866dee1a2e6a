#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace zelvo::platform {

// The user-default store: one JSON object in Library/Preferences/<bundle id>.json, read on
// first use and written atomically on every change, so a crash leaves the old file or the new
// one; storing the value a key already holds writes nothing. A file that cannot be read or
// parsed counts as empty. Safe to use from any thread.
//
// Every setter returns whether the save succeeded. A failed save keeps the change in memory,
// so the process still sees it and the next successful save writes it.
class NSUserDefaults {
 public:
  static NSUserDefaults& standardUserDefaults();

  // The store of the given file; the shared one uses the bundle's file.
  explicit NSUserDefaults(std::filesystem::path file);

  // The stored value, null when the key holds nothing.
  nlohmann::json objectForKey(const std::string& key) const;
  // Storing null removes the key.
  bool setObject(const nlohmann::json& value, const std::string& key);
  bool removeObjectForKey(const std::string& key);
  // Removes every key when the name is the store's domain (its file's name without ".json");
  // false, and nothing removed, for another name.
  bool removePersistentDomainForName(const std::string& domainName);

  // Typed readings with the conversions of json_values.h: 0, NO or nothing when absent.
  std::int64_t integerForKey(const std::string& key) const;
  bool boolForKey(const std::string& key) const;
  double doubleForKey(const std::string& key) const;
  std::optional<std::string> stringForKey(const std::string& key) const;

  bool setInteger(std::int64_t value, const std::string& key) { return setObject(value, key); }
  bool setBool(bool value, const std::string& key) { return setObject(value, key); }
  bool setDouble(double value, const std::string& key) { return setObject(value, key); }

  // Writes the store again; false when the save fails.
  bool synchronize();

  const std::filesystem::path& filePath() const { return file_; }

 private:
  bool saveLocked();

  std::filesystem::path file_;
  mutable std::mutex mutex_;
  nlohmann::json values_;
  // The last save failed: what is in memory is not all on disk.
  bool unsaved_ = false;
};

}  // namespace zelvo::platform
