#pragma once

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace SQLite {
class Database;
class Statement;
}  // namespace SQLite

namespace zelvo {

// One bound argument of a statement: NULL, an integer (bools go in as 0 or 1), a real or a text.
// Values only ever reach SQLite as bound arguments, never as statement text.
class SqlValue {
 public:
  using Storage = std::variant<std::monostate, std::int64_t, double, std::string>;

  SqlValue() = default;
  SqlValue(std::nullptr_t) {}
  template <std::integral T>
  SqlValue(T value) : value_(static_cast<std::int64_t>(value)) {}
  SqlValue(double value) : value_(value) {}
  SqlValue(std::string value) : value_(std::move(value)) {}
  SqlValue(std::string_view value) : value_(std::string(value)) {}
  SqlValue(const char* value) {
    if (value) value_ = std::string(value);
  }
  // A missing text is stored as NULL.
  SqlValue(const std::optional<std::string>& value) {
    if (value) value_ = *value;
  }

  const Storage& storage() const { return value_; }

 private:
  Storage value_;
};

using SqlArguments = std::vector<SqlValue>;

namespace detail {
struct DatabaseConnection;
struct CachedStatement;
}  // namespace detail

// The rows of one query. Reading stops at the last row; the statement is released when the
// result set goes. Column getters of a name the query does not have give a missing text or 0.
class ResultSet {
 public:
  ResultSet(std::shared_ptr<detail::DatabaseConnection> connection,
            std::shared_ptr<detail::CachedStatement> statement);
  ~ResultSet();
  ResultSet(const ResultSet&) = delete;
  ResultSet& operator=(const ResultSet&) = delete;

  // Steps to the next row; false after the last one or when the step fails.
  bool next();

  std::optional<std::string> stringForColumn(const char* column) const;
  std::int32_t intForColumn(const char* column) const;
  std::int64_t longLongIntForColumn(const char* column) const;
  bool boolForColumn(const char* column) const;
  double doubleForColumn(const char* column) const;
  bool columnIsNull(const char* column) const;

  std::optional<std::string> stringForColumnIndex(int index) const;
  std::int32_t intForColumnIndex(int index) const;
  std::int64_t longLongIntForColumnIndex(int index) const;

 private:
  int indexOf(const char* column) const;
  bool hasColumn(int index) const;
  void release();

  std::shared_ptr<detail::DatabaseConnection> connection_;
  std::shared_ptr<detail::CachedStatement> statement_;
  bool hasRow_ = false;
  mutable std::vector<std::string> columnNames_;
  mutable std::size_t nextColumn_ = 0;
};

// A handle on one SQLite file, made for its path without opening it.
//
// Opening and closing are cheap: the handle keeps one connection to the file, opened at the first
// open() in WAL mode with synchronous NORMAL, and close() only ends the caller's use of it. So a
// store may open and close around every operation without paying for the file each time, and a
// crash of the app loses no committed row. The log is copied back into the file on a thread of
// its own (see WalCheckpointer), so a commit seldom waits for the disk. Opens nest: the handle
// stays usable until every open has been matched by a close, so an operation that opens and
// closes inside another's open does not end the outer one. A transaction still open at the last
// close is rolled back.
//
// The first open of the file reads its schema, so a file that is not a database fails to open
// rather than failing at the first statement.
//
// Not thread-safe: one thread at a time uses a handle.
class DatabaseHandle {
 public:
  explicit DatabaseHandle(std::filesystem::path path);
  ~DatabaseHandle();
  DatabaseHandle(const DatabaseHandle&) = delete;
  DatabaseHandle& operator=(const DatabaseHandle&) = delete;

  const std::filesystem::path& databasePath() const { return path_; }

  // True when the file is open for use; opening an open handle succeeds and keeps it open.
  bool open();
  // Ends one open. Closing a handle that is not open does nothing and succeeds.
  bool close();
  bool isOpen() const { return openCount_ > 0; }

  bool beginTransaction();
  bool commit();
  bool rollback();
  bool inTransaction() const;

  // Runs one statement that returns no rows; false when the handle is not open or it fails.
  bool executeUpdate(std::string_view sql, const SqlArguments& arguments = {});
  // Runs one query; nullptr when the handle is not open or the statement cannot run.
  std::unique_ptr<ResultSet> executeQuery(std::string_view sql, const SqlArguments& arguments = {});

  std::int64_t lastInsertRowId() const;
  // Rows changed by the last statement.
  int changes() const;
  std::string lastErrorMessage() const;

 private:
  bool connect();
  std::shared_ptr<detail::CachedStatement> prepare(std::string_view sql,
                                                   const SqlArguments& arguments);

  std::filesystem::path path_;
  std::shared_ptr<detail::DatabaseConnection> connection_;
  int openCount_ = 0;
};

}  // namespace zelvo
