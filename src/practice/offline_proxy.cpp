/*
 * Downloads question lists for offline use and answers queries from the stored copies. A download
 * passes through stages kept in offline_table: the id list is fetched and stored, then the details
 * replace it, then each question gets its own row in offline_question_table. Each reply handler
 * stores its result before it starts the next step, so a broken download resumes at the last
 * stored stage when downloadWithType is called again. The query methods read the question table
 * alone and don't look at the stage.
 */
#include "src/practice/offline_proxy.h"

#include <chrono>
#include <regex>

#include "platform/foundation/json_values.h"
#include "platform/foundation/shared_instance.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/date_tool.h"
#include "src/core/model/zelvo_tool.h"
#include "src/core/net/zv_url.h"
#include "src/curriculum/zelvo_kemu.h"

namespace zelvo {

using nlohmann::json;

ZELVO_DB_OWNER(OfflineProxy)

namespace {

platform::SharedInstance<OfflineProxy> sharedOfflineProxy;

// The timestamp column defaults to a text date, but storeList writes milliseconds, because
// kListRow compares the column with a number of milliseconds.
constexpr const char* kCreateListTable =
    "CREATE TABLE IF NOT EXISTS offline_table ("
    "offline_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "offline_kemu INTEGER NOT NULL, "
    "offline_topic varchar(128) NOT NULL, "
    "offline_flag INTEGER DEFAULT 0, "
    "offline_timestamp DATETIME DEFAULT (datetime('now','localtime')), "
    "offline_delete INTEGER DEFAULT 0, "
    "offline_status INTEGER DEFAULT 0, "
    "offline_items varchar(102040) DEFAULT NULL)";

// A qid is unique across subjects and topics: storing it again replaces the old row, so the
// question then belongs to the topic and flag stored last and gets a new, higher id.
constexpr const char* kCreateQuestionTable =
    "CREATE TABLE IF NOT EXISTS offline_question_table ("
    "offline_question_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "offline_question_kemu INTEGER NOT NULL, "
    "offline_question_topic VARCHAR(128) NOT NULL, "
    "offline_question_flag INTEGER NOT NULL, "
    "offline_question_qid varchar(128) NOT NULL UNIQUE ON CONFLICT REPLACE, "
    "offline_question_item varchar(102040) DEFAULT NULL, "
    "offline_question_imgs varchar(10240) DEFAULT NULL)";

// The row of a list: this subject, module and flag, not deleted, written today or earlier.
constexpr const char* kListRow =
    " offline_kemu = ? AND offline_topic = ? AND offline_flag = ? AND offline_delete = 0 AND "
    "offline_timestamp <= ?";

// One list being downloaded; `day` is the start of the download's day in milliseconds.
struct ListKey {
  // The reply handlers copy this key, so a download that runs past midnight still works with the
  // day it began on.
  std::int32_t kemu;
  std::string topic;
  std::int32_t flag;
  std::int64_t day;

