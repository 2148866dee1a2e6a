// The answer history's lists, counts and statistics.
#include "platform/foundation/json_values.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/date_tool.h"
#include "src/curriculum/zelvo_kemu.h"
#include "src/practice/item_detail.h"
#include "src/practice/item_history.h"

namespace zelvo {

using nlohmann::json;

namespace {

// Reads the answer history from itemhistoryx in three forms: records for a list, plain question
// ids, and counts. The list methods first copy the rows out of the database callback and then
// match them with ItemDetail, because a question whose detail isn't stored can't be shown. They
// keep no state between calls, so each call queries the table again. The statistics go through
// getDateByTimestamp, which counts from a given moment on and which getTodayData calls with the
// start of the day.
constexpr const char* kTimeFormat = "yyyy-MM-dd HH:mm:ss";
// Limits the ids getHistoryID returns, counted after those without a stored detail are dropped.
constexpr std::size_t kMaxHistoryIDs = 50;

// The statement of a history list. Every option adds a fixed piece of text, so the few
// variants are prepared once each; the values go in as bound arguments.
std::string historyQuery(bool onlyIncorrect, bool beforeTime, bool limited) {
  // getHistory reads these columns by index, so a change of their order must be made there too.
  std::string sql = "SELECT id, qid, created_at, eid, correct FROM itemhistoryx WHERE kemu = ?";
  if (onlyIncorrect) sql += " AND correct = 0";
  if (beforeTime) sql += " AND created_at < ?";
  // Answers can share a created_at, as the time has whole seconds; the id then puts the later row
  // first and keeps the order stable from call to call.
  sql += " ORDER BY created_at DESC, id DESC";
  if (limited) sql += " LIMIT ?";
  return sql;
}

}  // namespace

// Returns the newest answers first, strictly older than time when one is given, so the timestamp
// of the last record can serve as the next call's time. A num of 0 or less means no limit. The
// limit counts rows, not records: with num = 20 and 3 questions lacking a detail, 17 records come
// back.
std::vector<json> ItemHistory::getHistory(const std::optional<std::string>& time, std::int32_t num,
                                          std::int32_t kemu, bool onlyIncorrect) {
  struct Row {
    std::int64_t id;
    std::string qid;
    std::string createdAt;
    std::string eid;
    bool correct;
  };
  auto rows = ZelvoDB::withSharedHandle(std::vector<Row>{}, [&](DatabaseHandle& db) {
    // The arguments must follow the order of the placeholders in historyQuery: subject, then time,
    // then limit. The conditions match those passed to historyQuery below, so each placeholder
    // gets its value.
    SqlArguments arguments{kemu};
    if (time) arguments.emplace_back(*time);
    if (num > 0) arguments.emplace_back(num);
    std::vector<Row> found;
    auto row = db.executeQuery(historyQuery(onlyIncorrect, time.has_value(), num > 0), arguments);
    while (row && row->next()) {
      found.push_back({row->longLongIntForColumnIndex(0), row->stringForColumnIndex(1).value_or(""),
                       row->stringForColumnIndex(2).value_or(""),
                       row->stringForColumnIndex(3).value_or(""), row->intForColumnIndex(4) == 1});
    }
    return found;
  });

  std::vector<json> records;
  records.reserve(rows.size());
  for (Row& row : rows) {
    auto detail = ItemDetail::getJSONItem(row.qid);
    // Without a detail there is no text to show, so the row is left out and its detail is
    // requested; a later call can include it once it is stored.
    if (!detail) {
      ItemDetail::fetchItemDetail(row.qid, ZelvoKemu::getStringKemu(kemu));
      continue;
    }
    // A braced list is evaluated from left to right, so qTime must stay above timestamp, which
    // moves createdAt away. The qid is moved here as well, after its last use in the lookup above.
    json record = {
        {"id", row.id},
        {"qid", std::move(row.qid)},
        {"qTime", DateTool::relativeDateFromString(row.createdAt, kTimeFormat).value_or("")},
        {"timestamp", std::move(row.createdAt)},
        {"eid", std::move(row.eid)},
        {"correct", row.correct}};
    record["qTxt"] = platform::fieldOf(*detail, "content");
    records.push_back(std::move(record));
  }
  return records;
}

// The first parameter is ignored; the count covers the subject's whole history.
std::int64_t ItemHistory::getIncorrectCount(std::int32_t, std::int32_t kemu) {
  return ZelvoDB::withSharedHandle(std::int64_t{0}, [&](DatabaseHandle& db) -> std::int64_t {
    auto row = db.executeQuery("SELECT COUNT(id) FROM itemhistoryx WHERE kemu = ? AND correct = 0",
                               {kemu});
    return row && row->next() ? row->longLongIntForColumnIndex(0) : 0;
  });
}

std::int64_t ItemHistory::getAllHistoryCountwithKemu(std::int32_t kemu) {
  return ZelvoDB::withSharedHandle(std::int64_t{0}, [&](DatabaseHandle& db) -> std::int64_t {
    auto row = db.executeQuery("SELECT COUNT(id) FROM itemhistoryx WHERE kemu = ?", {kemu});
    return row && row->next() ? row->longLongIntForColumnIndex(0) : 0;
  });
}

// Walks the answers from newest to oldest and keeps the questions whose detail is stored, up to
// kMaxHistoryIDs. The query has no DISTINCT, so a question with several rows can appear several
// times.
std::vector<std::string> ItemHistory::getHistoryID(std::int32_t kemu, bool onlyIncorrect) {
  auto qids = ZelvoDB::withSharedHandle(std::vector<std::string>{}, [&](DatabaseHandle& db) {
    std::vector<std::string> found;
    auto row = db.executeQuery(onlyIncorrect ? "SELECT qid FROM itemhistoryx WHERE kemu = ? AND "
                                               "correct = 0 ORDER BY created_at DESC, id DESC"
                                             : "SELECT qid FROM itemhistoryx WHERE kemu = ? "
                                               "ORDER BY created_at DESC, id DESC",
                               {kemu});
    while (row && row->next()) found.push_back(row->stringForColumnIndex(0).value_or(""));
    return found;
  });
  std::vector<std::string> cached;
  for (auto& qid : qids) {
    // The limit can't move into the SQL: ids without a stored detail must not use up places, so
    // with 60 rows of which the first 15 lack a detail, the other 45 are returned.
    if (cached.size() == kMaxHistoryIDs) break;
    if (ItemDetail::hasItem(qid)) cached.push_back(std::move(qid));
  }
  return cached;
}

std::vector<std::string> ItemHistory::getIncorrectIDArray(std::int32_t kemu) {
  return getHistoryID(kemu, true);
}

std::vector<std::string> ItemHistory::getAllIDArray(std::int32_t kemu) {
  return getHistoryID(kemu, false);
}

std::vector<json> ItemHistory::getAllHistoryJSONByKemu(std::int32_t kemu) {
  return ZelvoDB::withSharedHandle(std::vector<json>{}, [&](DatabaseHandle& db) {
    std::vector<json> records;
    auto row = db.executeQuery("SELECT id FROM itemhistoryx WHERE kemu = ?", {kemu});
    while (row && row->next()) records.push_back(json::object());
    return records;
  });
}

// Statistics

json ItemHistory::getDateByTimestamp(std::int32_t kemu, const std::string& timestamp) {
  // A kemu of 0 counts over all subjects. The total covers rows of every type, while the ratio
  // looks at type 1 alone: 10 rows with 4 of type 1, 3 of them correct, give total 10,
  // total_choice 4 and ratio 0.75.
  return ZelvoDB::withSharedHandle(json::object(), [&](DatabaseHandle& db) {
    // A CASE without ELSE yields NULL, which COUNT skips, so one pass over the rows gives all
    // three counts.
    constexpr const char* kCounts =
        "SELECT COUNT(id), COUNT(CASE WHEN type = 1 THEN 1 END), "
        "COUNT(CASE WHEN type = 1 AND correct = 1 THEN 1 END) FROM itemhistoryx "
        "WHERE created_at >= ?";
    constexpr const char* kCountsOfSubject =
        "SELECT COUNT(id), COUNT(CASE WHEN type = 1 THEN 1 END), "
        "COUNT(CASE WHEN type = 1 AND correct = 1 THEN 1 END) FROM itemhistoryx "
        "WHERE created_at >= ? AND kemu = ?";
    auto row = kemu == 0 ? db.executeQuery(kCounts, {timestamp})
                         : db.executeQuery(kCountsOfSubject, {timestamp, kemu});
    std::int64_t total = 0;
    std::int64_t choices = 0;
    std::int64_t rightChoices = 0;
    if (row && row->next()) {
      total = row->longLongIntForColumnIndex(0);
      choices = row->longLongIntForColumnIndex(1);
      rightChoices = row->longLongIntForColumnIndex(2);
    }
    // With no type 1 rows the ratio is 0, which avoids dividing by zero.
    const double ratio =
        choices == 0 ? 0.0 : static_cast<double>(rightChoices) / static_cast<double>(choices);
    return json{{"total", total}, {"total_choice", choices}, {"ratio", ratio}};
  });
}

// Passes 0 as the subject, which getDateByTimestamp takes as all subjects.
json ItemHistory::getTodayData() { return getTodayData(0); }

json ItemHistory::getTodayData(std::int32_t kemu) {
  return getDateByTimestamp(kemu, DateTool::getNDaysAtBeginningString(0));
}

}  // namespace zelvo
