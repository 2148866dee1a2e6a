/*
 * Shows today's plan from the counts in ZelvoUserDefaults, which are read again whenever a cell is
 * built, so storing a count and reloading the table is enough to refresh the page. The table is
 * clear and lies over a coloured backdrop and a pulsing ripple. Scrolling reports a new content
 * offset, which asks for a layout pass, and that pass moves both behind the ring. Sharing takes a
 * snapshot first and sends it once a target is picked in the grid. In exercise mode a bar at the
 * bottom slides the page away.
 */
#include "src/practice/screens/plan_controller.h"

#include <algorithm>
#include <numbers>
#include <string>

#include "platform/graphics/attributed_string.h"
#include "platform/graphics/font.h"
#include "platform/ui/application.h"
#include "platform/ui/bar_items.h"
#include "src/controls/common_cells.h"
#include "src/controls/overlay_support.h"
#include "src/controls/ui_data_gesture_recognizer.h"
#include "src/core/model/color_tool.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/core/ui/screen_tool.h"
#include "src/frame/theme/theme.h"
#include "src/frame/zelvo_app_delegate.h"
#include "src/outside/sns_share_grid.h"
#include "src/practice/item_proxy.h"
#include "src/practice/screens/making_plan_controller.h"
#include "src/controls/personal_center_common_cell.h"
#include "src/practice/screens/plan_controller_cells.h"

namespace zelvo {

using platform::CGRect;
using platform::NSIndexPath;

namespace {
// Used both to shorten the list and to place the bar, so the two always meet.
constexpr double kBarHeight = 68;
// The ripple's half side, less half a point so it sits on the ring's centre.
constexpr double kRippleOffset = 87;
constexpr std::uint32_t kDayBackdrop = 0xFF0099FE;
constexpr std::uint32_t kNightBackdrop = 0xFF343434;
constexpr std::int32_t kNightMode = 1;
// Shown as "∞" from these on.
constexpr std::int64_t kUnlimitedMissing = 100000;
// The first target shown as "∞": 50 still appears as "50", 51 does not.
constexpr std::int64_t kLargestTarget = 51;
constexpr std::int32_t kShareGridStyle = 3;
constexpr std::int64_t kFurtherAnswers = 5;

// The limit itself already counts as unlimited, since the comparison is strict.
std::string countText(std::int64_t count, std::int64_t unlimitedFrom) {
  return count < unlimitedFrom ? std::to_string(count) : "∞";
}

// The target check keeps a missing plan from counting as finished, because its unanswered count
// may be zero as well.
bool planDone() {
  return ZelvoUserDefaults::getPlanUnanswerCount() <= 0 && ZelvoUserDefaults::getPlanTargetAnswerCount() > 0;
}

// Falls back to the day colour when there is no current theme resource.
std::uint32_t backdropColor() {
  auto res = Theme::defaultThemeManager().currentThemeRes();
  return res && res->resMode() == kNightMode ? kNightBackdrop : kDayBackdrop;
}

// Does nothing when the application's delegate is of another type.
void askForBarShadow(bool show) {
  auto delegate = std::dynamic_pointer_cast<ZelvoAppDelegate>(platform::UIApplication::sharedApplication().delegate());
  if (delegate) delegate->showNavigationBarShadow(show);
}

// "你已经100%完成今日学习计划" with "100%" and the bold "完成" larger.
platform::NSAttributedString doneQuote() {
  platform::NSAttributedString quote("你已经100%完成今日学习计划");
  // Ranges are a start and a length counted in characters: "你已经" takes 0 to 2, "100%" starts at 3
  // with 4 characters, and "完成" follows at 7 with 2. Changing the text means moving them.
  quote.addAttributes(platform::TextAttributes{}.withFont(platform::UIFont::systemFontOfSize(18)), {3, 4});
  quote.addAttributes(platform::TextAttributes{}.withFont(platform::UIFont::boldSystemFontOfSize(18)), {7, 2});
  return quote;
}

// One run takes 0.6 seconds out and, because it reverses, 0.6 back.
std::shared_ptr<platform::CABasicAnimation> pulse(const std::string& keyPath, double from, double to) {
  auto animation = platform::CABasicAnimation::animationWithKeyPath(keyPath);
  animation->fromValue = from;
  animation->toValue = to;
  animation->duration = 0.6;
  animation->autoreverses = true;
  animation->repeatCount = platform::HUGE_VALF_REPEAT;
  animation->timingFunction =
      platform::CAMediaTimingFunction::functionWithName(platform::CAMediaTimingFunction::Name::EaseInEaseOut);
  return animation;
}
}  // namespace

void PlanController::viewDidLoad() {
  BaseThemableController::viewDidLoad();
  auto page = sharedAs<PlanController>();
  auto root = view();

  tableView_ = std::make_shared<platform::UITableView>(root->bounds(), platform::UITableViewStyle::Plain);
  // An empty footer keeps the table from drawing separators for blank rows below the last one.
  tableView_->setTableFooterView(std::make_shared<platform::UIView>());
  tableView_->setBackgroundColor(platform::UIColor::clearColor());
  tableView_->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth | platform::UIViewAutoresizingFlexibleHeight);
  tableView_->setDataSource(page);
  tableView_->setDelegate(page);
  registerCell<PlanControllerHeaderCell>(*tableView_);
  registerCell<CommonEmptyCell>(*tableView_);
  registerCell<PersonalCenterCommonCell>(*tableView_);
  registerCell<PlanControllerStateCell>(*tableView_);
  registerCell<PlanControllerTipsCell>(*tableView_);
  root->addSubview(tableView_);

