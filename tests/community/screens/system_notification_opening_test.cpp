#include <gtest/gtest.h>

#include "src/community/screens/system_notification_controller.h"
#include "tests/account/screens/personal_center_fixture.h"

namespace zelvo {
namespace {

class SystemNotificationOpeningTest : public testing::PersonalCenterTest {};

// The personal centre makes the list by name and hears its reports.
TEST_F(SystemNotificationOpeningTest, ThePersonalCentresRowOpensTheListWhichReportsToIt) {
  MessageEntity message;
  message.setMessageId("m1");
  message.setType(MessageEntity::kText);
  message.setTimestamp(1);
  message.setMessageContent(R"({"title": "欢迎", "content": "<p>hi</p>"})");
  MessageProxy::addMessage(message);
  server.on("POST", "/api/v1/message/confirm").json({{"status", 200}});
  open();
  ASSERT_EQ(badge(), "1");

  tapRow("系统通知");
  auto list = std::dynamic_pointer_cast<SystemNotificationController>(pushed());
  ASSERT_TRUE(list);
  EXPECT_EQ(list->titleLabel()->text(), "系统通知");
  EXPECT_EQ(list->CCTPDelegate(), centre);
  ASSERT_EQ(list->datas().size(), 1u);

  // Reading the message changes the state the centre shows once it is back.
  list->tableViewDidSelectRowAtIndexPath(*list->tableView(), {0, 0});
  FakeHost::settle();
  navigation->popToRootViewControllerAnimated(false);
  settle();
  EXPECT_FALSE(badge());
}

}  // namespace
}  // namespace zelvo
