/*
 * Shows a list of JSON rows, each drawn by its "style" number, and returns the title of the tapped
 * choice to the screen that opened it. styleOf is the shared gate: cell building, separators and
 * taps all ask it before they treat a row as a given kind. A tap builds a reply, delivers it by
 * one of two routes depending on the opener, and then dismisses the picker. presentingMode_
 * decides the surroundings: 0 adds spacer rows around the list, 1 sets up a custom modal
 * transition.
 */
#include "src/frame/list_selector_controller.h"

#include "platform/foundation/json_values.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "src/controls/cell_protocol.h"
#include "src/controls/common_cells.h"
#include "src/controls/list_cells.h"
#include "src/controls/overlay_support.h"
#include "src/frame/zv_transition_animator.h"

namespace zelvo {

using nlohmann::json;
using platform::CGRect;
using platform::NSIndexPath;
using platform::UITableView;
using platform::UITableViewCell;

namespace {
constexpr std::int64_t kSpacerStyle = 0;
constexpr std::int64_t kTextStyle = 1;
constexpr std::int64_t kChoiceStyle = 2;
constexpr double kStatusBarHeight = 20;
}  // namespace

void ListSelectorController::viewDidLoad() {
  BaseThemableController::viewDidLoad();
  const CGRect screen = platform::UIScreen::mainScreen().bounds();
  // Without a navigation controller nothing is taken off for the bar. A 667-point screen with a
  // 44-point bar leaves the table 603.
  const double barHeight = navigationController() ? navigationController()->navigationBar()->frame().height() : 0;
  tableView_ = std::make_shared<UITableView>(
      CGRect::make(0, 0, screen.width(), screen.height() - barHeight - kStatusBarHeight));
  auto self = sharedAs<ListSelectorController>();
  tableView_->setDataSource(self);
  tableView_->setDelegate(self);
  tableView_->setTableFooterView(std::make_shared<platform::UIView>());
  tableView_->setSeparatorColor(themeColor(ThemeColor::Line));
  view()->addSubview(tableView_);
  // Each cell class dequeued in tableViewCellForRowAtIndexPath is registered here; a new row style
  // with its own cell needs both places.
  registerCell<CommonEmptyCell>(*tableView_);
  registerCell<CommonTextCell>(*tableView_);
  registerCell<ListSelectorCommonCell>(*tableView_);
  if (presentingMode_ == 1) {
    setModalPresentationStyle(platform::UIModalPresentationStyle::Custom);
    setTransitioningDelegate(self);
  }
  registerView(tableView_, ThemeColor::Page);
  registerView(view(), ThemeColor::Page);
}

void ListSelectorController::viewWillAppear(bool animated) {
  BaseThemableController::viewWillAppear(animated);
  // Appearing can happen more than once, so the flag keeps the spacers to one pair. Choices A and
  // B become spacer, A, B, spacer, which moves A from row 0 to row 1.
  if (presentingMode_ != 0 || spacersAdded_) return;
  spacersAdded_ = true;
  datas_.insert(datas_.begin(), json{{"style", kSpacerStyle}});
  datas_.push_back(json{{"style", kSpacerStyle}});
  if (tableView_) tableView_->reloadData();
}

std::int64_t ListSelectorController::styleOf(std::int64_t row) const {
  // -1 stands for a row outside the list, so callers can test the style before they index datas_.
  if (row < 0 || row >= static_cast<std::int64_t>(datas_.size())) return -1;
  return platform::integerValue(platform::fieldOf(datas_[static_cast<std::size_t>(row)], "style"));
}

std::int64_t ListSelectorController::tableViewNumberOfRowsInSection(UITableView&, std::int64_t) {
  return static_cast<std::int64_t>(datas_.size());
}

std::shared_ptr<UITableViewCell> ListSelectorController::tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                                      const NSIndexPath& indexPath) {
  const std::int64_t style = styleOf(indexPath.row);
  if (style < 0) return nullptr;
  const json& row = datas_[static_cast<std::size_t>(indexPath.row)];
  std::shared_ptr<UITableViewCell> cell;
  if (style == kSpacerStyle) {
    cell = dequeueCell<CommonEmptyCell>(tableView);
    cell->setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
    cell->setBackgroundColor(themeColor(ThemeColor::Page));
  } else if (style == kTextStyle) {
    auto text = dequeueCell<CommonTextCell>(tableView);
    text->setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
    text->label()->setText(platform::stringValue(platform::fieldOf(row, "subtitle")));
    text->label()->setTextColor(themeColor(ThemeColor::Text));
    text->setBackgroundColor(themeColor(ThemeColor::Page));
    cell = text;
  } else {
    // Any style other than 0 and 1 is drawn as a choice, though only style 2 answers a tap.
    auto choice = dequeueCell<ListSelectorCommonCell>(tableView);
    auto title = platform::stringValue(platform::fieldOf(row, "title"));
    choice->contentLabel()->setText(title);
    choice->contentLabel()->setTextColor(themeColor(ThemeColor::Text));
    // The mark goes by title, so rows with equal titles are all marked. It is set on each pass,
    // false included, because a reused cell may still carry the mark of another row.
    choice->check()->setHighlighted(previousSelected_ && title == previousSelected_);
    choice->setBackgroundColor(themeColor(ThemeColor::Panel));
    cell = choice;
  }
  setSeparator(*cell, indexPath.row, tableView);
  return cell;
}