  // The backdrop, the ripple and the continue bar are placed at each layout pass.
  circularBackground_ = std::make_shared<platform::UIView>();
  circularBackground_->setBackgroundColor(ColorTool::colorFromHex(backdropColor()));
  // Both this view and the ripple are inserted directly below the table. The later one ends up on
  // top, so the order from the back is backdrop, ripple, table.
  root->insertSubviewBelow(circularBackground_, tableView_.get());

  rippleLayer_ = ArcLayer::layer();
  rippleLayer_->setFillStyle(1);
  rippleLayer_->setShouldDrawSeeker(false);
  rippleLayer_->setShouldDrawShadow(false);
  rippleLayer_->setStrokeWidth(1);
  rippleLayer_->setStrokeColor(platform::UIColor::whiteColor());
  rippleLayer_->setFillColor(platform::UIColor::clearColor());
  rippleLayer_->setStartAngle(0);
  rippleLayer_->setEndAngle(2 * std::numbers::pi);
  // The centred anchor makes the scale animation grow the circle evenly around its middle.
  rippleLayer_->setAnchorPoint({0.5, 0.5});
  rippleLayer_->setFrame(CGRect::make(0, 0, kRippleSide, kRippleSide));
  rippleView_ = std::make_shared<platform::UIView>(CGRect::make(0, 0, kRippleSide, kRippleSide));
  rippleView_->setBackgroundColor(platform::UIColor::clearColor());
  rippleView_->layer().addSublayer(rippleLayer_);
  root->insertSubviewBelow(rippleView_, tableView_.get());

  // Read only here, so the mode has to be set before the view loads. The list gives up the bar's
  // height so that its last row is not covered.
  if (inExerciseMode_) {
    continueBar_ = std::make_shared<RoundButtonBar>(std::vector<std::string>{"继续刷题"},
                                                    CGRect::make(0, 0, root->bounds().width(), kBarHeight));
    continueBar_->setDelegate(page);
    root->addSubview(continueBar_);
    CGRect shortened = tableView_->frame();
    shortened.size.height -= kBarHeight;
    tableView_->setFrame(shortened);
  }
  // The list stays clear over the backdrop; painting it the page colour would hide the ring's ground.
  registerView(root, ThemeColor::Page);
}

// Needs the backdrop from viewDidLoad to exist already. The colour comes from the resource passed
// in, not from the theme manager as in backdropColor.
void PlanController::reloadThemableResource(ThemeRes& res) {
  navigationItem().setRightBarButtonItem(platform::UIBarButtonItem::itemWithImage(
      platform::UIImage::imageNamed("navigation_share_button"), platform::UIBarButtonItemStyle::Bordered, lifeToken(),
      [this](platform::UIBarButtonItem&) { shareButtonClick(); }));
  circularBackground_->setBackgroundColor(ColorTool::colorFromHex(res.resMode() == kNightMode ? kNightBackdrop : kDayBackdrop));
}

void PlanController::viewWillAppear(bool animated) {
  BaseThemableController::viewWillAppear(animated);
  // Observed only while the page is showing; viewWillDisappear ends it. The handler refers to this
  // page directly, so the subscription must not outlive it.
  offsetObservation_ = platform::observeKey(tableView_, "contentOffset", [this] { contentOffsetChanged(); });
  askForBarShadow(false);
  // Started at every appearance, because layer animations are removed when their view leaves the
  // window.
  startRipple();
}

void PlanController::startRipple() {
  auto group = platform::CAAnimationGroup::animation();
  // Matches one full pulse, 0.6 seconds each way. A shorter group would cut off the way back and
  // make the ripple jump.
  group->duration = 1.2;
  group->repeatCount = platform::HUGE_VALF_REPEAT;
  // At its peak the ring is 1.1 times its size, 192.5 points instead of 175, and 0.8 opaque; at
  // the start of each cycle it is invisible.
  group->animations = {pulse("opacity", 0, 0.8), pulse("transform.scale", 1.0, 1.1)};
  // The fixed key makes a repeated start replace the running animation instead of adding a second
  // one.
  rippleLayer_->addAnimation(group, "transform");
}

