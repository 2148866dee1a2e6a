#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "src/core/db/db_accessible.h"

namespace zelvo {

// The progress of every download, one row per address in "download_manager_table", so a download
// started again after a restart resumes and a finished one is known without a new transfer. A
// row is unfinished while its current byte count is below its total. The shared database
// registers the class at every launch; the class operations open the shared handle for their own
// statements and give false, 0 or nothing when it does not open.
class DownloadDBManager : public DBAccessible {
 public:
  std::uint64_t currentDBVersion() override { return 1; }
  std::string tableName() override { return "download_manager_table"; }
  // Creates the table when it is missing; false when the statement fails.
  bool createDB(DatabaseHandle& db) override;
  // Drops the table and creates it again; true only when both succeed.
  bool upgradeDB(DatabaseHandle& db, std::uint64_t from, std::uint64_t to) override;

  // Sets the current byte count of the address's row; false when there is no such row or the
  // address is empty.
  static bool updateCurrentDownloadedBytes(std::int64_t bytes, const std::string& url);
  // Stores the address's row, replacing an older one; false for an empty address.
  static bool addUrl(const std::string& url, std::int64_t totalBytes, std::int64_t currentDownloadedBytes,
                     const std::string& fileStoreName);
  // 0 when the address has no row.
  static std::int64_t getCurrentDownloadedBytesByUrl(const std::string& url);
  static std::int64_t getTotalBytesByUrl(const std::string& url);
  static bool removeStoredUrl(const std::string& url);
  // The stored file name of the address's row; nothing when there is none.
  static std::optional<std::string> isUrlStored(const std::string& url);
  // The same, only while the row is unfinished.
  static std::optional<std::string> isUrlStoredWithUnfinished(const std::string& url);
};

}  // namespace zelvo