// A choice followed by a choice shows an inset line; spacers, texts and the rows above them a
// full one; the last row none.
void ListSelectorController::setSeparator(UITableViewCell& cell, std::int64_t row, UITableView& tableView) const {
  cell.setLayoutMargins({});
  if (row == static_cast<std::int64_t>(datas_.size()) - 1) {
    // An inset as wide as the table leaves no room for the line, which hides it.
    cell.setSeparatorInset({0, tableView.bounds().width(), 0, 0});
    return;
  }
  const std::int64_t next = styleOf(row + 1);
  // For spacer, A, B, spacer: the first spacer gets a full line, A an inset one because B follows,
  // B a full one because a spacer follows, and the last row has already returned above.
  const bool fullWidth = styleOf(row) != kChoiceStyle || next == kSpacerStyle || next == kTextStyle;
  cell.setSeparatorInset(fullWidth ? platform::UIEdgeInsets{} : platform::UIEdgeInsets{0, kChoiceSeparatorInset, 0, 0});
}

double ListSelectorController::tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  // The height is measured on a fully built cell, so whatever changes a cell's content above also
  // changes its row height, and each height query costs a dequeue. A row outside the list gets 0.
  auto cell = tableViewCellForRowAtIndexPath(tableView, indexPath);
  return cell ? rowHeightOf(*cell) : 0;
}

void ListSelectorController::tableViewDidSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  auto opener = CCTPDelegate();
  // Without an opener a tap does nothing, not even dismiss. The style test also guarantees that
  // the row exists before it is read below.
  if (!opener || styleOf(indexPath.row) != kChoiceStyle) return;
  // Popping may drop the last hold on the picker.
  auto keep = sharedAs<ListSelectorController>();
  const json& row = datas_[static_cast<std::size_t>(indexPath.row)];
  // An unset tag is sent as JSON null. The position is the stored position_, not the index of the
  // tapped row.
  json reply = {{"tag", tag_ ? json(*tag_) : json()},
                {"position", position_},
                {"selected", platform::fieldOf(row, "title")}};
  // The older family takes results in receiveData, the newer one through sendData.
  if (auto* older = CrossControllerProtocol::implementedBy(opener.get())) {
    older->receiveData(reply, classNameOf(*this));
  } else {
    sendData(reply);
  }
  // Comes after delivery, so the opener has the result before the picker starts to leave.
  dismiss(true);
}

// This and the dismissal method below serve mode 1, where viewDidLoad makes the picker its own
// transitioning delegate. The animator gets true for presenting and false for dismissing.
std::shared_ptr<platform::UIViewControllerAnimatedTransitioning>
ListSelectorController::animationControllerForPresentedController(platform::UIViewController&,
                                                                   platform::UIViewController&,
                                                                   platform::UIViewController&) {
  return std::make_shared<ZVTransitionAnimator>(true);
}

std::shared_ptr<platform::UIViewControllerAnimatedTransitioning>
ListSelectorController::animationControllerForDismissedController(platform::UIViewController&) {
  return std::make_shared<ZVTransitionAnimator>(false);
}

}  // namespace zelvo