  // The order must match the placeholders in kListRow.
  SqlArguments arguments() const { return {kemu, topic, flag, day}; }
};

// The default, no status and no items, also stands for a list without a row, so downloadWithType
// treats both as not begun.
struct ListRow {
  std::int32_t status = OfflineStatusNone;
  std::optional<std::string> items;
};

// Takes the newest matching row. As kListRow accepts earlier days, a list begun yesterday is found
// today and continued instead of started afresh.
std::optional<ListRow> findList(const ListKey& key) {
  std::optional<ListRow> found;
  ZelvoDB::accessDB([&](DatabaseHandle& db) {
    auto row =
        db.executeQuery(std::string("SELECT offline_status, offline_items FROM offline_table "
                                    "WHERE") +
                            kListRow + " ORDER BY offline_id DESC LIMIT 1",
                        key.arguments());
    if (row && row->next())
      found = ListRow{row->intForColumnIndex(0), row->stringForColumnIndex(1)};
  });
  return found;
}

// Sets the status and the items of the list's row.
bool updateList(const ListKey& key, std::int32_t status, const std::string& items) {
  bool stored = false;
  ZelvoDB::accessDB([&](DatabaseHandle& db) {
    // The two SET values come first, as their placeholders stand before those of the WHERE clause.
    SqlArguments arguments{status, items};
    for (auto& value : key.arguments()) arguments.push_back(value);
    stored = db.executeUpdate(
        std::string("UPDATE offline_table SET offline_status = ?, offline_items = ? WHERE") +
            kListRow,
        arguments);
  });
  return stored;
}

// Stores the item list: status 2, on the list's row or on a new one.
bool storeList(const ListKey& key, const std::string& items) {
  // Looking first keeps a repeated download from adding a second row for the same list.
  if (findList(key)) return updateList(key, OfflineStatusListStored, items);
  bool stored = false;
  ZelvoDB::accessDB([&](DatabaseHandle& db) {
    stored = db.executeUpdate(
        "INSERT INTO offline_table (offline_kemu, offline_topic, offline_flag, offline_status, "
        "offline_timestamp, offline_items) VALUES (?, ?, ?, ?, ?, ?)",
        {key.kemu, key.topic, key.flag, OfflineStatusListStored, key.day, items});
  });
  return stored;
}

// Checks that the key exists but not the type of its value; downloadAllResourcesFromDict tests for
// an array itself.
const json* questionsIn(const json& object) {
  if (!object.is_object()) return nullptr;
  auto found = object.find("questions");
  return found == object.end() ? nullptr : &*found;
}

}  // namespace

OfflineProxy& OfflineProxy::defaultProxy() { return sharedOfflineProxy.get(); }

bool OfflineProxy::createDB(DatabaseHandle& db) {
  if (!db.executeUpdate(kCreateListTable)) return false;
  return db.executeUpdate(kCreateQuestionTable);
}

// Ignores both version numbers and rebuilds the tables empty, so an upgrade discards the
// downloaded lists and questions and they have to be fetched again.
bool OfflineProxy::upgradeDB(DatabaseHandle& db, std::uint64_t, std::uint64_t) {
  if (!db.executeUpdate("DROP TABLE IF EXISTS offline_table")) return false;
  if (!db.executeUpdate("DROP TABLE IF EXISTS offline_question_table")) return false;
  return createDB(db);
}

// Ordered by row id, which is the order of storing; a question stored again moves to the end.
std::vector<std::string> OfflineProxy::getAllQidsForKemu(std::int32_t kemu,
                                                         const std::string& topic) {
  std::vector<std::string> qids;
  ZelvoDB::accessDB([&](DatabaseHandle& db) {
    auto row = db.executeQuery(
        "SELECT offline_question_qid FROM offline_question_table "
        "WHERE offline_question_kemu = ? AND offline_question_topic = ? ORDER BY "
        "offline_question_id",
        {kemu, topic});
    while (row && row->next()) qids.push_back(row->stringForColumnIndex(0).value_or(""));
  });
  return qids;
}

// Gives nothing both when the question isn't stored and when its item column is NULL.
std::optional<std::string> OfflineProxy::getQuestionDetailForQid(const std::string& qid) {
  std::optional<std::string> item;
  ZelvoDB::accessDB([&](DatabaseHandle& db) {
    auto row = db.executeQuery(
        "SELECT offline_question_item FROM offline_question_table WHERE offline_question_qid = ?",
        {qid});
    if (row && row->next()) item = row->stringForColumnIndex(0);
  });
  return item;
}

std::vector<std::string> OfflineProxy::getAllTopicsForKemu(std::int32_t kemu) {
  std::vector<std::string> topics;
  ZelvoDB::accessDB([&](DatabaseHandle& db) {
    auto row = db.executeQuery(
        "SELECT DISTINCT offline_question_topic FROM offline_question_table "
        "WHERE offline_question_kemu = ?",
        {kemu});
    while (row && row->next()) topics.push_back(row->stringForColumnIndex(0).value_or(""));
  });
  return topics;
}

// Picks up the download at the stored stage and returns the status found before this call did its
// work: a new list returns OfflineStatusNone although its request has just been started. The first
// parameter is ignored.
std::int32_t OfflineProxy::downloadWithType(std::int32_t, std::int32_t kemu,
                                            const std::string& topic, std::int32_t flag) {
  const auto daySeconds = std::chrono::duration_cast<std::chrono::seconds>(
                              DateTool::getNDaysAtBeginning(0).time_since_epoch())
                              .count();
  // Seconds become milliseconds, so 86,400 turns into 86,400,000. The same value is the timestamp
  // of a new row and the upper bound when looking for one.
  const ListKey key{kemu, topic, flag, daySeconds * 1000};
  const std::string kemuKey = ZelvoKemu::getStringKemu(kemu);
  const ListRow row = findList(key).value_or(ListRow{});

  // The detail reply: store the details, then write the items.
  auto onDetails = NetworkHandler::block([key](const json& reply, std::int64_t statusCode,
                                               const std::optional<NSError>&) {
    const json* questions = questionsIn(reply);
    // On a failed reply the row keeps its id list and status, so the next call asks for the
    // details again.
    if (statusCode != 200 || !questions) return;
    auto text = ZelvoTool::parseObjectToJSONString(*questions);
    // Status and items change in one statement, since the status tells what the items column
    // holds: ids at OfflineStatusListStored, full questions at OfflineStatusDetailStored.
    if (!text || !updateList(key, OfflineStatusDetailStored, *text)) return;
    defaultProxy().downloadAllResourcesFromDict(*questions, key.kemu, key.topic, key.flag, key.day);
  });

  switch (row.status) {
    case OfflineStatusNone: {
      const json params = {
          {"topic", topic}, {"kemu", kemuKey}, {"flag", flag}, {"t", 1}, {"limit", 20}};
      auto onList = NetworkHandler::block([key, kemuKey, onDetails](const json& reply, std::int64_t,
                                                                    const std::optional<NSError>&) {
        const json* questions = reply.is_object() && reply.contains("results")
                                    ? questionsIn(platform::fieldOf(reply, "results"))
                                    : nullptr;
        if (!questions) return;
        auto text = ZelvoTool::parseObjectToJSONString(*questions);
        // Stored before the details are requested; if that request fails, the next call skips the
        // list request.
        if (!text || !storeList(key, *text)) return;
        defaultProxy().fetchingQuestionsDetail(*text, kemuKey, onDetails);
      });
      NetworkRequest::defaultRequest().get(ZVUrl::api("/exer/gaopin", params), onList);
      break;
    }
    case OfflineStatusListStored:
      // The column holds the ids as JSON text, which the request takes unchanged.
      if (row.items) fetchingQuestionsDetail(*row.items, kemuKey, onDetails);
      break;
    case OfflineStatusDetailStored:
      // Writes the question rows again from the saved details, without a request. This covers a
      // download that stopped between saving the details and writing the rows, and repeating it
      // only replaces rows.
      if (row.items) downloadAllResource(*row.items, kemu, topic, flag, key.day);
      break;
    default:
      break;
  }
  return row.status;
}

void OfflineProxy::fetchingQuestionsDetail(const std::string& qids, const std::string& kemu,
                                           const NetworkRequest::Handler& handler) {
  // Without a handler the reply would be lost, so no request is made.
  if (!handler) return;
  const json params = {{"kemu", kemu}, {"t", 1}, {"json_tids", qids}};
  NetworkRequest::defaultRequest().get(ZVUrl::api("/tiku/questions", params), handler);
}

// Turns the saved text back into JSON for downloadAllResourcesFromDict; text that doesn't parse
// stores nothing.
void OfflineProxy::downloadAllResource(const std::string& items, std::int32_t kemu,
                                       const std::string& topic, std::int32_t flag,
                                       std::int64_t timestamp) {
  auto parsed = ZelvoTool::parseJSONStringToArray(items);
  if (parsed) downloadAllResourcesFromDict(*parsed, kemu, topic, flag, timestamp);
}

void OfflineProxy::downloadAllResourcesFromDict(const json& items, std::int32_t kemu,
                                                const std::string& topic, std::int32_t flag,
                                                std::int64_t) {
  // Accepts the bare array as well as an object that holds it under "questions".
  const json* list = items.is_array() ? &items : questionsIn(items);
  if (!list || !list->is_array()) return;
  // One transaction, so a list is written whole or not at all.
  ZelvoDB::dbTransaction([&](DatabaseHandle& db) {
    for (const json& item : *list) {
      if (!item.is_object()) continue;
      auto qid = platform::stringValue(platform::fieldOf(item, "id"));
      auto text = ZelvoTool::parseObjectToJSONString(item);
      // An entry without a usable id is skipped and the others are still stored, as the qid column
      // can't be NULL.
      if (!qid || !text) continue;
      db.executeUpdate(
          "INSERT INTO offline_question_table (offline_question_kemu, offline_question_topic, "
          "offline_question_flag, offline_question_qid, offline_question_item, "
          "offline_question_imgs) VALUES (?, ?, ?, ?, ?, ?)",
          {kemu, topic, flag, *qid, *text, ZelvoTool::parseObjectToJSONString(imagesOfItem(item))});
    }
  });
}

// Prefers the item's own imgs array; when that is missing or empty, it collects the src addresses
// from the content text. An item with neither gives an empty array.
json OfflineProxy::imagesOfItem(const json& item) {
  if (auto imgs = item.find("imgs"); imgs != item.end() && imgs->is_array() && !imgs->empty()) {
    return *imgs;
  }
  json images = json::array();
  auto content = item.find("content");
  if (content == item.end() || !content->is_string()) return images;
  // Static, so the pattern is compiled once. It matches double-quoted addresses, with or without
  // spaces around the equals sign.
  static const std::regex kSource(R"re(src\s*=\s*"(.+?)")re");
  // The match iterators point into this string, so it needs a name that lives as long as the loop.
  const std::string text = platform::stringValue(*content).value_or("");
  for (std::sregex_iterator match(text.begin(), text.end(), kSource), end; match != end; ++match) {
    // The address is the text between the first two quotes of the match.
    const std::string whole = match->str();
    // For src="a.png" the quotes stand at 4 and 10, which gives the five characters a.png. The
    // captured group would differ for an empty src="": it needs at least one character and would
    // run on to a later quote, while this gives an empty string.
    const auto open = whole.find('"');
    const auto close = whole.find('"', open + 1);
    images.push_back(whole.substr(open + 1, close - open - 1));
  }
  return images;
}

}  // namespace zelvo
