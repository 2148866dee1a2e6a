/*
 * Shows the Q&A messages, opens the problem behind a tapped one and deletes one after a long press
 * and a confirmation. messages_ and unreadCount_ are the shared state: takeMessages replaces both,
 * and reading or deleting an unread message lowers the count. Changes go out through report, from
 * which the hosting page sets its tab's dot. A tap runs through openProblemOf, which goes straight
 * to the answer screen or first looks up the problem of a solution.
 */
#include "src/community/screens/qa_notification_controller.h"

#include "platform/foundation/json_values.h"
#include "platform/foundation/log.h"
#include "src/community/message_proxy.h"
#include "src/community/screens/my_notification_cell.h"
#include "src/community/screens/qa_notification_cell.h"
#include "src/core/model/date_tool.h"
#include "src/core/ui/image_async.h"
#include "src/frame/base/themable_screen.h"
#include "src/qa/screens/problem_answer_controller.h"
#include "src/qa/screens/problem_detail_controller.h"
#include "src/qa/qa_records.h"

namespace zelvo {

using nlohmann::json;
using platform::NSIndexPath;
using platform::UITableView;
using platform::UITableViewCell;

namespace {
constexpr std::int64_t kQANotificationConfirmButton = 1;
constexpr std::int32_t kPictureMode = 1;
constexpr double kSeparatorSide = 12;

// The key's value when it is a text, else "".
std::string stringIn(const json& content, const char* key) {
  const json value = field(content, key);
  return value.is_string() ? value.get<std::string>() : std::string();
}
}  // namespace

// The phrase is put directly before the message's text, hence the space at its end: "comment" with
// the content "好" shows as "「评论了你」 好". An unknown kind adds nothing.
std::string QANotificationController::phraseOfKind(const json& kind) {
  if (!kind.is_string()) return "";
  const std::string name = platform::stringValue(kind).value_or("");
  if (name == "comment") return "「评论了你」 ";
  if (name == "solution") return "「回答了你」 ";
  if (name == "favour") return "「称赞了你」 ";
  return "";
}

void QANotificationController::viewDidLoad() {
  BaseRefreshableTableViewController::viewDidLoad();
  // A first size; NotificationController sets the table's frame again once this view has loaded.
  tableView()->setFrame(view()->frame());
  registerCell<QANotificationCell>(*tableView());
  registerCell<MyNotificationCell>(*tableView());

  // The table keeps the recognizer and the screen keeps the table, so the action holds the screen
  // weakly.
  auto weak = weakAs<QANotificationController>();
  auto press = std::make_shared<platform::UILongPressGestureRecognizer>();
  press->setMinimumPressDuration(kLongPressDuration);
  press->addTarget(weak, [weak](platform::UIGestureRecognizer& recognizer) {
    if (auto screen = weak.lock()) screen->handleTableViewLongPress(recognizer);
  });
  tableView()->addGestureRecognizer(press);
}

void QANotificationController::report(const json& data) {
  auto host = CCPDelegate();
  // The class name goes along because the receiver uses it to tell which list is speaking. A host
  // that does not implement the protocol gets nothing.
  if (auto* older = CrossControllerProtocol::implementedBy(host.get())) older->receiveData(data, classNameOf(*this));
}

json QANotificationController::listReport() const {
  // Five messages with two unread give "unread" true and a count of 5.
  return {{"unread", unreadCount_ > 0}, {"qa_notification_list_count", static_cast<std::int64_t>(messages_.size())}};
}

bool QANotificationController::takeMessages(const std::optional<MessageProxy::Messages>& messages) {
  // A failed fetch and an empty one are treated alike: false comes back, and messages_ and
  // unreadCount_ stay as they were.
  if (!messages || messages->empty()) return false;
  messages_ = *messages;
  unreadCount_ = MessageProxy::unreadCount(messages_);
  return true;
}

void QANotificationController::loadData(std::function<void()>) {
  auto weak = weakAs<QANotificationController>();
  MessageProxy::getMessageForType(kTypeMask, [weak](const std::optional<MessageProxy::Messages>& messages) {
    // The reply may come after the screen has gone, and is then dropped.
    auto screen = weak.lock();
    if (!screen) return;
    if (!screen->takeMessages(messages)) {
      screen->report({{"unread", false}, {"qa_notification_list_count", 0}});
      return;
    }
    screen->report(screen->listReport());
    screen->tableView()->reloadData();
  });
}

void QANotificationController::refreshingTable() {
  auto weak = weakAs<QANotificationController>();
  MessageProxy::getMessageForType(kTypeMask, [weak](const std::optional<MessageProxy::Messages>& messages) {
    auto screen = weak.lock();
    if (!screen) return;
    if (screen->takeMessages(messages)) {
      screen->dismissHUDProgressingBarWithSuccess("加载完毕");
      json data = screen->listReport();
      // Unlike the first load, a refresh by the user also tells the page's opener that something
      // changed.
      data["state_change"] = true;
      screen->report(data);
      screen->tableView()->reloadData();
    } else {
      screen->report({{"qa_notification_list_count", 0}});
      screen->dismissHUDProgressingBarWithFailure("没有数据");
    }
    // Outside both branches, so the spinner stops whether or not messages came.
    if (screen->refreshControl()) screen->refreshControl()->endRefreshing();
  });
}

std::shared_ptr<UITableViewCell> QANotificationController::tableViewNormalCellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  if (indexPath.row < 0 || indexPath.row >= static_cast<std::int64_t>(messages_.size())) return nullptr;
  auto cell = dequeueCell<MyNotificationCell>(tableView);
  const json content = MessageProxy::contentOf(messages_[static_cast<std::size_t>(indexPath.row)]);