void PlanController::viewWillDisappear(bool animated) {
  BaseThemableController::viewWillDisappear(animated);
  offsetObservation_.end();
}

void PlanController::viewDidDisappear(bool animated) {
  BaseThemableController::viewDidDisappear(animated);
  // Undoes the request made in viewWillAppear, but only once the page has gone from view.
  askForBarShadow(true);
}

// Also called to measure rows, so it may run several times for one row, and whatever it does to a
// cell must bear repeating. Cells are reused, which is why each case sets both states of whatever
// it switches.
std::shared_ptr<platform::UITableViewCell> PlanController::tableViewCellForRowAtIndexPath(
    platform::UITableView& tableView, const NSIndexPath& indexPath) {
  const std::int64_t answered = ZelvoUserDefaults::getPlanAnswerCount();
  const std::int64_t target = ZelvoUserDefaults::getPlanTargetAnswerCount();
  std::shared_ptr<platform::UITableViewCell> made;
  switch (indexPath.row) {
    case kHeaderRow: {
      auto cell = dequeueCell<PlanControllerHeaderCell>(tableView);
      auto ring = cell->circularProgressBar();
      // Set before the progress, so that a report made while the progress is being set can reach
      // the cell's onProgress, which writes the percentage.
      ring->setDelegate(cell);
      totalPercentageLabel_ = cell->percentageLabel();
      ring->setProgressBarStyle(CircularProgressBarStyleDisc);
      ring->setProgress(ItemProxy::calculatePercentageOfExceedByAnswerCount(answered));
      if (planDone()) {
        cell->bottomQuoteLabel()->setAttributedText(doneQuote());
      } else {
        cell->bottomQuoteLabel()->setText(
            "继续刷题将超过" + std::to_string(ItemProxy::calculateExceedCountByFurtherAnswer(answered)) + "人");
      }
      cell->beatenLabel()->setText("本次超过同考区\n竞争对手");
      cell->setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
      // Clear, so the backdrop and the ripple show behind the ring.
      cell->setBackgroundColor(platform::UIColor::clearColor());
      made = cell;
      break;
    }
    case kPlanLinkRow: {
      auto cell = dequeueCell<PersonalCenterCommonCell>(tableView);
      cell->icon()->setImage(platform::UIImage::imageNamed("icon_personal_plan"));
      // Only the title depends on the plan being done; the row opens the plan setting in either
      // case.
      cell->label()->setText(planDone() ? "今日计划已完成" : "今日学习计划");
      cell->label()->setTextColor(themeColor(ThemeColor::Text));
      cell->badgeCount()->setHidden(true);
      cell->setSelectionStyle(platform::UITableViewCellSelectionStyle::Default);
      cell->setBackgroundColor(themeColor(ThemeColor::Panel));
      made = cell;
      break;
    }
    case kStateRow: {
      auto cell = dequeueCell<PlanControllerStateCell>(tableView);
      const bool hasPlan = target != 0;
      // Exactly one of the two layouts is visible. Both flags are written each time because a
      // reused cell may come from the other state.
      cell->tipsLayout()->setHidden(hasPlan);
      cell->stateLayout()->setHidden(!hasPlan);
      if (hasPlan) {
        cell->answerCount()->setText(std::to_string(answered));
        // The two figures have different limits: an unanswered count turns to "∞" from 100000, the
        // target from 51.
        cell->unanswerCount()->setText(countText(ZelvoUserDefaults::getPlanUnanswerCount(), kUnlimitedMissing));
        cell->totalCount()->setText(countText(target, kLargestTarget));
      } else if (auto link = cell->settingButton(); link->gestureRecognizers().empty()) {
        // Added only while the link has no recogniser. Otherwise every rebuild of a reused cell
        // would add another, and one tap would open the setting screen several times.
        UIDataGestureRecognizer::addGestureForView(*link, lifeToken(),
                                                   [this](UIDataGestureRecognizer&) { settingPlanButtonClick(); });
      }
      cell->setNight(Theme::defaultThemeManager().currentMode() == ThemeModeNight);
      cell->setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
      cell->setBackgroundColor(themeColor(ThemeColor::Panel));
      made = cell;
      break;
    }
    default: {
      made = dequeueCell<CommonEmptyCell>(tableView);
      // Painted in the page colour, these rows look like gaps between the panels.
      made->setBackgroundColor(themeColor(ThemeColor::Page));
      break;
    }
  }
  made->setLayoutMargins({});
  // With margins and inset at zero, separators run the full width of the table.
  made->setSeparatorInset({});
  return made;
}

