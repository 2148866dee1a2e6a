#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace zelvo {

// Item details: one JSON object per item, kept as text in the shared disk cache under
// "item_" + qid. Pages read them through the page commands; the native side fills them ahead of
// time from "/tiku/questions". Qids come from pages and the server, so they are only ever cache
// keys (the cache names its files by a hash of the key).
//
// A stored text that is not a JSON object is never a usable item: the readers that need the
// object (getJSONItem, getBrotherArray, hasItem, filterIDs) treat it as absent, so the next
// fetch replaces it. getItem hands the page the text as stored.
class ItemDetail {
 public:
  static std::string getStoreKey(const std::string& qid);

  // Stores the text; a JSON object with "questions" is stored as the text of that value alone.
  static void putItem(const std::string& qid, const std::string& data);
  static std::optional<std::string> getItem(const std::string& qid);
  // The stored item as an object; nothing when absent or not an object.
  static std::optional<nlohmann::json> getJSONItem(const std::string& qid);
  static bool hasItem(const std::string& qid);
  // The item's "brother_ids" array; nothing when the item or the array is missing.
  static std::optional<nlohmann::json> getBrotherArray(const std::string& qid);
  // The qids that have no stored item, in the given order.
  static std::vector<std::string> filterIDs(const std::vector<std::string>& qids);

  static void fetchItemDetail(const std::string& qid, const std::string& kemu);
  // Asks "/tiku/questions" for the qids not yet stored and stores every item of the reply. The
  // request goes out even when every qid is stored (with "json_tids" "[]"). `landed` runs once the
  // request has ended, whatever its outcome, after the items are stored.
  static void fetchItemsDetail(const std::vector<std::string>& qids, const std::string& kemu,
                               std::function<void()> landed = nullptr);
};

}  // namespace zelvo
