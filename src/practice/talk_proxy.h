#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace zelvo {

// Short texts from the server ("talks" and "articles"), stored as JSON text in the key-value
// store and held in memory once loaded; each pick hands out one at random. The lists are fetched
// again after three picks per talk, and whenever a pick finds nothing to give.
class TalkProxy {
 public:
  // Kinds of getNextTalk, as bits.
  static constexpr std::int32_t kTalks = 1;
  static constexpr std::int32_t kArticles = 2;

  // Loads each list not yet in memory from the store; fetches when one is not stored.
  static void init();
  // A talk or article object at random; with both bits, either list at even odds. Nothing when
  // the chosen list is empty or missing, which starts a fetch.
  static std::optional<nlohmann::json> getNextTalk(std::int32_t kind);
  // The "content" of a random talk.
  static std::optional<std::string> getNextStringTalk();
  // Counts one pick while the talks are in memory; fetches once there were three per talk.
  static void updateCount();
  // Fetches both lists, at most once per 10 s.
  static void fetchTalkContent();
};

}  // namespace zelvo