double PlanController::tableViewHeightForRowAtIndexPath(platform::UITableView& tableView,
                                                        const NSIndexPath& indexPath) {
  // Builds the complete cell just to measure it, so costly work in the cell method is paid for
  // here as well.
  auto cell = tableViewCellForRowAtIndexPath(tableView, indexPath);
  return cell ? rowHeightOf(*cell) : 0;
}

void PlanController::tableViewDidSelectRowAtIndexPath(platform::UITableView& tableView, const NSIndexPath& indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, true);
  // Taps on the other rows are only deselected; the link in the state row has its own recogniser.
  if (indexPath.row == kPlanLinkRow) settingPlanButtonClick();
}

void PlanController::settingPlanButtonClick() { startViewController(MakingPlanController::newInstance(), true); }

// Only the presence of "planTargetCount" matters. The target itself is read from the defaults, so
// it must have been stored there before this call. Other data goes to the base class.
bool PlanController::handleData(const nlohmann::json& data, const std::string& fromController) {
  if (!data.is_object() || !data.contains("planTargetCount")) {
    return BaseThemableController::handleData(data, fromController);
  }
  const std::int64_t missing =
      ZelvoUserDefaults::getPlanTargetAnswerCount() - ZelvoUserDefaults::getPlanAnswerCount();
  // Never negative: a target of 30 with 12 answered leaves 18, a target of 10 with 12 answered
  // leaves 0, which planDone then takes as finished. It has to be stored before the reload, since
  // the cells read it.
  ZelvoUserDefaults::setPlanUnanswerCount(std::max<std::int64_t>(0, missing));
  tableView_->reloadData();
  return true;
}

void PlanController::viewDidLayoutSubviews() {
  BaseThemableController::viewDidLayoutSubviews();
  // The backdrop stretches and the ripple moves with the list, so both stay on the ring's row.
  const double width = view()->bounds().width();
  const double y = tableView_->contentOffset().y;
  // At rest the backdrop is 240 high. Pulled down by 40, the offset is -40 and it grows to 280;
  // scrolled up by 100, it shrinks to 140.
  circularBackground_->setFrame(CGRect::make(0, 0, width, kHeaderHeight - y));
  const double ringMiddle = PlanControllerHeaderCell::kRingTop + PlanControllerHeaderCell::kRingSide * 0.5;
  rippleView_->setFrame(
      CGRect::make((width - kRippleSide) * 0.5, ringMiddle - y - kRippleOffset, kRippleSide, kRippleSide));
  // Placed from the view's height alone, so the bar stays put while the list scrolls.
  if (continueBar_) continueBar_->setFrame(CGRect::make(0, view()->bounds().height() - kBarHeight, width, kBarHeight));
}

// Only marks the layout as stale, so several offset changes before the next pass cost a single
// layout.
void PlanController::contentOffsetChanged() { view()->setNeedsLayout(); }

void PlanController::shareButtonClick() {
  // Taken before the panel appears, or the panel would be in the shared picture.
  shareImageCache_ = ScreenTool::snapshotAndReturn();
  sharePanel_ = std::make_shared<GridLayoutView>(SnsShareGrid::items(), kShareGridStyle);
  sharePanel_->setDelegate(sharedAs<PlanController>());
  sharePanel_->show();
}

void PlanController::gridLayoutViewDidClickItemAtPosition(GridLayoutView& grid, std::int64_t position) {
  auto entity = std::make_shared<SnsShareEntity>();
  entity->setCategory(SnsShareEntity::kImage);
  entity->setImageContent(shareImageCache_);
  entity->setTitle(std::string("学习计划"));
  entity->setDesc(std::string("我的学习计划"));
  // The position goes on unchanged, because the grid's entries came from SnsShareGrid::items in
  // the same order.
  SnsShareGrid::shareAtPosition(position, entity);
  grid.dismiss();
}

// The position is ignored, as the bar has a single button. A page 320 wide slides to x = -320.
void PlanController::roundButtonBar(RoundButtonBar&, std::int64_t) {
  auto root = view();
  platform::UIView::animateWithDuration(
      0.3,
      [root] {
        CGRect away = root->frame();
        away.origin.x = -away.width();
        root->setFrame(away);
      },
      [token = lifeToken(), this](bool) {
        // The page may be gone by the time the animation ends, so the token is checked before this
        // object is touched.
        if (token.expired()) return;
        // Without animation, since the view has already slid out.
        dismiss(false);
      });
}

}  // namespace zelvo
