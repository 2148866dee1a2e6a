/*
 * Shows four accounts with their bound state and starts a social login from the button of an
 * unbound one. viewWillAppear turns kAccounts and the token store into one record per account, and
 * the table methods read only those records. A record's index equals its index in kAccounts, and
 * its row is one higher because a spacer comes first. When a login succeeds, the callback marks
 * the record as bound and reloads the table, which brings the new state to the button.
 */
#include "src/account/screens/social_bind_controller.h"

#include <array>

#include "platform/foundation/json_values.h"
#include "src/account/screens/social_bind_controller_common_cell.h"
#include "src/controls/common_cells.h"
#include "src/controls/ui_data_gesture_recognizer.h"
#include "src/core/db/zelvo_db.h"
#include "src/outside/sns_proxy.h"

namespace zelvo {

using nlohmann::json;
using platform::NSIndexPath;
using platform::UITableView;

namespace {

struct Account {
  const char* icon;
  const char* label;
  // Serves both as the key of the token lookup and as the channel handed to the login proxy.
  std::int32_t type;
};

// The order here is the order of the rows, and bindButtonClick uses a record's index to find its
// type here. Reordering is harmless as long as the records are built from this same array.
constexpr std::array<Account, 4> kAccounts = {{{"phone_login", "手机", TokenInfoEntity::kPhone},
                                               {"qq_login", "QQ", TokenInfoEntity::kQQ},
                                               {"weixin_login", "微信", TokenInfoEntity::kWeixin},
                                               {"sina_login", "微博", TokenInfoEntity::kSinaWeibo}}};
// What an index past the accounts asks for: a type without a channel.
constexpr std::int32_t kNoAccountType = 4;

}  // namespace

void SocialBindController::viewDidLoad() {
  BaseRefreshableTableViewController::viewDidLoad();
  // Both cell classes are registered before the table asks for rows, since the row method dequeues
  // either one.
  registerCell<SocialBindControllerCommonCell>(*tableView());
  registerCell<CommonEmptyCell>(*tableView());
}

void SocialBindController::viewWillAppear(bool animated) {
  BaseRefreshableTableViewController::viewWillAppear(animated);
  std::vector<json> records;
  for (const auto& account : kAccounts) {
    // The status is simply whether the store has a token for the type; the token itself is not
    // kept in the record.
    records.push_back({{"icon", account.icon},
                       {"label", account.label},
                       {"status", ZelvoDB::defaultDatabase().getTokenInfoForType(account.type).has_value()}});
  }
  setDatas(std::move(records));
}

std::int64_t SocialBindController::tableViewNumberOfRowsInSection(UITableView&, std::int64_t) {
  // The two extra rows are the spacers. Four records give six rows, and with no records yet there
  // are still two.
  return static_cast<std::int64_t>(datas() ? datas()->size() : 0) + 2;
}

std::shared_ptr<platform::UITableViewCell> SocialBindController::tableViewNormalCellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  // Shifts past the opening spacer: row 0 gives -1 and row 5 gives 4, both outside the four
  // records and so spacers, while rows 1 to 4 give records 0 to 3.
  const std::int64_t index = indexPath.row - 1;
  std::shared_ptr<platform::UITableViewCell> cell;
  if (index < 0 || index >= static_cast<std::int64_t>(datas() ? datas()->size() : 0)) {
    cell = dequeueCell<CommonEmptyCell>(tableView);
  } else {
    const json& record = (*datas())[static_cast<std::size_t>(index)];
    auto account = dequeueCell<SocialBindControllerCommonCell>(tableView);
    // A missing icon or label field becomes an empty string, so a reused cell does not keep the
    // text of its former row.
    account->icon()->setImage(platform::UIImage::imageNamed(platform::stringValue(platform::fieldOf(record, "icon")).value_or("")));
    account->label()->setText(platform::stringValue(platform::fieldOf(record, "label")).value_or(""));
    account->showBound(platform::boolValue(platform::fieldOf(record, "status")));
    // The gesture holds the controller weakly, so a cell that outlives the screen neither keeps it
    // alive nor calls into it.
    auto weak = weakAs<SocialBindController>();
    UIDataGestureRecognizer::addGestureForView(
        *account->bindButton(), lifeToken(),
        [weak](UIDataGestureRecognizer& tap) {
          // any_cast needs the exact type that was stored, so the index passed below has to stay a
          // std::int64_t; another integer type would throw here.
          if (auto list = weak.lock()) list->bindButtonClick(std::any_cast<std::int64_t>(tap.data()));
        },
        index);
    cell = account;
  }
  cell->setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
  setSeparator(*cell, indexPath.row, tableView);
  return cell;
}

// The opening spacer and the last account draw full lines, the accounts before it lines under
// their names; the closing spacer none.
void SocialBindController::setSeparator(platform::UITableViewCell& cell, std::int64_t row, UITableView& tableView) const {
  // Zero margins let a zero separator inset reach the left edge of the table; otherwise the cell's
  // default margins would still push the line in.
  cell.setLayoutMargins({});
  const auto accounts = static_cast<std::int64_t>(kAccounts.size());
  // With four accounts, rows 0 and 4 get full lines, rows 1 to 3 start theirs at 75, and row 5 is
  // inset by the whole table width, which leaves nothing to draw.
  if (row == 0 || row == accounts) {
    cell.setSeparatorInset({});
  } else if (row < accounts) {
    cell.setSeparatorInset({0, SocialBindControllerCommonCell::kTextLeft, 0, 0});
  } else {
    cell.setSeparatorInset({0, tableView.bounds().width(), 0, 0});
  }
}

bool SocialBindController::isBound(std::int64_t index) {
  // No records or an index outside them count as unbound. The negative test has to come before the
  // cast, which would turn -1 into a huge index.
  if (!datas() || index < 0 || index >= static_cast<std::int64_t>(datas()->size())) return false;
  return platform::boolValue(platform::fieldOf((*datas())[static_cast<std::size_t>(index)], "status"));
}

void SocialBindController::bindButtonClick(std::int64_t index) {
  // A bound account ignores the tap; there is no unbinding from here.
  if (isBound(index)) return;
  const bool known = index >= 0 && index < static_cast<std::int64_t>(kAccounts.size());
  const std::int32_t type = known ? kAccounts[static_cast<std::size_t>(index)].type : kNoAccountType;
  auto weak = weakAs<SocialBindController>();
  SnsProxy::defaultSnsProxy().SSOLoginWithType(
      type, SnsHandler::initWithSuccess(
                [weak, index](const json&) {
                  auto list = weak.lock();
                  // The login ends later, when the screen may be gone or its records replaced, so
                  // the controller, the records and the index are all checked again.
                  if (!list || !list->datas() || index < 0 || index >= static_cast<std::int64_t>(list->datas()->size())) {
                    return;
                  }
                  (*list->datas())[static_cast<std::size_t>(index)]["status"] = true;
                  // The reload runs the row method again, which passes the new status to
                  // showBound. The change is in the record only; the next viewWillAppear rebuilds
                  // it from the store.
                  list->tableView()->reloadData();
                },
                // The gateway shows its own alerts.
                nullptr));
}

}  // namespace zelvo
