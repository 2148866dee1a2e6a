#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelvo {

// Text values in the shared object cache, every key filed under "dbproxy_" + key.
class DBProxy {
 public:
  static std::string getStoredKey(std::string_view key);

  // Stores the value; a missing key or value does nothing, so this never removes an entry.
  static void update_data_withKey(std::optional<std::string_view> key,
                                  std::optional<std::string_view> value);
  static void insert_key(std::optional<std::string_view> key, std::optional<std::string_view> value);
  // Removes the key's value; a missing key does nothing.
  static void remove_data_withKey(std::optional<std::string_view> key);

  // The stored value, or nothing (also for a missing key).
  static std::optional<std::string> get_string_withKey(std::optional<std::string_view> key);
  // The stored value read as a 32-bit integer the way the platform reads text; 0 when absent.
  static std::int32_t get_int_withKey(std::optional<std::string_view> key);
};

}  // namespace zelvo
