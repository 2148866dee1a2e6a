#pragma once

#include "src/core/db/zelvo_db.h"

namespace zelvo::practice {

// Runs the work on the shared database handle, opened around it; the fallback when it does not
// open. Every practice store reaches the database file this way.
template <class T, class Work>
T withSharedHandle(T fallback, Work&& work) {
  DatabaseHandle& db = ZelvoDB::defaultDatabase().getFMDB();
  if (!db.open()) return fallback;
  T result = work(db);
  db.close();
  return result;
}

}  // namespace zelvo::practice
