#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zelvo {

// Knowledge-point data: JSON texts as the pages give them, kept in the shared disk cache under
// "know_" + id. The ids come from pages and are only ever cache keys.
class KnowDetail {
 public:
  static std::string getKnowKey(const std::string& id);

  static void putKnow(const std::string& id, const std::string& value);
  static std::optional<std::string> getKnow(const std::string& id);
  static bool hasKnow(const std::string& id);

  static void fetchKnow(const std::string& id);
  // Asks "/tiku/relevances" for the ids and stores every object or array of the reply under its
  // top-level key.
  static void fetchKnows(const std::vector<std::string>& ids);
};

}  // namespace zelvo
