#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/alert_view.h"
#include "platform/ui/gestures.h"
#include "platform/ui/refresh_control.h"
#include "platform/ui/table_view.h"
#include "src/community/message_proxy.h"
#include "src/frame/base/base_themable_controller.h"

namespace zelvo {

// "系统通知": the stored text and link messages, oldest first, each row with a dot while unread.
// A tap marks the message read and opens its page (a text message's HTML at the global host, a
// link message's address); a long press deletes it after a confirmation; a pull lists again.
// The opener hears {"unread"} when the list appears with unread messages, and {"unread",
// "state_change"} after each read or deletion of an unread message.
class SystemNotificationController : public BaseThemableController,
                                     public platform::UIAlertViewDelegate,
                                     public platform::UITableViewDataSource,
                                     public platform::UITableViewDelegate {
 public:
  static constexpr std::int32_t kTypeMask = MessageEntity::kText | MessageEntity::kLink;
  static constexpr double kLongPressDuration = 1.0;
  static constexpr double kRefreshDelay = 1.0;

  const std::vector<MessageEntity>& datas() const { return datas_; }
  const std::shared_ptr<platform::UITableView>& tableView() const { return tableView_; }
  const std::shared_ptr<platform::UIRefreshControl>& refreshControl() const { return refreshControl_; }
  std::int64_t unreadCount() const { return unreadCount_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void reloadThemableResource(ThemeRes& res) override;

  // Lists the stored messages again, as the screen does when it loads.
  void refreshingTable();
  void refreshControlAction();
  void handleTableViewLongPress(platform::UIGestureRecognizer& recognizer);
  void alertViewClickedButtonAtIndex(platform::UIAlertView& alertView, std::int64_t buttonIndex) override;

  std::int64_t tableViewNumberOfRowsInSection(platform::UITableView& tableView, std::int64_t section) override {
    return static_cast<std::int64_t>(datas_.size());
  }
  std::shared_ptr<platform::UITableViewCell> tableViewCellForRowAtIndexPath(
      platform::UITableView& tableView, const platform::NSIndexPath& indexPath) override;
  double tableViewHeightForRowAtIndexPath(platform::UITableView& tableView,
                                          const platform::NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(platform::UITableView& tableView,
                                        const platform::NSIndexPath& indexPath) override;

 private:
  // An answer of the store: messages replace the rows; none leaves them.
  void showMessages(const std::optional<MessageProxy::Messages>& messages);
  std::optional<std::size_t> rowOfMessage(const std::string& messageId) const;
  std::shared_ptr<platform::UIViewController> pageOf(const MessageEntity& message) const;

  std::vector<MessageEntity> datas_;
  std::shared_ptr<platform::UITableView> tableView_;
  std::shared_ptr<platform::UIRefreshControl> refreshControl_;
  std::int64_t unreadCount_ = 0;
  // The message pressed, not its row: a refresh under the dialog may move the rows.
  std::optional<std::string> indicatedMessageId_;
};

}  // namespace zelvo
