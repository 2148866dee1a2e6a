/*
 * Opens the handle before looking at transactions, and settles a begun transaction in the
 * destructor body, so that open_ closes the handle only afterwards.
 */
#include "src/core/db/database_scope.h"

#include <exception>

namespace zelvo {

TransactionScope::TransactionScope(DatabaseHandle& db)
    : open_(db),
      joined_(open_ && db.inTransaction()),
      began_(open_ && !joined_ && db.beginTransaction()),
      exceptionsAtStart_(std::uncaught_exceptions()) {}

TransactionScope::~TransactionScope() {
  if (!began_) return;
  // Compares counts, so a scope created while another exception is already unwinding still commits
  // when it ends normally.
  if (std::uncaught_exceptions() > exceptionsAtStart_) {
    open_.db().rollback();
  } else {
    open_.db().commit();
  }
}

}  // namespace zelvo