  ImageAsync::defaultImageLoader().setImage(cell->avatarImage(), stringIn(content, "avatar_url"));
  cell->timestampLabel()->setText(DateTool::relativeDateFromTime(platform::unsignedLongLongValue(field(content, "timestamp"))));
  cell->userNameLabel()->setText(platform::stringValue(field(content, "username")));
  auto block = cell->listContentView();
  block->setImagePresentMode(kPictureMode);
  // No separate title is passed; the phrase and the text form one content string. On a table 320
  // wide the block gets 296, with no limit on height.
  block->configContentWithTitle(json(), phraseOfKind(field(content, "kind")) + stringIn(content, "content"),
                                field(content, "img_url"), false, true,
                                {tableView.bounds().width() - 2 * kSeparatorSide, QAListContentView::kUnbounded});
  if (indexPath.row == 0) {
    cell->setLayoutMargins({});
    cell->setSeparatorInset({0, kSeparatorSide, 0, kSeparatorSide});
  }
  return cell;
}

void QANotificationController::tableViewDidSelectRowAtIndexPath(UITableView& tableView,
                                                                 const NSIndexPath& indexPath) {
  BaseRefreshableTableViewController::tableViewDidSelectRowAtIndexPath(tableView, indexPath);
  if (indexPath.row < 0 || indexPath.row >= static_cast<std::int64_t>(messages_.size())) return;
  // A reference, so setRead changes the entry in messages_ itself. It is still used after report,
  // so a receiver must not replace or shorten messages_ from inside that call.
  MessageEntity& message = messages_[static_cast<std::size_t>(indexPath.row)];
  if (!message.read()) {
    message.setRead(true);
    // Lowered just on the change from unread to read, so a second tap on the row neither counts
    // nor reports again. When the count goes from 1 to 0, the report carries "unread" false.
    --unreadCount_;
    report({{"unread", unreadCount_ > 0}, {"state_change", true}});
    MessageProxy::markRead(message.messageId().value_or(""));
  }
  openProblemOf(MessageProxy::contentOf(message));
}

void QANotificationController::openProblemOf(const json& content) {
  // A problem id wins over a solution id, as it needs no request. A message with neither opens
  // nothing.
  const std::string problemId = stringIn(content, "problem_id");
  if (!problemId.empty()) {
    json params = {{"problem_id", problemId}};
    if (content.contains("question_id")) params["question_id"] = platform::fieldOf(content, "question_id");
    openProblemAnswer(std::move(params));
    return;
  }
  if (auto solutionId = idOf(content, "solution_id")) lookUpSolution(*solutionId);
}

void QANotificationController::lookUpSolution(const std::string& solutionId) {
  // showSolutionGroup takes this bar down again on success and on failure.
  showHUDProgressingBarWithTitle("正在获取");
  auto weak = weakAs<QANotificationController>();
  lookUpSolutionGroup(solutionId, [weak](const std::optional<SolutionGroup>& group) {
    if (auto screen = weak.lock()) screen->showSolutionGroup(group);
  });
}

