#include "src/core/db/database_handle.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <cstring>
#include <exception>
#include <map>

#include "platform/foundation/log.h"
#include "src/core/db/wal_checkpointer.h"

namespace zelvo {

namespace detail {

struct CachedStatement {
  CachedStatement(SQLite::Database& database, const std::string& sql) : statement(database, sql) {}
  SQLite::Statement statement;
  bool inUse = false;
};

// The one connection of a handle. Statements are prepared once per text and kept: every text is
// one of the app's fixed statements, so the cache stays small. Declared after the database, the
// cache and the checkpointer go first, so every statement is finalised and the checkpointer's
// connection closed before this one closes, which as the last one removes the log. One thread at
// a time uses a handle, so SQLite need not lock the connection around every call.
struct DatabaseConnection {
  explicit DatabaseConnection(const std::filesystem::path& path)
      : database(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_NOMUTEX),
        checkpointer(path, database.getHandle()) {}
  SQLite::Database database;
  WalCheckpointer checkpointer;
  std::map<std::string, std::shared_ptr<CachedStatement>, std::less<>> statements;
};

}  // namespace detail

namespace {

// SQLite's messages name tables, columns and statement text, never a bound value.
void logFailure(std::string_view what, std::string_view why) {
  platform::writeLog(platform::LogLevel::Warning, "db",
                     std::string(what) + ": " + std::string(why));
}

void bindArguments(SQLite::Statement& statement, const SqlArguments& arguments) {
  int index = 1;
  for (const SqlValue& argument : arguments) {
    std::visit(
        [&](const auto& value) {
          using T = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<T, std::monostate>) {
            statement.bind(index);
          } else {
            statement.bind(index, value);
          }
        },
        argument.storage());
    ++index;
  }
}

void releaseStatement(detail::CachedStatement& cached) {
  cached.statement.tryReset();
  try {
    cached.statement.clearBindings();
  } catch (const std::exception& error) {
    logFailure("clearing a statement's arguments failed", error.what());
  }
  cached.inUse = false;
}

}  // namespace

// ResultSet

ResultSet::ResultSet(std::shared_ptr<detail::DatabaseConnection> connection,
                     std::shared_ptr<detail::CachedStatement> statement)
    : connection_(std::move(connection)), statement_(std::move(statement)) {}

ResultSet::~ResultSet() { release(); }

void ResultSet::release() {
  if (statement_) {
    releaseStatement(*statement_);
    statement_.reset();
  }
  hasRow_ = false;
}

bool ResultSet::next() {
  if (!statement_) return false;
  try {
    hasRow_ = statement_->statement.executeStep();
  } catch (const std::exception& error) {
    logFailure("reading a row failed", error.what());
    hasRow_ = false;
  }
  if (!hasRow_) release();
  return hasRow_;
}

int ResultSet::indexOf(const char* column) const {
  if (!hasRow_ || !column) return -1;
  // The names are read once per query, not once per row and getter.
  if (columnNames_.empty()) {
    const SQLite::Statement& statement = statement_->statement;
    const int count = statement.getColumnCount();
    columnNames_.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      const char* name = statement.getColumnName(i);
      columnNames_.emplace_back(name ? name : "");
    }
  }
  // Rows are mostly read column after column, so the one after the last found comes first.
  const std::size_t count = columnNames_.size();
  for (std::size_t tried = 0; tried < count; ++tried) {
    const std::size_t i = (nextColumn_ + tried) % count;
    if (std::strcmp(columnNames_[i].c_str(), column) == 0) {
      nextColumn_ = i + 1;
      return static_cast<int>(i);
    }
  }
  // Column names are not case-sensitive in SQL.
  for (std::size_t i = 0; i < columnNames_.size(); ++i) {
    if (sqlite3_stricmp(columnNames_[i].c_str(), column) == 0) return static_cast<int>(i);
  }
  return -1;
}

bool ResultSet::hasColumn(int index) const {
  return hasRow_ && index >= 0 && index < statement_->statement.getColumnCount();
}

std::optional<std::string> ResultSet::stringForColumnIndex(int index) const {
  if (!hasColumn(index)) return std::nullopt;
  SQLite::Column value = statement_->statement.getColumn(index);
  if (value.isNull()) return std::nullopt;
  const char* text = value.getText();
  return std::string(text, static_cast<std::size_t>(value.getBytes()));
}

std::int64_t ResultSet::longLongIntForColumnIndex(int index) const {
  return hasColumn(index) ? statement_->statement.getColumn(index).getInt64() : 0;
}

std::int32_t ResultSet::intForColumnIndex(int index) const {
  return static_cast<std::int32_t>(longLongIntForColumnIndex(index));
}

