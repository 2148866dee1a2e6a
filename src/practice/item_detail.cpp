/*
 * Keeps item details as JSON text in the disk cache and fills the gaps from the server. A fetch
 * drops the qids that already have a usable object, requests the rest and stores the reply item by
 * item under the ids found in it. It returns nothing to its caller, who reads the cache again
 * later or from the `landed` callback.
 */
#include "src/practice/item_detail.h"

#include <memory>

#include "platform/foundation/json_values.h"
#include "src/core/model/disk_cache.h"
#include "src/core/model/zelvo_tool.h"
#include "src/core/net/async_api.h"

namespace zelvo {

using nlohmann::json;

namespace {

// Every item of a "/tiku/questions" reply, each under its own id.
void storeItems(const json& reply) {
  if (!reply.is_object()) return;
  auto questions = reply.find("questions");
  if (questions == reply.end() || !questions->is_array()) return;
  for (const json& element : *questions) {
    // A malformed element is skipped by itself, so the other items of the reply are still stored.
    if (!element.is_object()) continue;
    auto id = element.find("id");
    if (id == element.end()) continue;
    auto qid = platform::stringValue(*id);
    auto text = ZelvoTool::parseObjectToJSONString(element);
    if (qid && text) ItemDetail::putItem(*qid, *text);
  }
}

}  // namespace

std::string ItemDetail::getStoreKey(const std::string& qid) { return "item_" + qid; }

void ItemDetail::putItem(const std::string& qid, const std::string& data) {
  // The text {"questions": {"id": 7}} is stored as {"id": 7}. Text that does not parse or has no
  // "questions" is stored unchanged, as is the whole text when the inner value cannot be written
  // out.
  auto parsed = ZelvoTool::parseJSONStringToDict(data);
  if (parsed && parsed->is_object() && parsed->contains("questions")) {
    if (auto text = ZelvoTool::parseObjectToJSONString(platform::fieldOf(*parsed, "questions"))) {
      DiskCache::putString(getStoreKey(qid), *text);
      return;
    }
  }
  DiskCache::putString(getStoreKey(qid), data);
}

std::optional<std::string> ItemDetail::getItem(const std::string& qid) {
  return DiskCache::getString(getStoreKey(qid));
}

std::optional<json> ItemDetail::getJSONItem(const std::string& qid) {
  // Absent text, text that does not parse and JSON of another kind, such as [1], all give nothing.
  auto item = ZelvoTool::parseJSONStringToDict(getItem(qid));
  if (!item || !item->is_object()) return std::nullopt;
  return item;
}

// Costs a cache read and a full parse for each qid, which filterIDs repeats over its whole list.
bool ItemDetail::hasItem(const std::string& qid) { return getJSONItem(qid).has_value(); }

std::optional<json> ItemDetail::getBrotherArray(const std::string& qid) {
  auto item = getJSONItem(qid);
  if (!item) return std::nullopt;
  auto found = item->find("brother_ids");
  if (found == item->end() || !found->is_array()) return std::nullopt;
  return *found;
}

std::vector<std::string> ItemDetail::filterIDs(const std::vector<std::string>& qids) {
  std::vector<std::string> missing;
  for (const auto& qid : qids) {
    if (!hasItem(qid)) missing.push_back(qid);
  }
  return missing;
}

void ItemDetail::fetchItemDetail(const std::string& qid, const std::string& kemu) {
  fetchItemsDetail({qid}, kemu);
}

void ItemDetail::fetchItemsDetail(const std::vector<std::string>& qids, const std::string& kemu,
                                  std::function<void()> landed) {
  const json missing = filterIDs(qids);
  // "json_tids" is JSON text inside a parameter, not an array: for qids 12 and 34 with 12 already
  // stored it is ["34"].
  const json params = {{"_method", "GET"},
                       {"kemu", kemu},
                       {"t", 1},
                       {"json_tids", ZelvoTool::parseObjectToJSONString(missing).value_or("[]")}};
  // Takes any arguments, so one lambda can stand in for callbacks with different signatures.
  auto ended = [landed](auto&&...) {
    if (landed) landed();
  };
  // The items are stored before `ended` runs, so `landed` can already read them from the cache.
  auto handler = std::make_shared<ZelvoAsyncJsonHandler>(
      [ended](const json& reply) {
        storeItems(reply);
        ended();
      },
      ended, ended, ended);
  AsyncAPI::getByApi("/tiku/questions", params, false, handler);
}

}  // namespace zelvo
