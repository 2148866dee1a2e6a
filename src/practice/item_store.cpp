/*
 * Keeps question lists in the frequent_items table, with an offset that marks the next id to hand
 * out. Methods look up the row by subject, topic and flag through queryOneRecord and then write it
 * back by its id. getNextItem reads an id, moves the offset on and, when few are left, asks
 * ItemProxy for more; the reply comes back through storeData, which joins the unread rest with the
 * new batch. The position lives in the table alone, so it outlasts the process.
 */
#include "src/practice/item_store.h"

#include <algorithm>

#include "platform/foundation/json_values.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/zelvo_tool.h"
#include "src/practice/item_proxy.h"

namespace zelvo {

using nlohmann::json;

namespace {

// No unique key covers kemu, topic and flag; storeData keeps one row per list by looking for it
// before it inserts.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS frequent_items ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, kemu int, flag int, len int, offset int, "
    "topic varchar(256), items varchar(10240))";

bool setOffset(std::int64_t id, std::int32_t offset) {
  return ZelvoDB::withSharedHandle(false, [&](DatabaseHandle& db) {
    return db.executeUpdate("UPDATE frequent_items SET offset = ? WHERE id = ?", {offset, id});
  });
}

}  // namespace

DatabaseHandle& ItemStore::getdb() { return ZelvoDB::defaultDatabase().getFMDB(); }

void ItemStore::init() { createTable(); }

void ItemStore::createTable() {
  ZelvoDB::withSharedHandle(false,
                            [](DatabaseHandle& db) { return db.executeUpdate(kCreateTable); });
}

// Gives nothing for a missing topic or row. If the items text doesn't parse as an array, items
// stays empty while len keeps the column's value, so callers must check an index against
// items.size() too.
std::optional<ItemStore::Record> ItemStore::queryOneRecord(std::int32_t kemu,
                                                           const std::optional<std::string>& topic,
                                                           std::int32_t flag) {
  if (!topic) return std::nullopt;
  return ZelvoDB::withSharedHandle(
      std::optional<Record>{}, [&](DatabaseHandle& db) -> std::optional<Record> {
        auto row = db.executeQuery(
            "SELECT id, len, offset, items FROM frequent_items WHERE kemu = ? AND topic = ? AND "
            "flag = ?",
            {kemu, *topic, flag});
        if (!row || !row->next()) return std::nullopt;
        Record record{row->longLongIntForColumnIndex(0), row->intForColumnIndex(1),
                      row->intForColumnIndex(2)};
        auto items = ZelvoTool::parseJSONStringToArray(row->stringForColumnIndex(3));
        if (items && items->is_array()) record.items = std::move(*items);
        return record;
      });
}

std::int64_t ItemStore::isStored(std::int32_t kemu, const std::optional<std::string>& topic,
                                 std::int32_t flag) {
  auto record = queryOneRecord(kemu, topic, flag);
  return record ? record->id : -1;
}

// Replaces the list by its unread rest plus the batch and sets the offset to 0: with len 5, offset
// 3 and 20 new ids, two old ids stay in front and len becomes 22. An offset that has wrapped to 0
// counts the whole old list as unread.
void ItemStore::storeData(std::int32_t kemu, const std::optional<std::string>& topic,
                          std::int32_t flag, const json& items) {
  if (!topic || !items.is_array()) return;
  init();
  auto record = queryOneRecord(kemu, topic, flag);
  json list = json::array();
  if (record && record->offset >= 0 && record->offset < record->len) {
    const auto& old = record->items;
    // len and the parsed items can differ in size, so the start is capped to keep the iterator
    // within the array.
    const auto from = std::min<std::size_t>(static_cast<std::size_t>(record->offset), old.size());
    list.insert(list.end(), old.begin() + static_cast<std::ptrdiff_t>(from), old.end());
  }
  list.insert(list.end(), items.begin(), items.end());
  const std::string text = ZelvoTool::parseObjectToJSONString(list).value_or("[]");
  const auto len = static_cast<std::int32_t>(list.size());
  ZelvoDB::withSharedHandle(false, [&](DatabaseHandle& db) {
    if (record) {
      return db.executeUpdate(
          "UPDATE frequent_items SET len = ?, offset = 0, items = ? WHERE id = ?",
          {len, text, record->id});
    }
    return db.executeUpdate(
        "INSERT INTO frequent_items (kemu, flag, len, offset, topic, items) "
        "VALUES (?, ?, ?, 0, ?, ?)",
        {kemu, flag, len, *topic, text});
  });
}

// With len 20, offset 17 leaves 3 unread and hands out an id without a request; offset 18 leaves
// 2, so it hands one out and asks for more. With nothing unread it asks and returns nothing, and
// the caller has to try again later.
std::optional<std::string> ItemStore::getNextItem(std::int32_t kemu,
                                                  const std::optional<std::string>& topic,
                                                  std::int32_t flag) {
  init();
  auto record = queryOneRecord(kemu, topic, flag);
  const std::int32_t unread = record ? record->len - record->offset : 0;
  if (!record || unread <= 0 || record->offset < 0) {
    ItemProxy::fetchItems(kemu, topic, flag);
    return std::nullopt;
  }
  if (unread <= 2) ItemProxy::fetchItems(kemu, topic, flag);
  // Changes the row in the table, not the record read above, so record->offset still points at the
  // id to return.
  moveToNext(kemu, topic, flag);
  const auto at = static_cast<std::size_t>(record->offset);
  if (at >= record->items.size()) return std::nullopt;
  return platform::stringValue(platform::elementOf(record->items, at));
}

void ItemStore::moveToNext(std::int32_t kemu, const std::optional<std::string>& topic,
                           std::int32_t flag) {
  auto record = queryOneRecord(kemu, topic, flag);
  if (!record) return;
  // With len 5, offset 3 becomes 4, and 4 becomes 0.
  setOffset(record->id, record->offset + 1 < record->len ? record->offset + 1 : 0);
}

void ItemStore::moveToLast(std::int32_t kemu, const std::optional<std::string>& topic,
                           std::int32_t flag) {
  auto record = queryOneRecord(kemu, topic, flag);
  if (!record) return;
  // An offset past len goes back to the start; otherwise it drops by one, so with len 5 an offset
  // of 5 becomes 4 and 0 stays 0.
  const std::int32_t back = record->offset > record->len ? 0 : record->offset - 1;
  // The inner max keeps the upper bound from falling below 0 for an empty list, as std::clamp
  // requires low <= high.
  setOffset(record->id, std::clamp(back, 0, std::max(record->len - 1, 0)));
}

// Returns the whole list, ids already handed out included, and leaves the offset as it is.
std::optional<json> ItemStore::getItems(std::int32_t kemu, const std::optional<std::string>& topic,
                                        std::int32_t flag) {
  auto record = queryOneRecord(kemu, topic, flag);
  if (!record) return std::nullopt;
  return json{{"items", record->items}, {"offset", record->offset}};
}

bool ItemStore::hasMore(std::int32_t kemu, const std::optional<std::string>& topic,
                        std::int32_t flag) {
  // Since moveToNext wraps to 0 instead of stopping at len, a non-empty list still has more after
  // its last id was handed out.
  auto record = queryOneRecord(kemu, topic, flag);
  return record && record->offset < record->len;
}

bool ItemStore::hasLocalData() {
  // The table must exist before it is counted, as this may be the first call to reach it.
  init();
  return ZelvoDB::withSharedHandle(false, [](DatabaseHandle& db) {
    auto row = db.executeQuery("SELECT COUNT(id) FROM frequent_items");
    return row && row->next() && row->longLongIntForColumnIndex(0) > 0;
  });
}

}  // namespace zelvo
