/*
 * Keeps download progress in SQLite, one statement per operation on the shared handle. Writes
 * build their statement in place, while reads go through two helpers that take a column name or an
 * extra condition. The first argument of withSharedHandle is the answer when the handle does not
 * open.
 */
#include "src/core/db/download_db_manager.h"

#include "src/core/db/zelvo_db.h"

namespace zelvo {

// Runs during static initialisation. The text "DownloadDBManager" is also what the registry
// stores, so after a rename the old row finds no factory and is skipped.
ZELVO_DB_OWNER(DownloadDBManager)

namespace {

// A placeholder binds values, not column names, so the column is joined into the text and must be
// a fixed name from this file. The result 0 can mean a stored 0, a missing row or a failed query.
std::int64_t integerOfRow(const char* column, const std::string& url) {
  return ZelvoDB::withSharedHandle(std::int64_t{0}, [&](DatabaseHandle& db) -> std::int64_t {
    auto row = db.executeQuery(std::string("SELECT ") + column +
                                   " FROM download_manager_table WHERE download_manager_download_url = ?",
                               {url});
    return row && row->next() ? row->longLongIntForColumnIndex(0) : 0;
  });
}

// The condition is appended directly after the placeholder, so it must be empty or start with a
// space and AND.
std::optional<std::string> storedName(const std::string& url, const char* condition) {
  return ZelvoDB::withSharedHandle(
      std::optional<std::string>{}, [&](DatabaseHandle& db) -> std::optional<std::string> {
        auto row = db.executeQuery(
            std::string("SELECT download_manager_file_store_name FROM download_manager_table "
                        "WHERE download_manager_download_url = ?") +
                condition,
            {url});
        if (!row || !row->next()) return std::nullopt;
        return row->stringForColumnIndex(0);
      });
}

}  // namespace

// The conflict clause on the address makes the plain INSERT in addUrl replace an older row.
bool DownloadDBManager::createDB(DatabaseHandle& db) {
  return db.executeUpdate(
      "CREATE TABLE IF NOT EXISTS download_manager_table ("
      "download_manager_download_url TEXT UNIQUE ON CONFLICT REPLACE, "
      "download_manager_current_download_byte INTEGER, "
      "download_manager_total_byte INTEGER, "
      "download_manager_file_store_name TEXT)");
}

// The versions are ignored because the table is rebuilt, not migrated: stored progress is lost on
// any upgrade.
bool DownloadDBManager::upgradeDB(DatabaseHandle& db, std::uint64_t, std::uint64_t) {
  return db.executeUpdate("DROP TABLE IF EXISTS download_manager_table") && createDB(db);
}

bool DownloadDBManager::updateCurrentDownloadedBytes(std::int64_t bytes, const std::string& url) {
  if (url.empty()) return false;
  return ZelvoDB::withSharedHandle(false, [&](DatabaseHandle& db) {
    // An UPDATE that matches no row still succeeds in SQLite, so the change count is what reveals
    // an unknown address.
    return db.executeUpdate(
               "UPDATE download_manager_table SET download_manager_current_download_byte = ? "
               "WHERE download_manager_download_url = ?",
               {bytes, url}) &&
           db.changes() > 0;
  });
}

bool DownloadDBManager::addUrl(const std::string& url, std::int64_t totalBytes,
                               std::int64_t currentDownloadedBytes, const std::string& fileStoreName) {
  if (url.empty()) return false;
  return ZelvoDB::withSharedHandle(false, [&](DatabaseHandle& db) {
    return db.executeUpdate(
        "INSERT INTO download_manager_table (download_manager_download_url, download_manager_total_byte, "
        "download_manager_current_download_byte, download_manager_file_store_name) VALUES (?, ?, ?, ?)",
        {url, totalBytes, currentDownloadedBytes, fileStoreName});
  });
}

std::int64_t DownloadDBManager::getCurrentDownloadedBytesByUrl(const std::string& url) {
  return integerOfRow("download_manager_current_download_byte", url);
}

std::int64_t DownloadDBManager::getTotalBytesByUrl(const std::string& url) {
  return integerOfRow("download_manager_total_byte", url);
}

bool DownloadDBManager::removeStoredUrl(const std::string& url) {
  return ZelvoDB::withSharedHandle(false, [&](DatabaseHandle& db) {
    // Deleting an address without a row is no error in SQLite, and unlike the byte update this
    // does not look at changes().
    return db.executeUpdate("DELETE FROM download_manager_table WHERE download_manager_download_url = ?",
                            {url});
  });
}

std::optional<std::string> DownloadDBManager::isUrlStored(const std::string& url) {
  return storedName(url, "");
}

std::optional<std::string> DownloadDBManager::isUrlStoredWithUnfinished(const std::string& url) {
  // With 400 of 1000 bytes the name is returned, with 1000 of 1000 nothing. A row with 0 of 0 also
  // gives nothing, because the comparison is strict.
  return storedName(url, " AND download_manager_current_download_byte < download_manager_total_byte");
}

}  // namespace zelvo
