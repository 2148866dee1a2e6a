#pragma once

#include <memory>
#include <string>

#include "platform/ui/application.h"
#include "src/community/message_proxy.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/db_proxy.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/curriculum/course_proxy.h"
#include "src/frame/zelvo_app_delegate.h"
#include "src/practice/favorite_proxy.h"
#include "src/practice/item_history.h"
#include "tests/support/screens/app_screen_test.h"

namespace zelvo::testkit {

inline constexpr const char* kStudyCacheKeys[] = {"zelvo_study_cache_kemu_int", "zelvo_study_cace_kemu_string",
                                                  "zelvo_study_cache_kemu_title", "zelvo_study_cache_module_type"};

// A logged-in account's local data, everything a logout wipes: the record, a message read and
// one deleted, a wrong choice answer whose report failed ("q-" + the id), the statistics, a
// bound phone, a favourite, the pull marks, the plan counters, the study tab's cached choice and
// a chosen textbook. Requests it makes go wherever the global host points; wait for them after.
inline void seedAccount(const std::string& uniqueId) {
  UserInfoEntity user;
  user.setUniqueId(uniqueId);
  user.setNickName("同学" + uniqueId);
  ZelvoDB::defaultDatabase().insertUserInfo(user);
  ZelvoUserDefaults::setIsLogin(true);
  for (const char* id : {"m-read", "m-deleted"}) {
    MessageEntity message;
    message.setMessageId(std::string(id));
    message.setType(MessageEntity::kText);
    message.setTimestamp(7);
    MessageProxy::addMessage(message);
  }
  MessageProxy::markDelete("m-deleted");
  ItemHistory::defaultHistory().addChoiceItem("q-" + uniqueId, 2, false, 12, "t", 1);
  DBProxy::insert_key("exe_stats_detail", R"({"gaozhongshuxue": {"total_num": 3}})");
  TokenInfoEntity phone;
  phone.setSocialNetworkType(TokenInfoEntity::kPhone);
  phone.setUserId("13800138000");
  ZelvoDB::defaultDatabase().insertTokenInfo(phone);
  FavoriteProxy::defaultProxy().addFavoriteWithQid("f-" + uniqueId, 1);
  ZelvoUserDefaults::insertValue(7, FavoriteProxy::lastTimestampKey(1));
  ZelvoUserDefaults::insertValue(7, ItemHistory::syncTimestampKey(1));
  ZelvoUserDefaults::setLastFavoriteTimestamp(7);
  ZelvoUserDefaults::insertValue(7, "item_history_last_timestamp");
  ZelvoUserDefaults::setPlanTargetAnswerCount(7);
  ZelvoUserDefaults::setPlanAnswerCount(7);
  ZelvoUserDefaults::setPlanUnanswerCount(7);
  ZelvoUserDefaults::setLastEnterBackgroundTime(7);
  ZelvoUserDefaults::setLastMessageTimestamp(7);
  for (const char* key : kStudyCacheKeys) ZelvoUserDefaults::insertValue("x", key);
  CourseProxy::getInstance().setMaterialName("北师大版", "gaozhongshuxue", false);
}

inline std::int64_t rowCount(const std::string& table) {
  std::int64_t rows = -1;
  ZelvoDB::accessDB([&](DatabaseHandle& db) {
    auto row = db.executeQuery("SELECT COUNT(*) FROM " + table);
    if (row && row->next()) rows = row->longLongIntForColumnIndex(0);
  });
  return rows;
}

// The app as a login leaves it to the account operations: the fake server as the hosts, the
// shared database with the textbook list, and the application's delegate with its window,
// showing the tab root or the login page.
class AccountTest : public AppScreenTest {
 protected:
  AccountTest() {
    ZelvoDB::registerDB({"CourseProxy", nullptr});
    CourseProxy::getInstance().initCourseTree();
    delegate = std::make_shared<ZelvoAppDelegate>();
    platform::UIApplication::sharedApplication().setDelegate(delegate);
    appWindow = std::make_shared<ZVSlidingMenuWindow>();
    appWindow->makeKeyAndVisible();
    delegate->setWindow(appWindow);
  }
  ~AccountTest() override {
    appWindow->setRootViewController(nullptr);
    appWindow->setHidden(true);
    platform::UIApplication::sharedApplication().setDelegate(nullptr);
  }

  void showTabRoot() {
    delegate->buildTabRoot();
    appWindow->setRootViewController(delegate->rootController());
    AppScreenTest::settle();
  }
  bool showsLoginPage() const {
    return delegate->welcomeController() && appWindow->rootViewController() == delegate->welcomeController();
  }
  bool showsTabRoot() const {
    return delegate->rootController() && appWindow->rootViewController() == delegate->rootController();
  }

  std::shared_ptr<ZelvoAppDelegate> delegate;
  std::shared_ptr<ZVSlidingMenuWindow> appWindow;
};

}  // namespace zelvo::testkit
