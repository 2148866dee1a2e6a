#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/navigation_controller.h"
#include "platform/web/scripted_page_host.h"
#include "src/account/screens/personal_center_controller.h"
#include "src/community/message_proxy.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/curriculum/stage.h"
#include "src/controls/personal_center_common_cell.h"
#include "tests/support/screens/app_screen_test.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo::testing {

// The personal centre in a navigation controller, as the tab root holds it, for a stored user
// past the coach mark. Pages of the screens it opens load on scripted hosts.
class PersonalCenterTest : public AppScreenTest {
 protected:
  PersonalCenterTest() {
    platform::setPageHostFactory([] { return platform::ScriptedPageHost::make(); });
    ZelvoUserDefaults::insertBool(false, PersonalCenterController::kFirstVisitKey);
    storeUser("u1", "小明");
  }
  ~PersonalCenterTest() override { platform::setPageHostFactory(nullptr); }

  static void storeUser(std::optional<std::string> uniqueId, std::string nickName,
                        std::optional<std::string> avatar = std::nullopt) {
    UserInfoEntity user;
    user.setUniqueId(std::move(uniqueId));
    user.setNickName(std::move(nickName));
    user.setAvatarUri(std::move(avatar));
    ZelvoDB::defaultDatabase().deleteUserInfo();
    ZelvoDB::defaultDatabase().insertUserInfo(user);
  }
  static void addMessage(const std::string& id, std::int32_t type) {
    MessageEntity message;
    message.setMessageId(id);
    message.setType(type);
    message.setTimestamp(1);
    MessageProxy::addMessage(message);
  }
  static void setStage(std::int32_t stage) {
    ZelvoUserDefaults::setStage(stage);
    Stage::defaultStage().setCurrentZelvoStage(stage);
  }

  void open() {
    centre = std::make_shared<PersonalCenterController>();
    navigation = showInNavigation(centre);
    settle();
  }

  std::shared_ptr<PersonalCenterCommonCell> row(const std::string& title) const {
    for (const auto& cell : centre->tableView()->visibleCells()) {
      auto common = std::dynamic_pointer_cast<PersonalCenterCommonCell>(cell);
      if (common && common->label()->text() == title) return common;
    }
    ADD_FAILURE() << "no row " << title;
    return nullptr;
  }
  // The badge's text, nothing while it is hidden.
  std::optional<std::string> badge() const {
    auto cell = row("系统通知");
    if (!cell || cell->badgeCount()->isHidden()) return std::nullopt;
    return cell->badgeCount()->text();
  }
  void tapRow(const std::string& title) {
    auto cell = row(title);
    ASSERT_TRUE(cell) << title;
    tap(*cell, platform::CGPoint{100, cell->bounds().height() / 2});
    settle();
  }
  // The screen the centre opened, when it is on top.
  std::shared_ptr<platform::UIViewController> pushed() const {
    auto top = navigation->topViewController();
    return top == centre ? nullptr : top;
  }
  // Another screen over the centre and back, so it disappears and appears again.
  void coverAndReturn() {
    navigation->pushViewController(std::make_shared<platform::UIViewController>(), false);
    settle();
    navigation->popViewControllerAnimated(false);
    settle();
  }
  std::string nickName() const { return centre->headerCell()->nickName()->text().value_or(""); }

  std::shared_ptr<PersonalCenterController> centre;
  std::shared_ptr<platform::UINavigationController> navigation;
};

}  // namespace zelvo::testing
