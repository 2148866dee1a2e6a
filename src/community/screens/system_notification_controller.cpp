/*
 * Shows stored messages in a table and keeps the rows, the unread count and the store in step as
 * messages are read or deleted. Both the first load and a pull ask MessageProxy for the messages
 * of the type mask and end in showMessages, which replaces the rows and recounts. A tap or a
 * confirmed deletion changes datas_, passes the change to MessageProxy and reports the new unread
 * state through sendData. Callbacks hold the screen weakly, so an answer that arrives after it is
 * gone is dropped.
 */
#include "src/community/screens/system_notification_controller.h"

#include "platform/foundation/json_values.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/url.h"
#include "src/community/message_proxy.h"
#include "src/community/screens/system_notification_cell.h"
#include "src/controls/overlay_support.h"
#include "src/core/model/color_tool.h"
#include "src/core/net/host_provider.h"
#include "src/frame/screen_classes.h"
#include "src/web/progress_web_view_controller.h"
#include "src/web/web_view_controller.h"

namespace zelvo {

using nlohmann::json;
using platform::NSIndexPath;
using platform::UITableView;
using platform::UITableViewCell;

ZELVO_SCREEN(SystemNotificationController)

namespace {
constexpr std::uint32_t kRefreshTint = 0xFF0099FE;
// The cancel button has index 0, so the single other button of the dialog is 1.
constexpr std::int64_t kSystemNotificationConfirmButton = 1;

// A field that yields no string becomes an empty one, so callers need no check for absence.
std::string contentText(const json& content, const char* key) {
  return platform::stringValue(platform::fieldOf(content, key)).value_or("");
}
}  // namespace

void SystemNotificationController::viewDidLoad() {
  BaseThemableController::viewDidLoad();
  auto self = sharedAs<SystemNotificationController>();
  tableView_ = std::make_shared<UITableView>(view()->bounds());
  tableView_->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth | platform::UIViewAutoresizingFlexibleHeight);
  tableView_->setDelegate(self);
  tableView_->setDataSource(self);
  view()->addSubview(tableView_);
  registerCell<SystemNotificationCell>(*tableView_);

  // showMessages reloads tableView_, so the table is built and its cell registered before the
  // first request. It does not touch refreshControl_, which is still null here.
  refreshingTable();

  // The screen owns the table and the table holds the recognizer, so a strong capture would close
  // a cycle and keep the screen alive.
  std::weak_ptr<SystemNotificationController> weak = self;
  auto press = std::make_shared<platform::UILongPressGestureRecognizer>();
  press->setMinimumPressDuration(kLongPressDuration);
  press->addTarget(weak, [weak](platform::UIGestureRecognizer& recognizer) {
    if (auto screen = weak.lock()) screen->handleTableViewLongPress(recognizer);
  });
  tableView_->addGestureRecognizer(press);

  refreshControl_ = std::make_shared<platform::UIRefreshControl>();
  refreshControl_->setTintColor(ColorTool::colorFromHex(kRefreshTint));
  refreshControl_->addTarget(
      weak, [weak](platform::UIControl&, platform::UIEvent*) {
        if (auto screen = weak.lock()) screen->refreshControlAction();
      },
      platform::UIControlEventValueChanged);
  tableView_->setRefreshControl(refreshControl_);

  registerView(view(), ThemeColor::Page);
  registerView(tableView_, ThemeColor::Panel);
  tableView_->setSeparatorColor(themeColor(ThemeColor::Line));
}

void SystemNotificationController::viewWillAppear(bool animated) {
  BaseThemableController::viewWillAppear(animated);
  // Relies on the count of the last list taken: while the first answer is pending the count is 0
  // and nothing is sent.
  if (unreadCount_ >= 1) sendData({{"unread", true}});
}

void SystemNotificationController::reloadThemableResource(ThemeRes& res) {
  tableView_->setSeparatorColor(res.getGlobalColor(ThemeColor::Line));
  // Text and background colours are set when a cell is supplied, so the rows must be asked for
  // again to take the new theme.
  tableView_->reloadData();
}

void SystemNotificationController::refreshingTable() {
  auto weak = weakAs<SystemNotificationController>();
  MessageProxy::getMessageForType(kTypeMask, [weak](const std::optional<MessageProxy::Messages>& messages) {
    if (auto screen = weak.lock()) screen->showMessages(messages);
  });
}

void SystemNotificationController::refreshControlAction() {
  auto weak = weakAs<SystemNotificationController>();
  // The screen can go away during the delay or during the request, so the weak reference is
  // checked after each wait.
  platform::RunLoop::main().dispatchAfter(kRefreshDelay, [weak] {
    if (!weak.lock()) return;
    MessageProxy::getMessageForType(kTypeMask, [weak](const std::optional<MessageProxy::Messages>& messages) {
      auto screen = weak.lock();
      if (!screen) return;
      screen->showMessages(messages);
      // Runs whatever showMessages found, so an empty answer stops the spinner too.
      screen->refreshControl_->endRefreshing();
    });
  });
}

void SystemNotificationController::showMessages(const std::optional<MessageProxy::Messages>& messages) {
  if (!messages || messages->empty()) {
    dismissHUDProgressingBarWithFailure("没有数据");
    return;
  }
  dismissHUDProgressingBarWithSuccess("加载完毕");
  datas_ = *messages;
  // Counted afresh from the new rows, so the decrements made since the last listing are replaced,
  // not carried over. It has to follow the assignment to datas_.
  unreadCount_ = MessageProxy::unreadCount(datas_);
  tableView_->reloadData();
}

