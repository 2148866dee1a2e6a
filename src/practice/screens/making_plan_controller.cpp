/*
 * Lets the user pick a daily target and a reminder, with the stored defaults as the source of what
 * is shown. The slider, table and button bar are created once in viewDidLoad; the cell callback
 * then places the slider inside the row and fills the row from the defaults. Moving the slider
 * changes only the figure on the screen, and the target is stored when the button is pressed. The
 * reminder switch, by contrast, takes effect at once.
 */
#include "src/practice/screens/making_plan_controller.h"

#include <array>
#include <string>

#include "platform/foundation/json_values.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_bar.h"
#include "platform/ui/navigation_controller.h"
#include "src/controls/overlay_support.h"
#include "src/core/model/color_tool.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/frame/plan_reminder_notification.h"
#include "src/frame/screen_classes.h"
#include "src/practice/item_history.h"

namespace zelvo {

ZELVO_SCREEN(MakingPlanController)

using platform::CGRect;

namespace {
constexpr const char* kEnablePlanNotification = "enable_plan_notification";
constexpr double kMakingPlanBarHeight = 68;
constexpr double kBarGap = 20;
constexpr std::uint32_t kSliderBlue = 0xFF0099FE;
constexpr std::uint32_t kPageGrey = 0xFFEEEEEE;

// Parallel to kTargetTitles: the slider's index selects from both, so index 3 means the number 50
// and the text "50". A stop added to one must be added to the other at the same place.
const std::array<std::int64_t, 5> kTargets = {10, 20, 30, 50, MakingPlanController::kUnlimitedTarget};
const std::array<const char*, 5> kTargetTitles = {"10", "20", "30", "50", "∞"};

std::string targetText(std::int64_t target) {
  return target == MakingPlanController::kUnlimitedTarget ? "∞" : std::to_string(target);
}

// Outside a navigation controller the standard bar height stands in, so the button bar's position
// can still be computed.
double shownBarHeight(const platform::UIViewController& screen) {
  auto* navigation = screen.navigationController();
  return navigation ? navigation->navigationBar()->frame().height() : platform::kNavigationBarHeight;
}
}  // namespace

void MakingPlanController::viewDidLoad() {
  BaseThemableController::viewDidLoad();
  auto page = sharedAs<MakingPlanController>();
  auto root = view();
  const CGRect bounds = root->bounds();

  tableView_ = std::make_shared<platform::UITableView>(
      CGRect::make(0, 0, bounds.width(), bounds.height() - kMakingPlanBarHeight - kBarGap), platform::UITableViewStyle::Plain);
  tableView_->setTableFooterView(std::make_shared<platform::UIView>());
  tableView_->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth | platform::UIViewAutoresizingFlexibleHeight);
  tableView_->setDataSource(page);
  tableView_->setDelegate(page);
  registerCell<MakePlanCell>(*tableView_);
  root->addSubview(tableView_);

  const double windowHeight = keyWindowBounds().height();
  // The bar is placed from the window's height, not the view's: a 667-point window with a 44-point
  // navigation bar gives 667 - 20 - 44 - 68 = 535.
  buttonBar_ = std::make_shared<RoundButtonBar>(
      std::vector<std::string>{"确定计划"},
      CGRect::make(0, windowHeight - kBarGap - shownBarHeight(*this) - kMakingPlanBarHeight, bounds.width(), kMakingPlanBarHeight));
  buttonBar_->setDelegate(page);
  buttonBar_->setTitleTextColor(themeColor(ThemeColor::Panel));
  root->addSubview(buttonBar_);

  // Not added to the root: its frame is in the coordinates of the cell's layout view. The
  // controller holds it, so the selection outlives the cell, and it must exist before the table
  // asks for its row.
  filterControl_ = std::make_shared<SEFilterControl>(
      CGRect::make(0, 71, bounds.width(), 80), std::vector<std::string>(kTargetTitles.begin(), kTargetTitles.end()));
  filterControl_->setTitlesColor(ColorTool::colorFromHex(kSliderBlue));
  filterControl_->setHandlerColor(ColorTool::colorFromHex(kSliderBlue));
  filterControl_->setProgressColor(themeColor(ThemeColor::Page));
  filterControl_->setDelegate(page);

  root->setBackgroundColor(ColorTool::colorFromHex(kPageGrey));
  registerMultipleViews({root, tableView_}, ThemeColor::Page);
  registerView(buttonBar_, ThemeColor::Panel);
}

