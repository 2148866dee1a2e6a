#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/alert_view.h"
#include "platform/ui/gestures.h"
#include "src/community/message_proxy.h"
#include "src/community/solution_group.h"
#include "src/frame/base/base_refreshable_table_view_controller.h"

namespace zelvo {

// The stored Q&A messages, oldest first: who answered, commented on or praised the user's
// problem or answer, and what they wrote. A tap marks the message read and opens its problem
// (looked up by its answer when the message names none); a long press deletes it from the list
// after a confirmation, the row staying in the database marked deleted; a pull lists again.
// The hosting page hears (receiveData) "unread", "state_change" and "qa_notification_list_count".
class QANotificationController : public BaseRefreshableTableViewController, public platform::UIAlertViewDelegate {
 public:
  static constexpr std::int32_t kTypeMask = MessageEntity::kWenda;
  static constexpr double kLongPressDuration = 1.0;

  // The verb phrase of a message's "kind", with its trailing space; empty for another kind.
  static std::string phraseOfKind(const nlohmann::json& kind);

  const std::vector<MessageEntity>& messages() const { return messages_; }
  std::int64_t unreadCount() const { return unreadCount_; }

  void viewDidLoad() override;
  bool isContentEmpty() const override { return messages_.empty(); }

  // Lists the stored messages; the completion is not called.
  void loadData(std::function<void()> completion = nullptr);
  void refreshingTable() override;
  // Every stored message marked deleted, system messages too, and the Q&A ones confirmed.
  void deleteAll();
  void handleTableViewLongPress(platform::UIGestureRecognizer& recognizer);
  void alertViewClickedButtonAtIndex(platform::UIAlertView& alertView, std::int64_t buttonIndex) override;

  std::int64_t tableViewNumberOfRowsInSection(platform::UITableView& tableView, std::int64_t section) override {
    return static_cast<std::int64_t>(messages_.size());
  }
  std::shared_ptr<platform::UITableViewCell> tableViewNormalCellForRowAtIndexPath(
      platform::UITableView& tableView, const platform::NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(platform::UITableView& tableView,
                                        const platform::NSIndexPath& indexPath) override;

 private:
  // To the hosting page, when there is one.
  void report(const nlohmann::json& data);
  // Takes the store's answer as the rows; answers whether it held any message.
  bool takeMessages(const std::optional<MessageProxy::Messages>& messages);
  nlohmann::json listReport() const;
  void openProblemOf(const nlohmann::json& content);
  void lookUpSolution(const std::string& solutionId);
  void showSolutionGroup(const std::optional<SolutionGroup>& group);
  void openProblemAnswer(nlohmann::json params);
  std::optional<std::size_t> rowOfMessage(const std::string& messageId) const;

  std::vector<MessageEntity> messages_;
  std::int64_t unreadCount_ = 0;
  // The message pressed, not its row: a refresh under the dialog may move the rows.
  std::optional<std::string> indicatedMessageId_;
};

}  // namespace zelvo
