// The exercise screen's controls round the page: painting, the icon row, favourites, the
// day/night menu, the theme re-check and the swipes between items.
#include "platform/foundation/clock.h"
#include "platform/foundation/json_values.h"
#include "platform/ui/navigation_bar.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "src/core/model/color_tool.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/core/net/host_provider.h"
#include "src/curriculum/stage.h"
#include "src/frame/screen_classes.h"
#include "src/frame/theme/theme.h"
#include "src/outside/sns_share_grid.h"
#include "src/practice/favorite_proxy.h"
#include "src/practice/screens/base_exercise_controller.h"
#include "src/practice/screens/plan_controller.h"

namespace zelvo {
namespace {

using nlohmann::json;

constexpr std::int64_t kPlanEvery = 5;
constexpr const char* kLastThemeChangeTime = "last_theme_change_time";

// Empty: the plan page, in exercise mode.
BaseExerciseController::ScreenMaker& planScreenMaker() {
  // Built on first use and shared by all exercise screens; setPlanScreenMaker overwrites it
  // through the returned reference.
  static BaseExerciseController::ScreenMaker maker;
  return maker;
}

// A maker that has been set replaces the default page entirely: its result is returned as it is,
// without setInExerciseMode, and may be null, which pushPlanPageIfDue checks.
std::shared_ptr<platform::UIViewController> makePlanScreen() {
  if (auto& maker = planScreenMaker()) return maker();
  auto plan = PlanController::newInstance();
  plan->setInExerciseMode(true);
  return plan;
}

// What the shared item promises a student of the stage.
std::string sharePhrase(std::int32_t stage) {
  // Other stages add nothing, so the shared text is then just its fixed opening.
  switch (stage) {
    case 0: return "，征服它中考多10分啊，么么哒";
    case 1: return "，征服它高考多10分啊，么么哒";
    case 2: return "，我要让它唱征服";
    default: return "";
  }
}

// A template image is drawn as a shape in the view's tint colour, so the icon follows the tint of
// its row. Null when no image has that name.
std::shared_ptr<const platform::UIImage> templateImage(const std::string& name) {
  auto image = platform::UIImage::imageNamed(name);
  return image ? image->imageWithRenderingMode(platform::UIImageRenderingMode::AlwaysTemplate) : nullptr;
}

bool isNight() { return Theme::defaultThemeManager().currentMode() == ThemeModeNight; }

}  // namespace

void BaseExerciseController::setPlanScreenMaker(ScreenMaker maker) { planScreenMaker() = std::move(maker); }

// Repaints the pages, the view and the navigation bar for the current mode. It does nothing before
// the web view exists, and from then on it uses cachedWebView_ without a check, so the two pages
// must be created together.
void BaseExerciseController::reloadThemeableResources() {
  if (!webView_) return;
  const bool night = isNight();
  auto background = ColorTool::colorFromHex(night ? 0xFF202020 : 0xFFEEEEEE);
  // The hidden page is painted too; otherwise the next swipe would bring in a page with the old
  // background.
  for (const auto& page : {webView_, cachedWebView_}) {
    page->setBackgroundColor(background);
    page->pageHost().setBackgroundColor(background);
  }
  view()->setBackgroundColor(background);

  auto res = Theme::defaultThemeManager().currentThemeRes();
  // The resource mode is switched for the lookups below and put back on the last line. A return
  // added in between would skip that and leave the resources in the injected mode.
  const auto savedMode = res->resMode();
  res->injectResMode(Theme::defaultThemeManager().currentThemeMode() == ThemeModeNight ? ThemeResModeNight
                                                                                       : ThemeResModeDay);
  auto tint = res->getGlobalColor(ThemeColor::BarText);
  if (!isListMode()) {
    // The navigation item belongs to the screen and keeps this handler, so a strong capture would
    // form a cycle and the screen would not be freed.
    auto weak = weakAs<BaseExerciseController>();
    navigationItem().setRightBarButtonItem(platform::UIBarButtonItem::itemWithImage(
        platform::UIImage::imageNamed("navigation_overflow_button_day"), platform::UIBarButtonItemStyle::Plain,
        lifeToken(), [weak](platform::UIBarButtonItem&) {
          if (auto screen = weak.lock()) screen->rightMenuButtonClick();
        }));
    // A new row is built on each reload because its icon names depend on the mode; the tint
    // therefore has to be set again after it.
    makeIconRow();
    titleIconView_->setTintColor(tint);
    navigationItem().setTitleView(titleIconView_);
  }
  if (auto* navigation = navigationController()) {
    auto& bar = *navigation->navigationBar();
    bar.setTintColor(tint);
    // The attributes are read, changed and written back so that the title keeps its other
    // settings, such as the font.
    auto attributes = bar.titleTextAttributes();
    attributes.foregroundColor = tint;
    bar.setTitleTextAttributes(attributes);
    auto main = res->resMode() == ThemeResModeNight ? res->colors()->mixedMainColor() : res->colors()->mainColor();
    bar.setBackgroundColor(main);
    bar.setBarTintColor(main);
  }
  // At night the script reads uiCtrl.switchBackgroundColor(true). Both pages get it, for the same
  // reason as the background above.
  const std::string script = std::string("uiCtrl.switchBackgroundColor(") + (night ? "true" : "false") + ")";
  webView_->invokeJSfunction(script);
  cachedWebView_->invokeJSfunction(script);
  res->injectResMode(savedMode);
}

void BaseExerciseController::makeIconRow() {
  const double h = navigationController() ? navigationController()->navigationBar()->frame().height() : 44;
  const double width = platform::UIScreen::mainScreen().bounds().width();
  // The order of the names fixes the positions 0, 1 and 2, which the switch in titleIconView and
  // the index in updateFavoriteIcon rely on. The width leaves one bar height free at each side:
  // 375 wide with a 44 bar gives 375 - 88 = 287.
  titleIconView_ = std::make_shared<TitleIconView>(
      std::vector<std::string>{
          getCurrentModeResourcesByName("navigation_pen_button", "png"),
          getCurrentModeResourcesByName("navigation_ask_button", "png"),
          getCurrentModeResourcesByName(isFavorited_ ? "navigation_fav_button_selected" : "navigation_fav_button_normal",
                                        "png")},
      platform::CGRect{{0, 0}, {width - 2 * h, h}});
  titleIconView_->setItemSize({h, h});
  titleIconView_->setIconOffset(13);
  titleIconView_->setDelegate(sharedAs<BaseExerciseController>());
}

// Swaps only the third icon, in place, according to isFavorited_; set that flag before calling.
void BaseExerciseController::updateFavoriteIcon(TitleIconView& row) {
  auto icon = row.getTitleIconByIndex(2);
  if (!icon) return;
  icon->icon()->setImage(templateImage(getCurrentModeResourcesByName(
      isFavorited_ ? "navigation_fav_button_selected" : "navigation_fav_button_normal", "png")));
}

// An earlier timer is cancelled first, so calling this again does not leave two running. The weak
// capture keeps the timer from holding the screen alive.
void BaseExerciseController::startThemeTimer() {
  if (themeChangeTimer_) themeChangeTimer_->cancel();
  auto weak = weakAs<BaseExerciseController>();
  themeChangeTimer_ = platform::RunLoop::main().scheduleRepeatingTimer(
      platform::Duration::zero(), platform::seconds(kThemeCheckInterval), [weak] {
        if (auto screen = weak.lock()) screen->themeTimerTick();
      });
}

// Compares the mode this screen last recorded with the theme's. The reload is posted to the main
// loop, and the mode is read again there, so the one recorded is the one in force when the reload
// runs.
void BaseExerciseController::themeTimerTick() {
  if (currentThemeMode_ == Theme::defaultThemeManager().currentMode()) return;
  auto weak = weakAs<BaseExerciseController>();
  platform::RunLoop::main().dispatchAsync([weak] {
    auto screen = weak.lock();
    if (!screen) return;
    screen->currentThemeMode_ = Theme::defaultThemeManager().currentMode();
    screen->reloadThemeableResources();
  });
}

// The menu's single entry names the mode to change to, not the present one. The dimming started
// here is removed in popoverViewWillDismiss.
void BaseExerciseController::rightMenuButtonClick() {
  showDimBackgroundAnimated(true, true);
  const bool night = isNight();
  auto popover = PopoverView::showPopoverAtPoint(
      {view()->frame().width(), 0}, *view(), PopoverView::Texts{night ? " 日间模式 " : " 夜间模式 "},
      PopoverView::Texts{getCurrentModeResourcesByName("menu_icon_light", "png")},
      ColorTool::colorFromHex(night ? 0x0099FE : 0xFFFFFFFF), sharedAs<BaseExerciseController>());
  if (popover) popover->setContentBackgroundColor(ColorTool::colorFromHex(night ? 0x343434 : 0x0099FE));
}

void BaseExerciseController::popoverView(PopoverView& popover, std::int64_t index) {
  popover.dismiss();
  if (index != 0) return;
  auto& theme = Theme::defaultThemeManager();
  // Taken from the theme before it changes, then passed to both calls below so that the manager
  // and the screen get the same mode.
  const auto mode = theme.currentMode() == ThemeModeNight ? ThemeModeDay : ThemeModeNight;
  theme.changeThemeWithMode(mode);
  switchThemeByMode(mode);
  ZelvoUserDefaults::insertValue(platform::clock().wallNowSeconds(), kLastThemeChangeTime);
}

void BaseExerciseController::popoverViewWillDismiss(PopoverView&) { dismissDimBackgroundAnimated(true); }

// Serves as delegate for both icon rows and tells them apart by address. While no scratch board is
// open paintingTitleView_ is null, so the title row falls through to the switch.
void BaseExerciseController::titleIconView(TitleIconView& row, std::int64_t position) {
  if (&row == paintingTitleView_.get()) {
    paintingTitleViewClick(position);
    return;
  }
  switch (position) {
    case 0: openPaintingBoards(); break;
    case 1: askAboutItem(); break;
    case 2: toggleFavorite(row); break;
    default: break;
  }
}

void BaseExerciseController::askAboutItem() {
  if (!currentQid_ || currentQid_->empty()) return;
  pushViewController(ScreenClasses::make("AskQuestionController", {{"currentQid", *currentQid_}}));
}

// The flag and the icon change only after the proxy reports success. On failure both stay as they
// were, so another tap tries the same operation again.
void BaseExerciseController::toggleFavorite(TitleIconView& row) {
  if (!currentQid_ || currentQid_->empty()) return;
  const bool was = isFavorited_;
  auto& favorites = FavoriteProxy::defaultProxy();
  const bool done = was ? favorites.deleteFavoriteWithQid(*currentQid_, currentCourse_)
                        : favorites.addFavoriteWithQid(*currentQid_, currentCourse_);
  if (!done) {
    showNegativeToastWithMessage(was ? "删除收藏失败了,亲T_T" : "添加收藏失败了,亲T_T");
    return;
  }
  isFavorited_ = !was;
  showPositiveToastWithMessage(was ? "收藏被你删除了啦" : "亲,你添加了一个收藏");
  updateFavoriteIcon(row);
}

// With 5 answers and the last push at 0 the page opens and 5 is recorded, so a second swipe at 5
// does nothing. If the count reaches 6 before a swipe comes, the next chance is at 10.
void BaseExerciseController::pushPlanPageIfDue() {
  // Each fifth counted answer opens the plan page once, at the next left swipe.
  if (currentAnswerCount_ == 0 || currentAnswerCount_ % kPlanEvery != 0 || currentAnswerCount_ <= planPushedAtCount_) {
    return;
  }
  // Needs a plan target and at least one answer left. Once finishQuestion has brought the
  // remainder to 0, the page no longer opens.
  if (currentType_ != kPractice || ZelvoUserDefaults::getPlanUnanswerCount() < 1 ||
      ZelvoUserDefaults::getPlanTargetAnswerCount() < 1) {
    return;
  }
  auto plan = makePlanScreen();
  if (!plan) return;
  // Recorded only once a screen exists, so a maker that returned null leaves the page due.
  planPushedAtCount_ = currentAnswerCount_;
  plan->setTitle("学习状况");
  pushViewController(plan);
}

// The plan check comes before the guards, so it runs even on the last item or in a one-item list.
// It does not end the swipe: the items can still advance beneath the plan page.
void BaseExerciseController::handleSwipeLeftGestureRecognizer() {
  pushPlanPageIfDue();
  if (questions_ && questions_->size() == 1) return;
  if (isSingleItem()) return;
  const auto& config = configParams();
  if (config.contains("current") && config.contains("total")) {
    // Stops at the end: current 10 of total 10 goes no further, 9 of 10 does.
    if (platform::integerValue(platform::fieldOf(config, "current")) >= platform::integerValue(platform::fieldOf(config, "total"))) return;
    if (isListMode()) return;
  }
  // Drops swipes while a slide is running; otherwise the position would move twice while the pages
  // swap once. The end of slideIn clears the flag.
  if (inSwipeProcess_) return;
  inSwipeProcess_ = true;
  // The position moves before the hidden page loads, so that a page asking for its item id gets
  // the new one.
  fetchNext();
  slideIn(true);
}

// Mirrors the left swipe, but practice has no way back, and the first item of a numbered list
// stops it.
void BaseExerciseController::handleSwipeRightGestureRecognizer() {
  if (currentType_ == kPractice || (questions_ && questions_->size() == 1) || isSingleItem()) return;
  const auto& config = configParams();
  if (config.contains("current") && config.contains("total")) {
    if (platform::integerValue(platform::fieldOf(config, "current")) == 1) return;
    if (isListMode()) return;
  }
  if (inSwipeProcess_) return;
  inSwipeProcess_ = true;
  fetchLast();
  slideIn(false);
}

// The two web views take turns: the hidden one loads the page, is placed off screen and slides in
// as the other leaves. At width 320, forward moves it from 320 to 0 and the old page from 0 to
// -320; backward uses the opposite signs.
void BaseExerciseController::slideIn(bool forward) {
  auto visible = isMainWebViewAsCurrent_ ? webView_ : cachedWebView_;
  auto hidden = isMainWebViewAsCurrent_ ? cachedWebView_ : webView_;
  hidden->loadHtmlFromLocal(pageFileName(), HostProvider::globalHost());
  auto frame = visible->frame();
  const double width = frame.width();
  auto start = frame;
  start.origin.x = forward ? width : -width;
  hidden->setFrame(start);
  auto weak = weakAs<BaseExerciseController>();
  platform::UIView::animateWithDuration(
      kSlideDuration,
      [visible, hidden, forward, width] {
        // The block holds both pages themselves, so they outlive the call, while the completion
        // holds the screen weakly and does nothing if it has gone.
        auto out = visible->frame();
        out.origin.x = forward ? -width : width;
        visible->setFrame(out);
        auto in = hidden->frame();
        in.origin.x = 0;
        hidden->setFrame(in);
      },
      [weak, forward, width](bool) {
        auto screen = weak.lock();
        if (!screen) return;
        // Read before the flip below: it tells whether the main page is the one that has just
        // left.
        const bool mainLeft = screen->isMainWebViewAsCurrent_;
        screen->isMainWebViewAsCurrent_ = !screen->isMainWebViewAsCurrent_;
        screen->inSwipeProcess_ = false;
        if (!forward && mainLeft) {
          auto frame = screen->webView_->frame();
          frame.origin.x = width;
          screen->webView_->setFrame(frame);
        }
      });
}

void BaseExerciseController::gridLayoutViewDidClickItemAtPosition(GridLayoutView& grid, std::int64_t position) {
  const auto text = "哎哟, 这题目太经典了" + sharePhrase(Stage::defaultStage().currentZelvoStage());
  auto entity = std::make_shared<SnsShareEntity>();
  entity->setCategory(SnsShareEntity::kWebPage);
  entity->setImageName(std::string("icon.png"));
  entity->setTitle(std::string("分享"));
  entity->setTextContent(text);
  entity->setDesc(text);
  // An item with id 123 gives a path ending in /tiku/show/123.
  entity->setUrlContent(HostProvider::globalHost() + "/tiku/show/" + currentQid_.value_or(""));
  SnsShareGrid::shareAtPosition(position, entity);
  grid.dismiss();
}

}  // namespace zelvo
