#include "src/account/account_proxy.h"

#include "platform/foundation/cookie_storage.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/url.h"
#include "src/community/message_proxy.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/core/net/host_provider.h"
#include "src/curriculum/course_proxy.h"
#include "src/frame/session_check.h"
#include "src/outside/push_proxy.h"
#include "src/practice/exercise_stats.h"
#include "src/practice/favorite_proxy.h"
#include "src/practice/item_history.h"

namespace zelvo {

namespace {

using nlohmann::json;

// The study tab's cached choice of subject and module.
constexpr const char* kStudyCacheKeys[] = {"zelvo_study_cache_kemu_int", "zelvo_study_cace_kemu_string",
                                           "zelvo_study_cache_kemu_title", "zelvo_study_cache_module_type"};

// The application delegate runs the check at each activation.
[[maybe_unused]] const bool sessionCheckInstalled = SessionCheck::install(&AccountProxy::sessionCheckWithHandler);

bool isUserResult(const json& reply) {
  auto result = reply.find("result");
  return result != reply.end() && *result == "user";
}

// Every cookie the store holds for the global host, whatever its path.
void deleteSessionCookies() {
  auto host = platform::parseURL(HostProvider::globalHost());
  if (host) platform::NSHTTPCookieStorage::sharedHTTPCookieStorage().deleteCookiesForHost(host->host);
}

}  // namespace

void AccountProxy::logout() {
  ZelvoUserDefaults::setIsLogin(false);
  wipeLocalData();
  PushProxy::defaultProxy().unregisterToolsByToolsType(PushProxy::kPushService);
  // Sent before the cookies go, so that it carries the session it ends.
  logoutSync();
  deleteSessionCookies();
}

void AccountProxy::wipeLocalData() {
  auto& db = ZelvoDB::defaultDatabase();
  db.deleteUserInfo();
  MessageProxy::wipeNonDeleteMessage();
  ItemHistory::defaultHistory().clearAllHistory();
  ExerciseStats::clearData();
  db.deleteTokenInfo();
  auto& favorites = FavoriteProxy::defaultProxy();
  favorites.wipeAllFavorite();
  favorites.cleanAllLastTimestamp();
  ItemHistory::defaultHistory().clearAllSyncTimestamp();
  ZelvoUserDefaults::setLastFavoriteTimestamp(0);
  ZelvoUserDefaults::insertValue(0, "item_history_last_timestamp");
  ZelvoUserDefaults::setPlanTargetAnswerCount(0);
  ZelvoUserDefaults::setPlanAnswerCount(0);
  ZelvoUserDefaults::setPlanUnanswerCount(0);
  ZelvoUserDefaults::setLastEnterBackgroundTime(0);
  ZelvoUserDefaults::setLastMessageTimestamp(0);
  for (const char* key : kStudyCacheKeys) ZelvoUserDefaults::removeObjectForKey(key);
  CourseProxy::getInstance().deleteAll();
}

bool AccountProxy::isAnotherAccount(const std::optional<std::string>& code) {
  if (!code) return false;
  const auto stored = ZelvoDB::defaultDatabase().getUserInfo();
  const auto storedId = stored ? stored->uniqueId() : std::nullopt;
  return storedId && !storedId->empty() && *storedId != *code;
}

void AccountProxy::logoutSync() {
  AsyncAPI::getByApi("/auth", {{"_method", "DELETE"}}, false, nullptr);
}

void AccountProxy::sessionCheckWithHandler(const std::shared_ptr<ZelvoAsyncJsonHandler>& handler) {
  auto check = ZelvoAsyncJsonHandler::judged([handler](const ServerReply& reply) {
    if (reply.accepted()) {
      if (isUserResult(reply.body)) {
        // The session holds, so answers whose report failed can go now.
        ItemHistory::defaultHistory().syncFailedItems();
      } else {
        logoutSync();
        // Otherwise every later start would open the tabs for a session the server has ended.
        ZelvoUserDefaults::setIsLogin(false);
        platform::NSNotificationCenter::defaultCenter().postNotificationName(kSessionDidEndNotification);
      }
    }
    if (handler) handler->receive(reply);
  });
  AsyncAPI::getByApi("/users/status", json::object(), false, check);
}

}  // namespace zelvo
