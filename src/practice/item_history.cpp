/*
 * Records answers in a SQLite table and reports them to the server, with the `sync` column linking
 * the two. The typed add methods check the code and choose the item type, then meet in the addItem
 * that takes a timestamp, which does the insert. A row recorded as synced is sent at once, and an
 * accepted reply sets its `sync` to 1 by row id. Rows still at 0 can be sent later by syncItemInDB
 * or syncFailedItems. Pulled wrong items pass through the same insert but are not reported from
 * there.
 */
#include "src/practice/item_history.h"

#include <algorithm>
#include <chrono>

#include "platform/foundation/clock.h"
#include "platform/foundation/json_values.h"
#include "platform/foundation/log.h"
#include "platform/foundation/shared_instance.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/date_tool.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/core/net/async_api.h"
#include "src/core/net/network_request.h"
#include "src/core/net/zv_url.h"
#include "src/curriculum/zelvo_kemu.h"
#include "src/practice/collection_pull.h"

namespace zelvo {

using nlohmann::json;

namespace {

// The reply callbacks hold weak_from_this(), so the instance must be owned by a shared_ptr;
// otherwise no report would be marked and no pulled item stored.
platform::SharedInstance<ItemHistory> sharedHistory;

// ON CONFLICT REPLACE deletes the old row of a qid and inserts a fresh one, so a new answer starts
// with `sync` 0 and a new id. AUTOINCREMENT does not hand out an old id again, which
// finishReportItem relies on.
constexpr const char* kItemHistoryCreateTable =
    "CREATE TABLE IF NOT EXISTS itemhistoryx ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "qid varchar(64) not null UNIQUE ON CONFLICT REPLACE, "
    "eid varchar(64) DEFAULT null, "
    "type integer DEFAULT 1, "
    "answer INTEGER DEFAULT 0, "
    "correct INTEGER DEFAULT 0, "
    "elapsed INTEGER DEFAULT 0, "
    "sync INTEGER DEFAULT 0, "
    "created_at DATETIME DEFAULT (datetime('now','localtime')), "
    "kemu int)";

// `sync` is left out and so starts at 0, even for a row that is reported at once. Note the bind
// order: kemu comes before eid.
constexpr const char* kItemHistoryInsert =
    "INSERT INTO itemhistoryx (qid, type, answer, correct, elapsed, kemu, eid, created_at) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)";

constexpr const char* kSyncKeyBase = "item_history_last_timestamp";

void logRefused(const std::string& why) {
  platform::writeLog(platform::LogLevel::Warning, "practice", "the answer history refused " + why);
}

// Logs the refused code itself, so callers only have to return. addMultiple does not use this
// check, and its codes may lie outside 1 to 4.
bool validAnswerCode(std::int32_t answer) {
  if (answer >= 1 && answer <= 4) return true;
  logRefused("the answer code " + std::to_string(answer));
  return false;
}

// The stored `correct` of a self-assessment code; nothing for a code that changes nothing.
std::optional<std::int32_t> assessedCorrect(std::int32_t answer) {
  // The stored values do not follow the order of the codes: 2 gives 0, 3 gives 2 and 4 gives 1.
  // Code 1, an answer not yet assessed, falls to the default and leaves the row as it is.
  switch (answer) {
    case ItemAnswerWrong:
      return 0;
    case ItemAnswerPartlyRight:
      return 2;
    case ItemAnswerRight:
      return 1;
    default:
      return std::nullopt;
  }
}

// created_at: local time, whole seconds. A time from the server beyond what a clock time holds
// (about the year 2262) is pinned to the year 2255.
std::string historyTimeText(std::uint64_t milliseconds) {
  // Nine billion seconds stays below the roughly 9.22 billion that a signed 64-bit count of
  // nanoseconds can hold. The division drops the milliseconds: 1700000000999 becomes 1700000000
  // seconds.
  constexpr std::uint64_t kLatestSeconds = 9'000'000'000;
  const auto seconds = std::chrono::seconds(std::min(milliseconds / 1000, kLatestSeconds));
  return DateTool::getTimeString(DateTool::Date(seconds), "yyyy-MM-dd HH:mm:ss");
}

// What a report needs of a stored row.
struct ReportRow {
  std::int64_t id = 0;
  std::string qid;
  std::int32_t answer = 0;
  std::int32_t correct = 0;
  std::int32_t elapsed = 0;
  std::string eid;
  std::int32_t type = 0;
  std::int32_t kemu = 0;
};

// Columns are read by name, so a query may select them in any order but must include all eight.
// The initialiser follows the field order of ReportRow, and a null eid becomes an empty string.
ReportRow readReportRow(const ResultSet& row) {
  return {row.longLongIntForColumn("id"), row.stringForColumn("qid").value_or(""),
          row.intForColumn("answer"),     row.intForColumn("correct"),
          row.intForColumn("elapsed"),    row.stringForColumn("eid").value_or(""),
          row.intForColumn("type"),       row.intForColumn("kemu")};
}

}  // namespace

ItemHistory& ItemHistory::defaultHistory() { return sharedHistory.get(); }

ItemHistory::ItemHistory() {
  ZelvoDB::withSharedHandle(false,
                            [](DatabaseHandle& db) { return db.executeUpdate(kItemHistoryCreateTable); });
}

std::string ItemHistory::syncTimestampKey(std::int32_t kemu) {
  return std::string(kSyncKeyBase) + "_" + std::to_string(kemu);
}

// Recording

std::int64_t ItemHistory::addChoiceItem(const std::string& qid, std::int32_t answer, bool isCorrect,
                                        std::int32_t elapsedTime, const std::string& taskId,
                                        std::int32_t kemu) {
  if (!validAnswerCode(answer)) return -1;
  return addItem(qid, ItemTypeChoice, answer, isCorrect, elapsedTime, taskId, true, kemu);
}

std::int64_t ItemHistory::addMultiple(const std::string& qid, std::int32_t answer, bool isCorrect,
                                      std::int32_t elapsedTime, const std::string& taskId,
                                      std::int32_t kemu) {
  return addItem(qid, ItemTypeMultiple, answer, isCorrect, elapsedTime, taskId, true, kemu);
}

std::int64_t ItemHistory::addFillinItem(const std::string& qid, std::int32_t answer,
                                        std::int32_t elapsedTime, const std::string& taskId,
                                        std::int32_t kemu) {
  if (!validAnswerCode(answer)) return -1;
  // Only code 2 is stored as wrong here; 1, 3 and 4 are stored with `correct` 1. The row is not
  // reported yet: it keeps `sync` 0 until syncItemInDB sends it.
  addItem(qid, ItemTypeFillin, answer, answer != ItemAnswerWrong, elapsedTime, taskId, false, kemu);
  return -1;
}

std::int64_t ItemHistory::addAnswerItem(const std::string& qid, std::int32_t answer,
                                        std::int32_t elapsedTime, const std::string& taskId,
                                        std::int32_t kemu) {
  if (!validAnswerCode(answer)) return -1;
  // Follows the same path as a fill-in answer, with its own item type.
  addItem(qid, ItemTypeAnswer, answer, answer != ItemAnswerWrong, elapsedTime, taskId, false, kemu);
  return -1;
}

std::int64_t ItemHistory::addFillinItem(const std::string& qid, std::int32_t elapsedTime,
                                        const std::string& taskId, std::int32_t kemu) {
  return addFillinItem(qid, 1, elapsedTime, taskId, kemu);
}

std::int64_t ItemHistory::addAnswer(const std::string& qid, std::int32_t elapsedTime,
                                    const std::string& taskId, std::int32_t kemu) {
  return addAnswerItem(qid, 1, elapsedTime, taskId, kemu);
}

std::int64_t ItemHistory::addItem(const std::string& qid, std::int32_t type, std::int32_t answer,
                                  bool isCorrect, std::int32_t elapsedTime,
                                  const std::string& taskId, bool synced, std::int32_t kemu) {
  return addItem(qid, type, answer, isCorrect, elapsedTime, platform::clock().wallNowMilliseconds(), taskId, synced,
                 kemu);
}

std::int64_t ItemHistory::addItem(const std::string& qid, std::int32_t type, std::int32_t answer,
                                  bool isCorrect, std::int32_t elapsedTime, std::uint64_t timestamp,
                                  const std::string& taskId, bool synced, std::int32_t kemu) {
  // The column's "not null" lets an empty string through, and under the UNIQUE rule such answers
  // would replace one another.
  if (qid.empty()) {
    logRefused("an answer without a question id");
    return -1;
  }
  const std::string createdAt = historyTimeText(timestamp);
  // The scope keeps one connection open over the insert and the reading of its row id.
  // lastInsertRowId has to be read before anything else is inserted on that connection.
  DatabaseScope scope(ZelvoDB::defaultDatabase().getFMDB());
  if (!scope) return -1;
  DatabaseHandle& db = scope.db();
  const bool stored = db.executeUpdate(
      kItemHistoryInsert, {qid, type, answer, isCorrect ? 1 : 0, elapsedTime, kemu, taskId, createdAt});
  // A result of -1 does not by itself mean failure: a row stored with synced off returns it as
  // well.
  if (!stored || !synced) return -1;
  const std::int64_t result = db.lastInsertRowId();
  syncItemToRemote(result, qid, answer, isCorrect ? 1 : 0, elapsedTime, taskId, type, kemu);
  if (!isCorrect) reportWrongForKemu(kemu, qid);
  return result;
}

// Reporting and self-assessment

void ItemHistory::updateItemResponse(const std::string& qid, std::int32_t answer) {
  const auto correct = assessedCorrect(answer);
  if (!correct) return;
  ZelvoDB::withSharedHandle(false, [&](DatabaseHandle& db) {
    // Stays empty when the qid has no row, which sets that case apart from a stored subject 0.
    std::optional<std::int32_t> kemu;
    // The subject comes from the stored row because the caller passes none. The result set lives
    // only inside this if, so the read has ended before the update below starts.
    if (auto row = db.executeQuery(
            "SELECT id, kemu FROM itemhistoryx WHERE qid = ? ORDER BY id DESC LIMIT 1", {qid});
        row && row->next()) {
      kemu = row->intForColumn("kemu");
    }
    if (!kemu) return false;
    // `sync` is left alone and no report is sent from here. Call this before syncItemInDB, or the
    // report carries the earlier answer.
    const bool updated = db.executeUpdate(
        "UPDATE itemhistoryx SET answer = ?, correct = ? WHERE qid = ?", {answer, *correct, qid});
    if (updated && answer == ItemAnswerWrong) reportWrongForKemu(*kemu, qid);
    return updated;
  });
}

void ItemHistory::syncItemInDB(const std::string& qid, std::int32_t kemu) {
  ZelvoDB::withSharedHandle(false, [&](DatabaseHandle& db) {
    // Both qid and subject must match, and a row already marked as reported is not found, so a
    // second call after an accepted report sends nothing.
    auto row = db.executeQuery(
        "SELECT id, qid, elapsed, eid, answer, correct, type, kemu FROM itemhistoryx "
        "WHERE qid = ? AND kemu = ? AND sync = 0 ORDER BY id DESC LIMIT 1",
        {qid, kemu});
    if (!row || !row->next()) return false;
    const ReportRow r = readReportRow(*row);
    syncItemToRemote(r.id, r.qid, r.answer, r.correct, r.elapsed, r.eid, r.type, r.kemu);
    return true;
  });
}

void ItemHistory::syncItemToRemote(std::int64_t rowId, const std::string& qid, std::int32_t answer,
                                   std::int32_t correct, std::int32_t elapsedTime,
                                   const std::string& taskId, std::int32_t itemType,
                                   std::int32_t kemu) {
  // A choice answer is sent with "action" 4 and the other types with 5. The answer code goes out
  // as "value".
  const json params = {
      {"_method", "POST"}, {"qid", qid},          {"action", itemType == ItemTypeChoice ? 4 : 5},
      {"value", answer},   {"time", elapsedTime}, {"kemu", ZelvoKemu::getStringKemu(kemu)},
      {"eid", taskId}};
  // The reply may arrive after the history is gone. The row then keeps `sync` 0, and a choice or
  // multiple-choice row is picked up by the next syncFailedItems.
  std::weak_ptr<ItemHistory> self = weak_from_this();
  auto handler = ZelvoAsyncJsonHandler::judged([self, rowId](const ServerReply& reply) {
    // A readable reply is not enough: only "status" 200 means the server took the answer.
    if (!reply.accepted()) return;
    if (auto history = self.lock()) history->finishReportItem(rowId);
  });
  AsyncAPI::postByApi("/exer/report_question", params, false, handler);
}

bool ItemHistory::finishReportItem(std::int64_t rowId) {
  return ZelvoDB::withSharedHandle(false, [&](DatabaseHandle& db) {
    // Matching by id rather than qid keeps a late reply from marking a newer answer. If row 7 was
    // replaced by row 8 while its report was under way, the reply for 7 updates nothing and 8
    // stays unreported. The statement still succeeds, so true does not prove that a row was
    // marked.
    return db.executeUpdate("UPDATE itemhistoryx SET sync = 1 WHERE id = ?", {rowId});
  });
}

void ItemHistory::reportWrongForKemu(std::int32_t kemu, const std::string& qid) {
  const json params = {
      {"kemu", ZelvoKemu::getStringKemu(kemu)}, {"collection_type", "wrong"}, {"oid", qid}};
  // No handler is passed, so the outcome is not looked at and nothing is recorded for a retry. The
  // "wrong" collection is the one that syncItemsForKemu pulls from.
  NetworkRequest::defaultRequest().get(ZVUrl::api("/exer/collection/add", params), nullptr);
}

void ItemHistory::syncFailedItems() {
  // Read every row before sending: a report's reply may arrive while nothing here is open.
  auto rows = ZelvoDB::withSharedHandle(std::vector<ReportRow>{}, [](DatabaseHandle& db) {
    std::vector<ReportRow> found;
    // Types 1 and 4 are ItemTypeChoice and ItemTypeMultiple. `sync` 0 means that no accepted reply
    // has been recorded, which includes reports still waiting for one.
    auto row = db.executeQuery(
        "SELECT id, qid, elapsed, eid, answer, correct, type, kemu FROM itemhistoryx "
        "WHERE sync = 0 AND type IN (1, 4) ORDER BY id");
    while (row && row->next()) found.push_back(readReportRow(*row));
    return found;
  });
  // Sends one request per row. The vector holds copies, so replies can update the table without
  // disturbing this loop.
  for (const ReportRow& r : rows) {
    syncItemToRemote(r.id, r.qid, r.answer, r.correct, r.elapsed, r.eid, r.type, r.kemu);
  }
}

// Pull

void ItemHistory::syncItemsForKemu(std::int32_t kemu) {
  // Each subject has its own mark; without one the pull starts from 0.
  const std::string markKey = syncTimestampKey(kemu);
  std::weak_ptr<ItemHistory> self = weak_from_this();
  // The wrong items come whatever the reply's own "status" says.
  pullCollection("wrong", kemu, ZelvoUserDefaults::getValue(markKey, 0),
                 [self, kemu, markKey](const CollectionPull& pull) {
                   auto history = self.lock();
                   // Leaving here keeps the old mark, so the next pull asks for the same items
                   // again.
                   if (!history) return;
                   // An absent "last_id" stores null, which removes the mark.
                   ZelvoUserDefaults::insertValue(pull.lastId, markKey);
                   ZelvoDB::dbTransaction([&](DatabaseHandle&) {
                     // A pulled item whose qid is already stored replaces that row, just as a new
                     // answer would. Passing synced as false keeps addItem from reporting the item
                     // back to the server, and type 0 keeps it out of syncFailedItems.
                     for (const auto& item : pull.added) {
                       // The reply gives no elapsed time; nothing reads it for a pulled row.
                       history->addItem(item.qid, ItemTypePulledWrong, 1, false,
                                        static_cast<std::int32_t>(item.timeMs), item.timeMs, "", false, kemu);
                     }
                   });
                 });
}

// Wipe

bool ItemHistory::clearAllHistory() {
  // Deleting the rows does not restart the AUTOINCREMENT ids, so a report reply that arrives after
  // the wipe cannot mark a row recorded later.
  return ZelvoDB::withSharedHandle(
      false, [](DatabaseHandle& db) { return db.executeUpdate("DELETE FROM itemhistoryx"); });
}

void ItemHistory::clearAllSyncTimestamp() {
  // Goes with clearAllHistory, which leaves the marks alone. With the rows gone and the marks
  // kept, the next pull would start from the old mark instead of 0.
  for (std::int32_t kemu = 0; kemu < ZelvoKemu::kCount; ++kemu) {
    ZelvoUserDefaults::insertValue(0, syncTimestampKey(kemu));
  }
}

}  // namespace zelvo