std::optional<std::string> ResultSet::stringForColumn(const char* column) const {
  return stringForColumnIndex(indexOf(column));
}

std::int32_t ResultSet::intForColumn(const char* column) const {
  return intForColumnIndex(indexOf(column));
}

std::int64_t ResultSet::longLongIntForColumn(const char* column) const {
  return longLongIntForColumnIndex(indexOf(column));
}

bool ResultSet::boolForColumn(const char* column) const { return intForColumn(column) != 0; }

double ResultSet::doubleForColumn(const char* column) const {
  const int index = indexOf(column);
  return hasColumn(index) ? statement_->statement.getColumn(index).getDouble() : 0;
}

bool ResultSet::columnIsNull(const char* column) const {
  const int index = indexOf(column);
  return !hasColumn(index) || statement_->statement.getColumn(index).isNull();
}

// DatabaseHandle

DatabaseHandle::DatabaseHandle(std::filesystem::path path) : path_(std::move(path)) {}

DatabaseHandle::~DatabaseHandle() {
  if (connection_ && inTransaction()) rollback();
}

bool DatabaseHandle::connect() {
  try {
    auto connection = std::make_shared<detail::DatabaseConnection>(path_);
    // A file that is not a database opens fine and fails at its first statement: these are the
    // first statements, so such a file counts as one that does not open.
    connection->database.exec("PRAGMA journal_mode=WAL");
    connection->database.exec("PRAGMA synchronous=NORMAL");
    SQLite::Statement schema(connection->database, "SELECT count(*) FROM sqlite_master");
    schema.executeStep();
    connection_ = std::move(connection);
    return true;
  } catch (const std::exception& error) {
    logFailure("opening " + path_.filename().string() + " failed", error.what());
    return false;
  }
}

bool DatabaseHandle::open() {
  if (!connection_ && !connect()) return false;
  ++openCount_;
  return true;
}

bool DatabaseHandle::close() {
  if (openCount_ == 0) return true;
  if (--openCount_ == 0 && inTransaction()) rollback();
  return true;
}

bool DatabaseHandle::inTransaction() const {
  return connection_ && sqlite3_get_autocommit(connection_->database.getHandle()) == 0;
}

bool DatabaseHandle::beginTransaction() { return executeUpdate("BEGIN EXCLUSIVE TRANSACTION"); }

bool DatabaseHandle::commit() { return executeUpdate("COMMIT TRANSACTION"); }

bool DatabaseHandle::rollback() {
  // Also used while closing, when the handle may already count as closed.
  if (!connection_) return false;
  return connection_->database.tryExec("ROLLBACK TRANSACTION") == SQLITE_OK;
}

std::shared_ptr<detail::CachedStatement> DatabaseHandle::prepare(std::string_view sql,
                                                                 const SqlArguments& arguments) {
  if (!isOpen()) return nullptr;
  try {
    std::shared_ptr<detail::CachedStatement> cached;
    auto found = connection_->statements.find(sql);
    if (found != connection_->statements.end() && !found->second->inUse) {
      cached = found->second;
    } else {
      // A query still being read holds its statement: a nested use gets one of its own.
      cached = std::make_shared<detail::CachedStatement>(connection_->database, std::string(sql));
      if (found == connection_->statements.end()) {
        connection_->statements.emplace(std::string(sql), cached);
      }
    }
    cached->inUse = true;
    try {
      bindArguments(cached->statement, arguments);
    } catch (...) {
      releaseStatement(*cached);
      throw;
    }
    return cached;
  } catch (const std::exception& error) {
    logFailure("preparing a statement failed", error.what());
    return nullptr;
  }
}

bool DatabaseHandle::executeUpdate(std::string_view sql, const SqlArguments& arguments) {
  auto cached = prepare(sql, arguments);
  if (!cached) return false;
  int result = cached->statement.tryExecuteStep();
  const bool ran = result == SQLITE_DONE || result == SQLITE_ROW;
  if (!ran) logFailure("a statement failed", lastErrorMessage());
  releaseStatement(*cached);
  return ran;
}

std::unique_ptr<ResultSet> DatabaseHandle::executeQuery(std::string_view sql,
                                                        const SqlArguments& arguments) {
  auto cached = prepare(sql, arguments);
  if (!cached) return nullptr;
  return std::make_unique<ResultSet>(connection_, std::move(cached));
}

std::int64_t DatabaseHandle::lastInsertRowId() const {
  return connection_ ? connection_->database.getLastInsertRowid() : 0;
}

int DatabaseHandle::changes() const {
  return connection_ ? sqlite3_changes(connection_->database.getHandle()) : 0;
}

std::string DatabaseHandle::lastErrorMessage() const {
  return connection_ ? connection_->database.getErrorMsg() : "the database is not open";
}

}  // namespace zelvo
