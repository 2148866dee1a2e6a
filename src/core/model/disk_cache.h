#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelvo {

// Text values in the shared object cache under the keys as given. It shares its key space
// with DBProxy: "dbproxy_" + k reads DBProxy's value of k.
class DiskCache {
 public:
  // Does nothing: the shared cache is made on first use.
  static void init();

  // A missing key or value stores nothing.
  static void putString(std::optional<std::string_view> key, std::optional<std::string_view> value);
  static std::optional<std::string> getString(std::optional<std::string_view> key);
  static bool hasKey(std::optional<std::string_view> key);
  // Removes every entry of the shared cache, DBProxy's included.
  static void clearCache();
};

}  // namespace zelvo