void MakingPlanController::viewWillAppear(bool animated) {
  BaseThemableController::viewWillAppear(animated);
  const std::int64_t target = ZelvoUserDefaults::getPlanTargetAnswerCount();
  // With no positive target stored, the slider keeps its own position.
  if (target <= 0) return;
  // There may be no cell yet on the first appearance; the cell callback writes the same text when
  // it makes one.
  if (auto cell = currentCell()) cell->answerCountLabel()->setText(targetText(target));
  for (std::size_t index = 0; index < kTargets.size(); ++index) {
    // A stored 30 selects index 2. A value that is not among the stops leaves the slider where it
    // is, though the label still shows it.
    if (kTargets[index] == target) filterControl_->setSelectedIndex(static_cast<std::int32_t>(index));
  }
}

std::shared_ptr<platform::UITableViewCell> MakingPlanController::tableViewCellForRowAtIndexPath(
    platform::UITableView& tableView, const platform::NSIndexPath& indexPath) {
  auto cell = dequeueCell<MakePlanCell>(tableView);
  cell->answerCountLabel()->setText(targetText(ZelvoUserDefaults::getPlanTargetAnswerCount()));
  cell->setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
  // Runs for each cell the table asks for; the one slider moves to the newest cell's layout view.
  cell->makeLayout()->addSubview(filterControl_);

  auto alarm = cell->alarmSwitch();
  alarm->setOn(ZelvoUserDefaults::getBool(kEnablePlanNotification, false));
  // A reused cell may still carry the handler from an earlier pass; without the removal one flip
  // of the switch would run it twice and schedule two reminders.
  alarm->removeTarget(nullptr, platform::UIControlEventValueChanged);
  alarm->addTarget(
      sharedAs<MakingPlanController>(),
      [this](platform::UIControl& sender, platform::UIEvent*) {
        planNotificationSwitch(static_cast<platform::UISwitch&>(sender));
      },
      platform::UIControlEventValueChanged);

  cell->upperBackgroundView()->setBackgroundColor(themeColor(ThemeColor::Panel));
  cell->lowerBackgroundView()->setBackgroundColor(themeColor(ThemeColor::Panel));
  cell->setBackgroundColor(themeColor(ThemeColor::Page));
  cell->setLayoutMargins({});
  // A separator inset as wide as the list hides the line.
  cell->setSeparatorInset({0, tableView.bounds().width(), 0, 0});
  currentCell_ = cell;
  return cell;
}

void MakingPlanController::filterControlDidSelectIndexAt(std::int64_t index) {
  auto cell = currentCell();
  // The index is checked before the cast, so a negative one cannot turn into a huge unsigned
  // value. Index 4 shows "∞".
  if (!cell || index < 0 || index >= static_cast<std::int64_t>(kTargetTitles.size())) return;
  cell->answerCountLabel()->setText(kTargetTitles[static_cast<std::size_t>(index)]);
}

void MakingPlanController::roundButtonBar(RoundButtonBar&, std::int64_t) {
  const auto index = static_cast<std::size_t>(filterControl_->SelectedIndex());
  // A negative selection becomes a huge unsigned number, fails the comparison and falls back to
  // the first stop, 10.
  const std::int64_t target = kTargets[index < kTargets.size() ? index : 0];
  ZelvoUserDefaults::setPlanTargetAnswerCount(target);
  // A zero count is seeded with today's total, so questions answered before the plan was confirmed
  // are included. A count already above zero is kept when the target changes.
  if (ZelvoUserDefaults::getPlanAnswerCount() == 0) {
    const auto today = ItemHistory::defaultHistory().getTodayData();
    // A missing "total" reads as 0.
    ZelvoUserDefaults::setPlanAnswerCount(platform::intValue(platform::fieldOf(today, "total")));
  }
  // The result goes out before the screen is dismissed; the unlimited stop is sent as the number
  // 1000000, not as "∞".
  sendData({{"planTargetCount", target}});
  dismiss(true);
}

void MakingPlanController::planNotificationSwitch(platform::UISwitch& sender) {
  // Saved for both positions, since the cell callback restores the switch from this key. Switching
  // off then cancels whatever local notifications the application has scheduled, without picking
  // out the reminder.
  ZelvoUserDefaults::insertBool(sender.isOn(), kEnablePlanNotification);
  auto& application = platform::UIApplication::sharedApplication();
  if (sender.isOn()) {
    application.scheduleLocalNotification(makePlanReminderNotification());
    return;
  }
  for (auto& scheduled : application.scheduledLocalNotifications()) application.cancelLocalNotification(scheduled);
}

}  // namespace zelvo
