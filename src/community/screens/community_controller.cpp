/*
 * Lays three problem lists side by side in one paging scroll view and decides when each is asked
 * again. The scroll offset alone tells which page is current: a tap on the strip only scrolls the
 * view, and the scroll callbacks then move the strip and start any fetch. Each page has a subject
 * mark that is compared with the chosen subject once scrolling settles, so resetting the marks
 * makes every page stale without fetching it. The methods use the scroll view and the lists
 * unchecked, so viewDidLoad has to run first.
 */
#include "src/community/screens/community_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/image.h"
#include "platform/ui/tab_bar_controller.h"
#include "src/controls/overlay_support.h"
#include "src/core/model/color_tool.h"
#include "src/core/model/system_tool.h"
#include "src/curriculum/stage.h"
#include "src/frame/screen_classes.h"
#include "src/frame/theme/theme.h"
#include "src/frame/zelvo_app_delegate.h"

namespace zelvo {

using platform::CGRect;

ZELVO_SCREEN(CommunityController)

namespace {
constexpr double kPageGrey = 0.93;
constexpr const char* kOldModel = "iPhone3";

// The height of the application's tab bar, which the lists keep clear of.
double tabBarHeight() {
  // Without a delegate or a root controller the height is 0, and the lists then get no bottom
  // inset.
  auto delegate = ZelvoAppDelegate::getAppDelegate();
  auto tabs = delegate ? delegate->rootController() : nullptr;
  return tabs ? tabs->tabBar()->frame().height() : 0;
}

std::optional<platform::UIColor> mainColor() {
  auto res = Theme::defaultThemeManager().currentThemeRes();
  return res && res->colors() ? res->colors()->mainColor() : std::nullopt;
}
}  // namespace

void CommunityController::viewDidLoad() {
  BaseThemableController::viewDidLoad();
  view()->setBackgroundColor(platform::UIColor::whiteColor());
  makeTitlePageControl();
  makeScrollView();
  showHUDProgressingBar();
  // Recorded before the first viewWillAppear, which then finds the same stage and does not start a
  // second fetch.
  currentStage_ = Stage::defaultStage().currentZelvoStage();
  // Needs makeScrollView to have run, since each list takes its size from the scroll view's
  // bounds.
  makeLists();
  scrollView_->setContentSize({kPageCount * view()->bounds().width(), scrollView_->frame().height()});
  view()->addSubview(scrollView_);
  makeTitleView();
  makeNavigationItems();

  currentKemuInt_ = kAllKemu;
  cachedKemuTitle_ = kAllTitle;
  resetKemuMarks();
  // Only the featured list is refreshed here. The other two keep the kMustReload mark and are
  // asked when the user lands on them.
  reFetchingCommunityListForController(lists_[HotPage], pageParams(HotPage, kAllKemu, lists_[HotPage]->amount()));
  UserDataProxy::defaultProxy().registerDelegate(sharedAs<CommunityController>(), {UserDataKeyStage});

  registerView(scrollView_, ThemeColor::Page);
  for (auto& list : lists_) registerView(list->tableView(), ThemeColor::Page);
}

void CommunityController::makeTitlePageControl() {
  titlePageControl_ = std::make_shared<TitlePageControl>(std::vector<std::string>{"精华", "最新", "待解决"},
                                                         CGRect::make(0, 0, view()->bounds().width(), kStripHeight));
  titlePageControl_->setDelegate(weakAs<TitlePageControlDelegate>());
  titlePageControl_->setTintColor(mainColor());
  titlePageControl_->setSeparatorColor(themeColor(ThemeColor::Line));
  titlePageControl_->setNormalColor(themeColor(ThemeColor::Text));
  titlePageControl_->setBackgroundColor(themeColor(ThemeColor::Panel));
  view()->addSubview(titlePageControl_);
}

void CommunityController::makeScrollView() {
  // The strip and the navigation bar are both taken off the height: a view of 568 with a bar of 44
  // leaves 568 - 43 - 44 = 481.
  const double navigationBar = navigationController() ? navigationController()->navigationBar()->frame().height() : 0;
  scrollView_ = std::make_shared<platform::UIScrollView>(CGRect::make(
      0, kStripHeight, view()->bounds().width(), view()->bounds().height() - kStripHeight - navigationBar));
  scrollView_->setPagingEnabled(true);
  scrollView_->setBackgroundColor(platform::UIColor::colorWithRGBA(kPageGrey, kPageGrey, kPageGrey, 1));
  scrollView_->setDelegate(weakAs<platform::UIScrollViewDelegate>());
}

void CommunityController::makeLists() {
  const CGRect page = scrollView_->bounds();
  const double bottom = tabBarHeight();
  for (std::int32_t index = 0; index < kPageCount; ++index) {
    auto list = CommunityListController::initWithFetchDataBlock(initialFetchBlock(static_cast<Page>(index)),
                                                                CommunityListController::kCommunityStyle);
    // Page n starts at n widths, so with a width of 320 the unsolved list sits at x = 640.
    // currentPageIndex relies on this spacing.
    list->view()->setFrame(CGRect::make(index * page.width(), 0, page.width(), page.height()));
    auto table = list->tableView();
    table->setFrame(list->view()->bounds());
    // The table keeps its full height, and the inset lets its last row scroll up clear of the tab
    // bar.
    table->setContentInset({0, 0, bottom, 0});
    table->setScrollIndicatorInsets({0, 0, bottom, 0});
    list->setTintColor(ColorTool::colorFromHex(kListTint));
    // UIKit-style containment order: the child is added before its view is, and told of the move
    // afterwards.
    addChildViewController(list);
    scrollView_->addSubview(list->view());
    list->didMoveToParentViewController(this);
    lists_[static_cast<std::size_t>(index)] = list;
  }
}

void CommunityController::makeNavigationItems() {
  // The buttons hold the screen weakly, because the screen's own navigation item keeps them and a
  // strong capture would form a cycle.
  auto weak = weakAs<CommunityController>();
  navigationItem().setRightBarButtonItem(platform::UIBarButtonItem::itemWithImage(
      platform::UIImage::imageNamed("navigation_ask_button_day"), platform::UIBarButtonItemStyle::Plain, weak,
      [weak](platform::UIBarButtonItem&) {
        if (auto screen = weak.lock()) screen->rightBarButtonClick();
      }));
  navigationItem().setLeftBarButtonItem(platform::UIBarButtonItem::itemWithImage(
      platform::UIImage::imageNamed("icon_community_message"), platform::UIBarButtonItemStyle::Plain, weak,
      [weak](platform::UIBarButtonItem&) {
        if (auto screen = weak.lock()) screen->leftBarButtonClick();
      }));
}

void CommunityController::viewWillAppear(bool animated) {
  BaseThemableController::viewWillAppear(animated);
  auto weak = weakAs<CommunityController>();
  // Started at each appearance and ended in viewDidDisappear, so title changes reach the title
  // view only while the screen is in use.
  titleObservation_ = platform::observeKey(sharedNavigationItem(), "title", [weak] {
    auto screen = weak.lock();
    if (screen) screen->showTitle(screen->navigationItem().title().value_or(""));
  });
  const std::int32_t stage = Stage::defaultStage().currentZelvoStage();
  if (stage == currentStage_) return;
  // The lists were loaded for the former stage, so all three marks go stale. The current page is
  // asked now, the others on landing.
  resetKemuMarks();
  currentStage_ = stage;
  refetchCurrent(currentKemuInt_);
}

void CommunityController::viewDidAppear(bool animated) {
  BaseThemableController::viewDidAppear(animated);
  if (currentKemuInt_ == kAllKemu) return;
  // A subject chosen earlier may not exist in the present stage: with subject 3 and courses {1, 2}
  // the screen falls back to all subjects. A missing course list counts as empty and leads to the
  // same fallback.
  const auto courses = Stage::defaultStage().getAllCourses().value_or(std::vector<std::int64_t>{});
  if (std::find(courses.begin(), courses.end(), currentKemuInt_) != courses.end()) return;
  currentKemuInt_ = kAllKemu;
  cachedKemuTitle_ = kAllTitle;
  resetKemuMarks();
  navigationItem().setTitle(std::string(kAllTitle));
  refetchCurrent(kAllKemu);
}

void CommunityController::viewDidDisappear(bool animated) {
  BaseThemableController::viewDidDisappear(animated);
  titleObservation_.end();
}

void CommunityController::reloadThemableResource(ThemeRes& res) {
  titlePageControl_->setTintColor(res.colors() ? res.colors()->mainColor() : std::nullopt);
  titlePageControl_->setSeparatorColor(res.getGlobalColor(ThemeColor::Line));
  // Unlike the other colours, the normal one is replaced only when the theme supplies it;
  // otherwise the strip keeps its present colour.
  if (auto normal = res.getGlobalColor(ThemeColor::Text)) titlePageControl_->setNormalColor(*normal);
  titlePageControl_->setBackgroundColor(res.getGlobalColor(ThemeColor::Panel));
  for (auto& list : lists_) {
    list->tableView()->setSeparatorColor(res.getGlobalColor(ThemeColor::Line));
    list->tableView()->reloadData();
  }
}

std::optional<std::int32_t> CommunityController::currentPageIndex() const {
  const double width = scrollView_->frame().width();
  // Before the view has a width there is no page, and the division below would be by zero.
  if (width <= 0) return std::nullopt;
  // Adding half a width picks the page under the middle. At width 320, offset 150 gives 310 / 320
  // and page 0, while 170 gives 330 / 320 and page 1. Offsets below -160 or from 800 on fall
  // outside the three pages.
  const double index = std::floor((scrollView_->contentOffset().x + width / 2) / width);
  if (index < 0 || index >= kPageCount) return std::nullopt;
  return static_cast<std::int32_t>(index);
}

std::shared_ptr<CommunityListController> CommunityController::getCurrentListController() const {
  const auto page = currentPageIndex();
  return page ? lists_[static_cast<std::size_t>(*page)] : nullptr;
}

bool CommunityController::currentListControllerNeedRefetch() const {
  const auto page = currentPageIndex();
  return page && kemuMarks_[static_cast<std::size_t>(*page)] != currentKemuInt_;
}

std::int32_t CommunityController::pageOf(const CommunityListController* controller) const {
  if (controller == lists_[NewestPage].get()) return NewestPage;
  if (controller == lists_[UnfinishedPage].get()) return UnfinishedPage;
  return HotPage;
}

void CommunityController::setKemuInt(std::int32_t kemu, const CommunityListController* controller) {
  // The page comes from the list and not from the scroll offset, so the right mark is set even
  // after the user has swiped elsewhere.
  kemuMarks_[static_cast<std::size_t>(pageOf(controller))] = kemu;
}

// kMustReload (-2) differs from kAllKemu (-1), so a page counts as stale even when no subject is
// chosen.
void CommunityController::resetKemuMarks() { kemuMarks_.fill(kMustReload); }

void CommunityController::titlePageControl(TitlePageControl&, std::int64_t position) {
  const CGRect frame = scrollView_->frame();
  // Nothing is fetched here; the end of the animated scroll calls refetchCurrentIfNeeded.
  scrollView_->scrollRectToVisible(
      CGRect::make(static_cast<double>(position) * frame.width(), 0, frame.width(), frame.height()), true);
}

void CommunityController::scrollViewDidScroll(platform::UIScrollView& scrollView) {
  if (auto page = currentPageIndex()) titlePageControl_->switchToPosition(*page);
  // An offset of exactly -60 does not close the screen yet; the pull has to go beyond it.
  if (closing_ || scrollView.contentOffset().x >= -kClosingPull) return;
  if (SystemTool::getCurrentModelName().starts_with(kOldModel)) return;
  // Set before dismiss, so scroll callbacks that arrive during the closing return early.
  closing_ = true;
  dismiss(true);
}

void CommunityController::refetchCurrentIfNeeded() {
  // Both a finished swipe and a finished strip animation end here, and a page whose mark already
  // matches is left alone.
  if (currentListControllerNeedRefetch()) refetchCurrentFromStart(currentKemuInt_);
}

void CommunityController::refetchCurrentFromStart(std::int32_t kemu) {
  auto list = getCurrentListController();
  if (!list) return;
  // Cleared before refetchCurrent builds the query, so the new subject does not start from the
  // position reached in the old one.
  list->setStart(0);
  list->setCachedLastCursorId(std::nullopt);
  refetchCurrent(kemu);
}

void CommunityController::refetchCurrent(std::int32_t kemu) {
  auto list = getCurrentListController();
  auto params = getCurrentParams(kemu);
  // With no current page both values are empty and the request is dropped.
  if (list && params) reFetchingCommunityListForController(list, *params);
}

void CommunityController::leftBarButtonClick() { startViewController(ScreenClasses::make("ForumTraceController"), true); }

void CommunityController::rightBarButtonClick() {
  // "全部" is a filter and not a subject a question can carry, so the form gets "其他" instead; any
  // other title is passed unchanged.
  const std::string tag = cachedKemuTitle_ == kAllTitle ? "其他" : cachedKemuTitle_;
  startViewController(ScreenClasses::make("RaiseQuestionController", {{"tag", tag}}), true);
}

}  // namespace zelvo
