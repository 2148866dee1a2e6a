#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace zelvo {

class DatabaseHandle;

// The high-frequency item lists: one row per (subject, topic, flag) in the table
// "frequent_items" of the shared database, holding the ids of the server's batches and the
// offset of the next one to hand out. Ids are handed out in order and start over after the last
// one; when two or fewer are left unread a further batch is asked for, which keeps the unread
// rest and appends to it. A missing topic names no list.
class ItemStore {
 public:
  // One row of the table.
  struct Record {
    std::int64_t id = 0;
    std::int32_t len = 0;
    std::int32_t offset = 0;
    nlohmann::json items = nlohmann::json::array();
  };

  // The shared database handle; the lists live in the app's one database file.
  static DatabaseHandle& getdb();
  // Creates the table when it is missing.
  static void init();
  static void createTable();

  static std::optional<Record> queryOneRecord(std::int32_t kemu,
                                              const std::optional<std::string>& topic,
                                              std::int32_t flag);
  // The row's id, or -1 when there is none.
  static std::int64_t isStored(std::int32_t kemu, const std::optional<std::string>& topic,
                               std::int32_t flag);
  // Stores a batch: the unread rest of the list followed by the new ids, read from the start.
  static void storeData(std::int32_t kemu, const std::optional<std::string>& topic,
                        std::int32_t flag, const nlohmann::json& items);
  // The next id, asking for a further batch when two or fewer are left (nothing at all included).
  static std::optional<std::string> getNextItem(std::int32_t kemu,
                                                const std::optional<std::string>& topic,
                                                std::int32_t flag);
  // One id on, back to the first after the last.
  static void moveToNext(std::int32_t kemu, const std::optional<std::string>& topic,
                         std::int32_t flag);
  // One id back, never before the first.
  static void moveToLast(std::int32_t kemu, const std::optional<std::string>& topic,
                         std::int32_t flag);
  // {"items", "offset"} of the row, or nothing.
  static std::optional<nlohmann::json> getItems(std::int32_t kemu,
                                                const std::optional<std::string>& topic,
                                                std::int32_t flag);
  static bool hasMore(std::int32_t kemu, const std::optional<std::string>& topic,
                      std::int32_t flag);
  static bool hasLocalData();
};

}  // namespace zelvo
