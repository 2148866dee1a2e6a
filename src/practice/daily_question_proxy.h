#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace zelvo {

// Today's question of the current stage. The server's whole set of daily entries (keyed by
// "yyyyMMdd") is cached per stage in the key-value store and answered from while it holds today.
class DailyQuestionProxy {
 public:
  using EntryHandler = std::function<void(const nlohmann::json& entry)>;
  using TextHandler = std::function<void(const std::string& results)>;

  // Calls the handler at most once, with today's entry from the cache or from a fetch. When the
  // fetched set lacks today its first entry stands in (keys in ascending text order). Nothing is
  // called when no entry can be had.
  static void getTodayQuestionWithHandler(EntryHandler handler);
  // Fetches the set, stores it and calls the handler with its JSON text; nothing on failure.
  static void startFetchDailyQuestionWithHandler(TextHandler handler);
  // The base key followed by "-" and the current stage's text.
  static std::string formedKey(const std::string& key);
};

}  // namespace zelvo