void QANotificationController::showSolutionGroup(const std::optional<SolutionGroup>& group) {
  if (!group) {
    platform::writeLog(platform::LogLevel::Warning, "community", "the problem of an answer: not found");
    dismissHUDProgressingBarWithFailure("获取失败");
    return;
  }
  dismissHUDProgressingBarWithSuccess("获取成功");
  // A full problem record opens the detail screen directly; with just an id, the answer screen is
  // opened by that id.
  if (group->problem.is_object()) {
    auto screen = std::make_shared<ProblemDetailController>();
    screen->setParams(group->problem);
    pushViewController(screen);
    return;
  }
  if (group->problemId) openProblemAnswer({{"problem_id", *group->problemId}});
}

void QANotificationController::openProblemAnswer(json params) {
  auto screen = std::make_shared<ProblemAnswerController>();
  // The parameters are set before the push, so the screen has them by the time it appears.
  screen->setParams(std::move(params));
  pushViewController(screen);
}

std::optional<std::size_t> QANotificationController::rowOfMessage(const std::string& messageId) const {
  for (std::size_t row = 0; row < messages_.size(); ++row) {
    // A message without an id equals no string, so it is passed over.
    if (messages_[row].messageId() == messageId) return row;
  }
  return std::nullopt;
}

void QANotificationController::handleTableViewLongPress(platform::UIGestureRecognizer& recognizer) {
  // The recognizer also reports the finger's moves and its release; without this check one press
  // would raise several dialogs.
  if (recognizer.state() != platform::UIGestureRecognizerState::Began) return;
  auto indexPath = tableView()->indexPathForRowAtPoint(recognizer.locationInView(tableView().get()));
  if (!indexPath || indexPath->row < 0 || indexPath->row >= static_cast<std::int64_t>(messages_.size())) return;
  // The id is kept rather than the row, because a reload behind the dialog can move the message.
  // For a message without an id nothing is kept, and confirming does nothing.
  indicatedMessageId_ = messages_[static_cast<std::size_t>(indexPath->row)].messageId();
  auto alert = std::make_shared<platform::UIAlertView>(
      "是否删除?", std::nullopt, weakAs<platform::UIAlertViewDelegate>(),
      "取消", std::vector<std::string>{"确定"});
  alert->show();
}

void QANotificationController::alertViewClickedButtonAtIndex(platform::UIAlertView&, std::int64_t buttonIndex) {
  auto messageId = std::move(indicatedMessageId_);
  // A moved-from optional still counts as holding a value, so it is emptied explicitly; otherwise
  // a later click could act on a leftover id.
  indicatedMessageId_.reset();
  // Button 0 is "取消" and button 1 is "确定".
  if (buttonIndex != kQANotificationConfirmButton || !messageId) return;
  // The message may have left the list while the dialog was up.
  auto row = rowOfMessage(*messageId);
  if (!row) return;
  // Read before the erase, after which this row belongs to the next message or to none.
  const bool wasUnread = !messages_[*row].read();
  MessageProxy::markDelete(*messageId);
  // The entry goes before the table row, since a table view compares its row count with the data
  // source when rows are deleted and fails on a mismatch.
  messages_.erase(messages_.begin() + static_cast<std::ptrdiff_t>(*row));
  tableView()->deleteRowsAtIndexPaths({NSIndexPath{0, static_cast<std::int64_t>(*row)}},
                                      platform::UITableViewRowAnimation::Automatic);
  // Deleting a message already read leaves the unread count alone and sends no report here.
  if (wasUnread) {
    --unreadCount_;
    report({{"unread", unreadCount_ > 0}, {"state_change", true}});
  }
  // Follows the report above, so deleting the last message while it is unread sends two.
  if (messages_.empty()) report({{"qa_notification_list_count", 0}});
}

void QANotificationController::deleteAll() {
  MessageProxy::markDeleteAll();
  MessageProxy::notifyServerAllForType(MessageEntity::kWenda);
  // The list and its count are emptied together, as listReport and the reports of single changes
  // rely on the two agreeing, and before the reload that redraws the table from them.
  messages_.clear();
  unreadCount_ = 0;
  tableView()->reloadData();
  report({{"qa_notification_list_count", 0}});
}

}  // namespace zelvo
