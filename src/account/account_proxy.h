#pragma once

#include <memory>
#include <optional>
#include <string>

#include "src/core/net/async_api.h"

namespace zelvo {

// The end of a session: the session check, the server's logout and the local wipe. Logout is the
// one place that wipes the user's local state; wipeLocalData is the one list of what it wipes.
// Class operations only, main thread only.
class AccountProxy {
 public:
  AccountProxy() = delete;

  // Wipes the user's local data, ends the server session and deletes the global host's cookies.
  // Completes locally whatever the server does; the root screen is the caller's.
  static void logout();
  // Asks the server to end the session, with the session cookie the store holds now (a request's
  // cookies are fixed when it is sent); the reply is not heard.
  static void logoutSync();
  // Asks "/users/status" whether the session still holds. A reply with "status" 200 and "result"
  // "user" sends again the answers whose report failed; one with "status" 200 and any other or no
  // "result" ends the server session, clears "is_login" (the data stays) and shows the login
  // page. Every REST success then reaches the handler's success block, every failure its
  // matching block only. A missing handler or block is skipped.
  static void sessionCheckWithHandler(const std::shared_ptr<ZelvoAsyncJsonHandler>& handler);
  // Nothing to do.
  static void login() {}

  // What logout wipes of the user's data: the user record, the messages not marked deleted, the
  // answer history and statistics, the social tokens, the favourites, the pull marks, the plan
  // counters, the study tab's cached choice and the chosen textbooks. The login flag, the push
  // registration, the cookies, the upload token, the stage and the offline and download tables
  // stay. An account change at login runs it as well.
  static void wipeLocalData();
  // True when a login's unique id ("code") names another account than the stored record's; a
  // record without an id belongs to nobody yet.
  static bool isAnotherAccount(const std::optional<std::string>& code);
};

}  // namespace zelvo
