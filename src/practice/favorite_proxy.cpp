/*
 * Keeps favourites in a local SQLite table and mirrors the user's changes to the server. An add or
 * delete writes the row through ZelvoDB's shared handle first and then sends a request whose reply
 * is ignored. A pull runs the other way: it starts from a per-course mark in the user defaults,
 * moves the mark, and inserts the pulled items with the overload that sends nothing back. Lists
 * are built in two steps, rows from the table first and then the cached item text for each row, so
 * a list can hold fewer records than the rows it read.
 */
#include "src/practice/favorite_proxy.h"

#include "platform/foundation/clock.h"
#include "platform/foundation/json_values.h"
#include "platform/foundation/shared_instance.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/date_tool.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/core/net/async_api.h"
#include "src/curriculum/zelvo_kemu.h"
#include "src/practice/collection_pull.h"
#include "src/practice/item_detail.h"

namespace zelvo {

using nlohmann::json;

namespace {

// The instance has to be owned by a shared_ptr: syncFromServer hands weak_from_this() to its
// callback, and without such an owner that pointer is empty and the pulled items are dropped.
platform::SharedInstance<FavoriteProxy> sharedProxy;

// UNIQUE on favorite_qid has no conflict clause, so a second insert of a qid fails and leaves the
// stored row alone. Both overloads of addFavoriteWithQid depend on this. The qid is unique across
// courses, not per course.
constexpr const char* kFavoriteCreateTable =
    "CREATE TABLE IF NOT EXISTS table_favorite ("
    "favorite_id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "
    "favorite_qid VARCHAR(64) NOT NULL UNIQUE, "
    "favorite_content VARCHAR(10240), "
    "favorite_timestamp INTEGER, "
    "favorite_sync INTEGER DEFAULT 0, "
    "favorite_course INTEGER)";

// Both adds bind in this order: qid, time in milliseconds, course.
constexpr const char* kInsert =
    "INSERT INTO table_favorite (favorite_qid, favorite_timestamp, favorite_course) "
    "VALUES (?, ?, ?)";

constexpr const char* kLastTimestampBase = "favorite_last_timestamp";

// Holds one row copied out of the result set, so that the records can be built after the handle
// has been given back.
struct FavoriteRow {
  std::string qid;
  std::int32_t course;
  std::uint64_t timestamp;
};

// The list records of the rows whose item detail is cached; the others' details are fetched.
std::vector<json> recordsOf(const std::vector<FavoriteRow>& rows) {
  std::vector<json> records;
  for (const FavoriteRow& row : rows) {
    // A row without cached detail is skipped and its fetch is not waited for. A page of 20 rows
    // with 3 uncached details gives 17 records, so a short list does not mean the end of the
    // table.
    auto detail = ItemDetail::getJSONItem(row.qid);
    if (!detail) {
      ItemDetail::fetchItemDetail(row.qid, ZelvoKemu::getStringKemu(row.course));
      continue;
    }
    records.push_back({{"qid", row.qid},
                       {"kemu", row.course},
                       {"timestamp", row.timestamp},
                       {"qTime", DateTool::relativeDateFromTime(row.timestamp)},
                       {"qTxt", platform::fieldOf(*detail, "content")}});
  }
  return records;
}

// The statement must select qid, course and timestamp in that order, because the columns are read
// by index. Nothing is returned when the handle does not open; a query that yields no result set
// gives an empty list instead.
std::optional<std::vector<json>> listRows(const char* sql, const SqlArguments& arguments) {
  auto rows =
      ZelvoDB::withSharedHandle(std::optional<std::vector<FavoriteRow>>{}, [&](DatabaseHandle& db) {
        std::vector<FavoriteRow> found;
        auto row = db.executeQuery(sql, arguments);
        while (row && row->next()) {
          found.push_back({row->stringForColumnIndex(0).value_or(""), row->intForColumnIndex(1),
                           static_cast<std::uint64_t>(row->longLongIntForColumnIndex(2))});
        }
        return std::optional(std::move(found));
      });
  if (!rows) return std::nullopt;
  return recordsOf(*rows);
}

}  // namespace

FavoriteProxy& FavoriteProxy::defaultProxy() { return sharedProxy.get(); }

FavoriteProxy::FavoriteProxy() {
  ZelvoDB::withSharedHandle(false,
                            [](DatabaseHandle& db) { return db.executeUpdate(kFavoriteCreateTable); });
}

std::string FavoriteProxy::lastTimestampKey(std::int32_t course) {
  // Course 1 gives "favorite_last_timestamp_1", so the courses are pulled independently of one
  // another.
  return std::string(kLastTimestampBase) + "_" + std::to_string(course);
}

bool FavoriteProxy::addFavoriteWithQid(const std::string& qid, std::int32_t course) {
  // The check decides between update and insert, since inserting a stored qid would fail. It also
  // gives false when the lookup itself fails; the insert then meets the UNIQUE rule if the row
  // exists.
  const bool favorited = checkIfFavoritedByQid(qid);
  const bool stored = ZelvoDB::withSharedHandle(false, [&](DatabaseHandle& db) {
    if (favorited) {
      // Only the time changes: the row keeps its favorite_id and the course it was first stored
      // with.
      return db.executeUpdate(
          "UPDATE table_favorite SET favorite_timestamp = ? WHERE favorite_qid = ?",
          {platform::clock().wallNowMilliseconds(), qid});
    }
    return db.executeUpdate(kInsert, {qid, platform::clock().wallNowMilliseconds(), course});
  });
  // The server hears of the favourite only once it is stored here.
  if (stored) notifyServerWithQid(qid, ZelvoKemu::getStringKemu(course), true, true);
  return stored;
}

bool FavoriteProxy::deleteFavoriteWithQid(const std::string& qid, std::int32_t course) {
  const bool deleted = ZelvoDB::withSharedHandle(false, [&](DatabaseHandle& db) {
    // Deleting a qid that is not stored still succeeds as a statement, so the server is told in
    // that case too. The course plays no part in finding the row; it only names the subject in the
    // request.
    return db.executeUpdate("DELETE FROM table_favorite WHERE favorite_qid = ?", {qid});
  });
  if (deleted) notifyServerWithQid(qid, ZelvoKemu::getStringKemu(course), false, true);
  return deleted;
}

bool FavoriteProxy::checkIfFavoritedByQid(const std::string& qid) {
  return ZelvoDB::withSharedHandle(false, [&](DatabaseHandle& db) {
    auto row =
        db.executeQuery("SELECT favorite_id FROM table_favorite WHERE favorite_qid = ?", {qid});
    return row && row->next();
  });
}

bool FavoriteProxy::addFavoriteWithQid(const std::string& qid, std::uint64_t timestamp,
                                       std::int32_t course) {
  return ZelvoDB::withSharedHandle(false, [&](DatabaseHandle& db) {
    // No lookup and no notice to the server, which is where these items come from.
    return db.executeUpdate(kInsert, {qid, static_cast<std::int64_t>(timestamp), course});
  });
}

std::optional<std::string> FavoriteProxy::getFavoriteQidByIndex(std::int32_t index,
                                                                std::int32_t course) {
  // SQLite treats a negative OFFSET as 0, so without this check index -1 would return the newest
  // favourite.
  if (index < 0) return std::nullopt;
  return ZelvoDB::withSharedHandle(std::optional<std::string>{}, [&](DatabaseHandle& db) {
    // favorite_id settles the order of rows with equal times, which keeps an index on the same row
    // between calls. The index counts table rows, including those that the lists leave out for
    // want of detail.
    auto row = db.executeQuery(
        "SELECT favorite_qid FROM table_favorite WHERE favorite_course = ? "
        "ORDER BY favorite_timestamp DESC, favorite_id DESC LIMIT 1 OFFSET ?",
        {course, index});
    return row && row->next() ? row->stringForColumnIndex(0) : std::nullopt;
  });
}

std::optional<std::vector<json>> FavoriteProxy::getFavoriteByOffset(std::int32_t offset,
                                                                    std::int32_t count,
                                                                    std::int32_t course) {
  // The offset counts rows, not returned records: after a page of 20 that gave 17 records, the
  // next offset is 20.
  return listRows(
      "SELECT favorite_qid, favorite_course, favorite_timestamp FROM table_favorite "
      "WHERE favorite_course = ? ORDER BY favorite_timestamp DESC, favorite_id DESC "
      "LIMIT ? OFFSET ?",
      {course, count, offset});
}

std::optional<std::vector<json>> FavoriteProxy::getFavoriteByTimestampString(
    const std::optional<std::string>& time, std::int32_t count, std::int32_t course) {
  if (!time) return getFavoriteByOffset(0, count, course);
  const double seconds = DateTool::getTimeFromString(*time, "yyyy-MM-dd HH:mm:ss");
  // The table holds milliseconds, so 1700000000 seconds becomes 1700000000000. A row at
  // 1699999999999 is listed; one at 1700000000500, within the same second, is not.
  const auto before = static_cast<std::int64_t>(seconds * 1000.0);
  return listRows(
      "SELECT favorite_qid, favorite_course, favorite_timestamp FROM table_favorite "
      "WHERE favorite_course = ? AND favorite_timestamp < ? "
      "ORDER BY favorite_timestamp DESC, favorite_id DESC LIMIT ?",
      {course, before, count});
}

std::int64_t FavoriteProxy::getFavoriteCountForCourse(std::int32_t course) {
  return ZelvoDB::withSharedHandle(std::int64_t{0}, [&](DatabaseHandle& db) -> std::int64_t {
    auto row = db.executeQuery(
        "SELECT COUNT(favorite_id) FROM table_favorite WHERE favorite_course = ?", {course});
    return row && row->next() ? row->longLongIntForColumnIndex(0) : 0;
  });
}

void FavoriteProxy::syncFromServer(std::int32_t course) {
  const std::string markKey = lastTimestampKey(course);
  std::weak_ptr<FavoriteProxy> self = weak_from_this();
  // Without a stored mark the pull starts from 0.
  pullCollection("timu", course, ZelvoUserDefaults::getValue(markKey, 0),
                 [self, course, markKey](const CollectionPull& pull) {
                   auto proxy = self.lock();
                   // A refused pull returns before the mark is touched, so the next one starts
                   // from the same point.
                   if (!pull.accepted || !proxy) return;
                   // An absent "last_id" stores null, which removes the mark.
                   ZelvoUserDefaults::insertValue(pull.lastId, markKey);
                   ZelvoDB::dbTransaction([&](DatabaseHandle&) {
                     // An item that is already stored fails its own insert, and the loop carries
                     // on with the rest. The inserts enter the shared handle again inside the open
                     // transaction.
                     for (const auto& item : pull.added) proxy->addFavoriteWithQid(item.qid, item.timeMs, course);
                   });
                 });
}

void FavoriteProxy::notifyServerWithQid(const std::string& qid, const std::string& kemu, bool isAdd,
                                        bool isOffline) {
  if (!isOffline) return;
  // Both directions go out through getByApi; a delete is told apart by "_method" and by the path,
  // which ends in "del" instead of "add".
  const json params = {{"_method", isAdd ? "GET" : "DELETE"},
                       {"collection_type", "timu"},
                       {"oid", qid},
                       {"kemu", kemu}};
  // The local change stands whatever the server answers.
  AsyncAPI::getByApi(std::string("/exer/collection/") + (isAdd ? "add" : "del"), params, false,
                     nullptr);
}

bool FavoriteProxy::deleteFavoriteForCourse(std::int32_t course) {
  // Removes local rows only: the server is not told and the course's pull mark stays.
  return ZelvoDB::withSharedHandle(false, [&](DatabaseHandle& db) {
    return db.executeUpdate("DELETE FROM table_favorite WHERE favorite_course = ?", {course});
  });
}

bool FavoriteProxy::wipeAllFavorite() {
  return ZelvoDB::withSharedHandle(
      false, [](DatabaseHandle& db) { return db.executeUpdate("DELETE FROM table_favorite"); });
}

void FavoriteProxy::cleanAllLastTimestamp() {
  // Goes with wipeAllFavorite, which leaves the marks alone. If the rows went and the marks
  // stayed, the next pull would start from the old mark instead of 0.
  for (std::int32_t course = 0; course < ZelvoKemu::kCount; ++course) {
    ZelvoUserDefaults::insertValue(0, lastTimestampKey(course));
  }
}

}  // namespace zelvo
