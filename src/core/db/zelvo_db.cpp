/*
 * Runs the app's shared SQLite file. The constructor creates four fixed tables; registerDB then
 * records the owner classes in zelvo_table and creates or upgrades the tables of the owners
 * recorded there. The remaining operations lend the handle to a block or run a single statement.
 * The handle is opened and closed through the scopes around each piece of work, so blocks and
 * owners receive it already open.
 */
#include "src/core/db/zelvo_db.h"

#include "platform/foundation/file_locations.h"
#include "platform/foundation/shared_instance.h"
#include "src/core/model/zelvo_user_defaults.h"

namespace zelvo {

namespace {

platform::SharedInstance<ZelvoDB> sharedDatabase;

// The unique class name carries no conflict clause, which lets INSERT OR IGNORE keep the existing
// row with its version.
constexpr const char* kCreateRegistry =
    "CREATE TABLE IF NOT EXISTS zelvo_table (db_relative_table_name TEXT, "
    "db_relative_class_name TEXT UNIQUE, db_current_version INTEGER)";

// One row per platform name: inserting a platform again replaces its row.
constexpr const char* kCreateTokenTable =
    "CREATE TABLE IF NOT EXISTS social_network_token_info_table ("
    "social_id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "
    "social_network_type TEXT UNIQUE ON CONFLICT REPLACE, access_token TEXT, open_id TEXT, "
    "refresh_token TEXT, expire_time TEXT, user_id TEXT, social_extra_data TEXT)";

constexpr const char* kCreateUserTable =
    "CREATE TABLE IF NOT EXISTS user_info_table ("
    "user_table_id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL ON CONFLICT REPLACE, "
    "user_nick_name TEXT, user_quote TEXT, user_unique_id TEXT UNIQUE ON CONFLICT REPLACE, "
    "user_gender INTEGER, user_avatar_uri TEXT, user_city TEXT, user_target_year TEXT, "
    "user_target_region TEXT, user_subject_category INTEGER, user_school TEXT, "
    "user_bind_info TEXT, user_extra_data TEXT)";

// A message stored again under the same id replaces the earlier row, including its read and
// deleted flags.
constexpr const char* kCreateMessageTable =
    "CREATE TABLE IF NOT EXISTS message_table ("
    "message_table_id VARCHAR(64) NOT NULL UNIQUE ON CONFLICT REPLACE, "
    "message_type VARCHAR(32) DEFAULT 'text', message_content VARCHAR(10240), "
    "message_timestamp INTEGER, message_read INTEGER DEFAULT 0, message_deleted INTEGER DEFAULT 0)";

// A registry row copied out of the query, so it stays usable after the result is gone.
struct RegistryRow {
  std::optional<std::string> tableName;
  std::optional<std::string> className;
  std::uint64_t storedVersion = 0;
};

}  // namespace

ZelvoDB& ZelvoDB::defaultDatabase() { return sharedDatabase.get(); }

std::filesystem::path ZelvoDB::databasePath() {
  return platform::FileLocations::documentsDirectory() / "zelvo_sqlite";
}

ZelvoDB::ZelvoDB() : handle_(databasePath()) {
  createTable();
  if (ZelvoUserDefaults::getCurrentDBVersion() < 1) upgrade();
}

bool ZelvoDB::upgrade() { return false; }

bool ZelvoDB::createTable() {
  return withOpenHandle(handle_, false, [](DatabaseHandle& db) {
    bool ok = true;
    for (const char* sql :
         {kCreateRegistry, kCreateTokenTable, kCreateUserTable, kCreateMessageTable}) {
      // The statement stands before ok, so one failure does not keep the later tables from being
      // created.
      ok = db.executeUpdate(sql) && ok;
    }
    return ok;
  });
}

// The list ends at its end or at the first null pointer, whichever comes first. Registration and
// table work share one transaction, so an exception leaving either undoes both, while a plain
// return commits what was done.
void ZelvoDB::registerDB(const std::vector<const char*>& ownerClasses) {
  if (ownerClasses.empty() || ownerClasses.front() == nullptr) return;
  TransactionScope transaction(defaultDatabase().getFMDB());
  if (!transaction) return;
  DatabaseHandle& db = transaction.db();
  if (!db.executeUpdate(kCreateRegistry)) return;
  for (const char* ownerClass : ownerClasses) {
    if (ownerClass == nullptr) break;
    registerDBForClass(ownerClass, db);
  }
  createTablesWithDB(db);
}

// A name without a factory is skipped. For a class already recorded the insert is ignored, which
// preserves the old version number that createTablesWithDB needs to notice an upgrade. A new class
// is recorded at its current version and so takes the create branch.
void ZelvoDB::registerDBForClass(const char* ownerClass, DatabaseHandle& db) {
  if (ownerClass == nullptr) return;
  auto owner = DBOwnerClasses::make(ownerClass);
  if (!owner) return;
  db.executeUpdate(
      "INSERT OR IGNORE INTO zelvo_table "
      "(db_relative_table_name, db_relative_class_name, db_current_version) VALUES (?, ?, ?)",
      {owner->tableName(), ownerClass, owner->currentDBVersion()});
}

// Covers every row in the registry, also owners recorded at earlier launches and absent from the
// current list.
void ZelvoDB::createTablesWithDB(DatabaseHandle& db) {
  // Read the whole registry first: an owner's upgrade drops tables, which SQLite refuses while a
  // query is still being read.
  std::vector<RegistryRow> rows;
  // The result lives only inside this if, so the query has ended before the first owner runs.
  if (auto result = db.executeQuery(
          "SELECT db_relative_table_name, db_relative_class_name, db_current_version "
          "FROM zelvo_table")) {
    while (result->next()) {
      rows.push_back(
          {result->stringForColumn("db_relative_table_name"),
           result->stringForColumn("db_relative_class_name"),
           static_cast<std::uint64_t>(result->longLongIntForColumn("db_current_version"))});
    }
  }
  for (const RegistryRow& row : rows) {
    auto owner = row.className ? DBOwnerClasses::make(*row.className) : nullptr;
    // The row of a class without a factory stays as it is, so its version is still there if the
    // class is registered again.
    if (!owner) continue;
    const std::uint64_t current = owner->currentDBVersion();
    // Stored 1 and current 2 calls upgradeDB with 1 and 2. Equal versions, or a stored one that is
    // higher, call createDB, which must therefore tolerate existing tables.
    if (current > row.storedVersion) {
      owner->upgradeDB(db, row.storedVersion, current);
    } else {
      owner->createDB(db);
    }
    db.executeUpdate(
        "UPDATE zelvo_table SET db_current_version = ? WHERE db_relative_table_name = ?",
        {current, row.tableName});
  }
}

// An empty block returns before the handle is opened. Otherwise the scope closes the handle even
// when the block throws.
void ZelvoDB::accessDB(const DBBlock& block) {
  if (!block) return;
  DatabaseScope scope(defaultDatabase().getFMDB());
  if (scope) block(scope.db());
}

// Called inside a running transaction, the block joins it, and its changes are kept or undone with
// the outer one. Otherwise they commit when the block returns and roll back when it throws.
void ZelvoDB::dbTransaction(const DBBlock& block) {
  if (!block) return;
  TransactionScope transaction(defaultDatabase().getFMDB());
  if (transaction) block(transaction.db());
}

bool ZelvoDB::update(const char* sql, const SqlArguments& arguments) {
  return withOpenHandle(handle_, false,
                        [&](DatabaseHandle& db) { return db.executeUpdate(sql, arguments); });
}

// Reads the first column of the first row. A failed query, an empty result and an unopened handle
// all give 0, just like a stored 0.
std::int64_t ZelvoDB::queryInteger(const char* sql, const SqlArguments& arguments) {
  return withOpenHandle(handle_, std::int64_t{0}, [&](DatabaseHandle& db) -> std::int64_t {
    auto result = db.executeQuery(sql, arguments);
    return result && result->next() ? result->longLongIntForColumnIndex(0) : 0;
  });
}

}  // namespace zelvo