// Searches from the top and gives the first match. A message without an id never equals the one
// sought, so it is passed over.
std::optional<std::size_t> SystemNotificationController::rowOfMessage(const std::string& messageId) const {
  for (std::size_t row = 0; row < datas_.size(); ++row) {
    if (datas_[row].messageId() == messageId) return row;
  }
  return std::nullopt;
}

std::shared_ptr<UITableViewCell> SystemNotificationController::tableViewCellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  if (indexPath.row < 0 || indexPath.row >= static_cast<std::int64_t>(datas_.size())) return nullptr;
  const MessageEntity& message = datas_[static_cast<std::size_t>(indexPath.row)];
  auto cell = dequeueCell<SystemNotificationCell>(tableView);
  // Cells are reused, so the dot is set for both states; setting it only for unread messages would
  // leave a previous row's state behind.
  cell->badge()->setHidden(message.read());
  cell->label()->setText(message.title());
  cell->label()->setTextColor(themeColor(ThemeColor::Text));
  cell->setBackgroundColor(themeColor(ThemeColor::Panel));
  auto selected = std::make_shared<platform::UIView>(cell->bounds());
  selected->layer().setBackgroundColor(themeColor(ThemeColor::Line));
  cell->setSelectedBackgroundView(selected);
  cell->setLayoutMargins({});
  cell->setSeparatorInset({});
  return cell;
}

double SystemNotificationController::tableViewHeightForRowAtIndexPath(UITableView&, const NSIndexPath&) {
  return SystemNotificationCell::kHeight;
}

void SystemNotificationController::tableViewDidSelectRowAtIndexPath(UITableView& tableView,
                                                                    const NSIndexPath& indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, true);
  if (indexPath.row < 0 || indexPath.row >= static_cast<std::int64_t>(datas_.size())) return;
  // A reference, not a copy: setRead has to change the entry in datas_ that the reload below draws
  // from.
  MessageEntity& message = datas_[static_cast<std::size_t>(indexPath.row)];
  // Only the first tap on an unread message counts it down, so tapping it again cannot lower the
  // count twice. With one unread message left, the count goes from 1 to 0 and "unread" is sent as
  // false.
  if (!message.read()) {
    message.setRead(true);
    --unreadCount_;
    sendData({{"unread", unreadCount_ > 0}, {"state_change", true}});
    MessageProxy::markRead(message.messageId().value_or(""));
    tableView.reloadData();
  }
  if (auto page = pageOf(message)) startViewController(page, true);
}

// Chooses the page by the message's type; any type other than text or link gives null, and the tap
// then opens nothing.
std::shared_ptr<platform::UIViewController> SystemNotificationController::pageOf(const MessageEntity& message) const {
  const json content = MessageProxy::contentOf(message);
  if (message.type() == MessageEntity::kText) {
    auto page = std::make_shared<WebViewController>();
    page->setType(WebViewController::kLocalContentType);
    page->setUrl(HostProvider::globalHost());
    page->setLocalContent(contentText(content, "content"));
    return page;
  }
  if (message.type() == MessageEntity::kLink) {
    auto page = ProgressWebViewController::newInstance();
    const std::string link = contentText(content, "link");
    // An address that does not parse is not set on the page, but the page is still returned.
    if (platform::parseURL(link)) page->setUrl(link);
    return page;
  }
  return nullptr;
}

void SystemNotificationController::handleTableViewLongPress(platform::UIGestureRecognizer& recognizer) {
  // A long press also reports later states as the finger moves and lifts; taking only Began gives
  // one dialog per press.
  if (recognizer.state() != platform::UIGestureRecognizerState::Began) return;
  auto indexPath = tableView_->indexPathForRowAtPoint(recognizer.locationInView(tableView_.get()));
  // A press on the empty area below the last row has no index path.
  if (!indexPath || indexPath->row < 0 || indexPath->row >= static_cast<std::int64_t>(datas_.size())) return;
  indicatedMessageId_ = datas_[static_cast<std::size_t>(indexPath->row)].messageId();
  auto alert = std::make_shared<platform::UIAlertView>(
      "是否删除?", std::nullopt, weakAs<platform::UIAlertViewDelegate>(),
      "取消", std::vector<std::string>{"确定"});
  alert->show();
}

void SystemNotificationController::alertViewClickedButtonAtIndex(platform::UIAlertView&, std::int64_t buttonIndex) {
  // Taken out before the button is examined, so cancelling forgets the message as well. Moving
  // from an optional leaves it engaged, hence the explicit reset.
  auto messageId = std::move(indicatedMessageId_);
  indicatedMessageId_.reset();
  if (buttonIndex != kSystemNotificationConfirmButton || !messageId) return;
  // The message may have left the list while the dialog was up.
  auto row = rowOfMessage(*messageId);
  if (!row) return;
  // Noted now because the entry is gone after the erase.
  const bool wasUnread = !datas_[*row].read();
  MessageProxy::markRead(*messageId);
  MessageProxy::deleteMessageById(*messageId);
  // The entry leaves datas_ before the table is told, since the table checks the row count against
  // the deletion it is given.
  datas_.erase(datas_.begin() + static_cast<std::ptrdiff_t>(*row));
  tableView_->deleteRowsAtIndexPaths({NSIndexPath{0, static_cast<std::int64_t>(*row)}},
                                     platform::UITableViewRowAnimation::Automatic);
  // A read message was not part of the count, so deleting it changes neither the count nor what
  // the opener knows. Deleting one of two unread messages sends "unread" true, and deleting the
  // last sends false.
  if (!wasUnread) return;
  --unreadCount_;
  sendData({{"unread", unreadCount_ > 0}, {"state_change", true}});
}

}  // namespace zelvo
