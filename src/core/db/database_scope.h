#pragma once

#include "src/core/db/database_handle.h"

namespace zelvo {

// One open of a handle, ended when the scope ends, whichever way it is left. Test the scope
// before using the handle: a handle that does not open is not closed either.
class DatabaseScope {
 public:
  explicit DatabaseScope(DatabaseHandle& db) : db_(db), opened_(db.open()) {}
  ~DatabaseScope() {
    if (opened_) db_.close();
  }
  DatabaseScope(const DatabaseScope&) = delete;
  DatabaseScope& operator=(const DatabaseScope&) = delete;

  explicit operator bool() const { return opened_; }
  DatabaseHandle& db() const { return db_; }

 private:
  DatabaseHandle& db_;
  const bool opened_;
};

// An open with a transaction around it. Inside a transaction already running on the handle the
// scope joins it: beginning would fail, and committing would end the outer one early. What the
// scope began it commits when it ends, or rolls back when an exception leaves it.
class TransactionScope {
 public:
  explicit TransactionScope(DatabaseHandle& db);
  ~TransactionScope();
  TransactionScope(const TransactionScope&) = delete;
  TransactionScope& operator=(const TransactionScope&) = delete;

  // False when the handle did not open or the transaction could not begin.
  explicit operator bool() const { return joined_ || began_; }
  DatabaseHandle& db() const { return open_.db(); }

 private:
  DatabaseScope open_;
  const bool joined_;
  const bool began_;
  const int exceptionsAtStart_;
};

// The work's result on the handle, opened around it; the fallback when it does not open.
template <class T, class Work>
T withOpenHandle(DatabaseHandle& db, T fallback, Work&& work) {
  DatabaseScope scope(db);
  if (!scope) return fallback;
  return work(db);
}

}  // namespace zelvo
