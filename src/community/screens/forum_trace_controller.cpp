/*
 * Shows the user's own questions, answers and notifications as three side-by-side pages in a
 * paging scroll view under a title strip. viewDidLoad builds all three pages; the two trace lists
 * call back through blocks into fetchTraces and deleteTrace, while the notification list reports
 * its count to receiveData. The scroll offset is the single source for the current page: a tap on
 * the strip only scrolls, and scrollViewDidScroll then moves the strip and adds or removes the
 * clear button. notifyCountZero_ carries the last reported count between those two callbacks. The
 * blocks hold the screen weakly, so a late reply may find it gone.
 */
#include "src/community/screens/forum_trace_controller.h"

#include <cmath>

#include "platform/foundation/json_values.h"
#include "platform/foundation/log.h"
#include "platform/ui/bar_items.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "platform/ui/tab_bar_controller.h"
#include "src/community/own_traces.h"
#include "src/community/screens/qa_notification_controller.h"
#include "src/controls/overlay_support.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/system_tool.h"
#include "src/frame/screen_classes.h"
#include "src/frame/theme/theme.h"
#include "src/qa/qa_records.h"

namespace zelvo {

using nlohmann::json;
using platform::CGRect;

ZELVO_SCREEN(ForumTraceController)

namespace {
constexpr double kForumTracePageGrey = 0.93;
constexpr double kStatusBarHeight = 20;
// Must match the strip's titles and the addPage calls in viewDidLoad. It is a double because it
// only multiplies widths.
constexpr double kForumTracePageCount = 3;
// Shown both when there is no user id and when a fetch fails for a reason other than the network.
constexpr const char* kDataProblem = "数据出现问题";

double navigationBarHeight(const platform::UIViewController& screen) {
  auto* navigation = screen.navigationController();
  return navigation ? navigation->navigationBar()->frame().height() : 0;
}

// Reached through the navigation controller, so a screen outside one, or one without tabs, counts
// as having no tab bar and gets 0.
double tabBarHeight(const platform::UIViewController& screen) {
  auto* navigation = screen.navigationController();
  auto* tabs = navigation ? navigation->tabBarController() : nullptr;
  return tabs ? tabs->tabBar()->frame().height() : 0;
}
}  // namespace

void ForumTraceController::viewDidLoad() {
  BaseThemableController::viewDidLoad();
  auto self = sharedAs<ForumTraceController>();
  const double width = view()->bounds().width();
  titlePageControl_ = std::make_shared<TitlePageControl>(std::vector<std::string>{"我的提问", "我的回答", "我的消息"},
                                                         CGRect::make(0, 0, width, kStripHeight));
  titlePageControl_->setDelegate(std::weak_ptr<TitlePageControlDelegate>(self));
  view()->addSubview(titlePageControl_);

  const double height = view()->bounds().height() - kStripHeight - tabBarHeight(*this);
  scrollView_ = std::make_shared<platform::UIScrollView>(CGRect::make(0, titlePageControl_->frame().maxY(), width, height));
  scrollView_->setPagingEnabled(true);
  scrollView_->setBackgroundColor(platform::UIColor::colorWithRGBA(kForumTracePageGrey, kForumTracePageGrey, kForumTracePageGrey, 1));
  scrollView_->setOpaque(true);
  scrollView_->setDelegate(std::weak_ptr<platform::UIScrollViewDelegate>(self));
  // Three widths of content give three stops, 960 for a 320 wide view. The content is as high as
  // the frame, so the area has nothing to scroll vertically.
  scrollView_->setContentSize({kForumTracePageCount * width, height});

  // Shown before the lists exist, because fetchTraces is what dismisses it. Without a user id that
  // happens inside the call itself, and showing the progress afterwards would leave it standing.
  showHUDProgressingBar();

  myAskListController_ = makeTraceList("problems", "problem_id", kProblemsPath);
  addPage(myAskListController_, myAskListController_->tableView(), 0);
  myAnswerListController_ = makeTraceList("solutions", "solution_id", kSolutionsPath);
  myAnswerListController_->setShouldFetchOriginalQuestion(true);
  addPage(myAnswerListController_, myAnswerListController_->tableView(), 1);

  myNotificationController_ = std::make_shared<QANotificationController>();
  // Set before loadData, so that the first count already reaches receiveData.
  myNotificationController_->setCCPDelegate(self);
  addPage(myNotificationController_, myNotificationController_->tableView(), kNotificationPage);
  myNotificationController_->loadData();

  view()->addSubview(scrollView_);
  registerMultipleViews({view(), scrollView_, myAskListController_->tableView(), myAnswerListController_->tableView(),
                         myNotificationController_->tableView()},
                        ThemeColor::Page);
  for (const auto& table : {myAskListController_->tableView(), myAnswerListController_->tableView(),
                            myNotificationController_->tableView()}) {
    table->setSeparatorColor(themeColor(ThemeColor::Line));
  }
}

// kind, idKey and deletePath are captured as bare pointers and read on later fetches and
// deletions, so they must outlive the list; the callers pass literals and static constants. The
// blocks capture the screen weakly because the screen owns the list and the list owns the blocks:
// a strong capture would keep both alive forever.
std::shared_ptr<CommunityListController> ForumTraceController::makeTraceList(const char* kind, const char* idKey,
                                                                            const char* deletePath) {
  auto weak = weakAs<ForumTraceController>();
  auto list = CommunityListController::initWithFetchDataBlock(
      [weak, kind](CommunityListController::FetchCompletion completion, bool, std::int64_t start, std::int64_t amount) {
        if (auto screen = weak.lock()) screen->fetchTraces(kind, completion, start, amount);
      },
      CommunityListController::kOwnStyle);
  list->setShouldFetchDataWhenPush(true);
  list->setShouldEnableLongPress(true);
  list->setLongPressTitle("确定删除？");
  list->setLongPressActionBlock([weak, idKey, deletePath](const json& record, std::int64_t row,
                                                          CommunityListController::DeletionCompletion completion) {
    if (auto screen = weak.lock()) screen->deleteTrace(idKey, deletePath, record, row, completion);
  });
  return list;
}

// Pages are as wide as the screen and as high as what is left under the bars and the strip.
void ForumTraceController::addPage(const std::shared_ptr<platform::UIViewController>& page,
                                   const std::shared_ptr<platform::UITableView>& table, std::int64_t index) {
  const CGRect screen = platform::UIScreen::mainScreen().bounds();
  const double width = screen.width();
  const double height = screen.height() - kStatusBarHeight - navigationBarHeight(*this) - kStripHeight;
  // Containment order: the page becomes a child before its view is added, and is told of its
  // parent only once the view is in place.
  addChildViewController(page);
  // The index sets the page's place in the content: with a width of 320, page 2 starts at x = 640.
  // The table is placed relative to its page, so its own origin stays at 0.
  page->view()->setFrame(CGRect::make(static_cast<double>(index) * width, 0, width, height));
  table->setFrame(CGRect::make(0, 0, width, height));
  scrollView_->addSubview(page->view());
  page->didMoveToParentViewController(this);
}

void ForumTraceController::viewDidLayoutSubviews() {
  BaseThemableController::viewDidLayoutSubviews();
  // The scroll view is null until viewDidLoad has built it, and a layout before that has nothing
  // to size.
  if (!scrollView_) return;
  // The paging area follows the view once the container has sized it.
  const double width = view()->bounds().width();
  const double height = view()->bounds().height() - titlePageControl_->frame().maxY() - tabBarHeight(*this);
  scrollView_->setFrame(CGRect::make(0, titlePageControl_->frame().maxY(), width, height));
  scrollView_->setContentSize({kForumTracePageCount * width, height});
}

// Every path through here with the screen alive both ends the progress display and calls
// completion once, which the list's fetch block promises. A missing user id is answered before
// this returns, other outcomes when fetchOwnTraces replies.
void ForumTraceController::fetchTraces(const std::string& kind, const CommunityListController::FetchCompletion& completion,
                                       std::int64_t start, std::int64_t amount) {
  const auto user = ZelvoDB::defaultDatabase().getUserInfo();
  const auto uniqueId = user ? user->uniqueId() : std::nullopt;
  // The id is one escaped segment of the path; without one nothing is asked.
  if (!uniqueId || uniqueId->empty()) {
    platform::writeLog(platform::LogLevel::Warning, "community", "own traces without a user id: nothing fetched");
    dismissHUDProgressingBarWithFailure(kDataProblem);
    completion(std::nullopt, false);
    return;
  }
  auto weak = weakAs<ForumTraceController>();
  // Copies completion, since the reference passed in may be gone when the reply comes. Only the
  // message needs the screen; completion runs even after the screen has been released.
  const auto failed = [weak, completion](const char* title) {
    if (auto screen = weak.lock()) screen->dismissHUDProgressingBarWithFailure(title);
    completion(std::nullopt, false);
  };
  // fetchOwnTraces takes the amount before the start, the reverse of this method's own order. Both
  // are integers, so a swap would compile.
  fetchOwnTraces(*uniqueId, kind, amount, start, [weak, completion, failed](const OwnTracePage& page) {
    // No records means the fetch failed. An empty vector is a success with nothing further to
    // list, and gets its own message below.
    if (!page.records) {
      failed(page.outcome == ReplyOutcome::NetworkFailure ? "网络不给力" : kDataProblem);
      return;
    }
    if (auto screen = weak.lock()) {
      screen->dismissHUDProgressingBarWithSuccess(page.records->empty() ? "没有更多" : "更新成功");
    }
    completion(*page.records, true);
  });
}

// completion runs only after a confirmed deletion, with 0 and the row it was given. A record
// without an id, or a deletion that is not confirmed, is just logged, and the list hears nothing.
void ForumTraceController::deleteTrace(const char* idKey, const char* path, const json& record, std::int64_t row,
                                       const CommunityListController::DeletionCompletion& completion) {
  const auto id = idOf(record, idKey);
  if (!id) {
    platform::writeLog(platform::LogLevel::Warning, "community", "own trace without an id: not deleted");
    return;
  }
  deleteOwnTrace(path, *id, [completion, row](bool deleted) {
    if (deleted) return completion(0, row);
    platform::writeLog(platform::LogLevel::Warning, "community", "own trace deletion: not confirmed");
  });
}

// Adding half a width before dividing switches the page at the midpoint: with a width of 320, x =
// 150 gives 310 / 320, page 0, and x = 170 gives 330 / 320, page 1. floor also rounds negative
// offsets down, so x = -170 gives -1 where a plain cast would give 0.
std::int64_t ForumTraceController::currentPage() const {
  const double width = scrollView_->frame().width();
  // Before layout the width can be 0, which must not reach the division.
  if (width <= 0) return 0;
  return static_cast<std::int64_t>(std::floor((scrollView_->contentOffset().x + width / 2) / width));
}

void ForumTraceController::receiveData(const json& data, const std::string&) {
  // Reports without this count leave the flag and the button as they are.
  if (!data.is_object() || !data.contains("qa_notification_list_count")) return;
  if (platform::intValue(platform::fieldOf(data, "qa_notification_list_count")) != 0) {
    notifyCountZero_ = false;
    // On another page only the flag is kept; scrollViewDidScroll adds the button when the
    // notification page comes into view.
    if (currentPage() == kNotificationPage) showClearButton();
  } else {
    notifyCountZero_ = true;
    removeClearButton();
  }
}

void ForumTraceController::showClearButton() {
  // Called for each scroll step on the notification page, so an existing button is kept instead of
  // being rebuilt.
  if (navigationItem().rightBarButtonItem()) return;
  auto weak = weakAs<ForumTraceController>();
  navigationItem().setRightBarButtonItem(platform::UIBarButtonItem::itemWithImage(
      platform::UIImage::imageNamed("paint_clean_button_day"), platform::UIBarButtonItemStyle::Bordered, lifeToken(),
      [weak](platform::UIBarButtonItem&) {
        if (auto screen = weak.lock()) screen->rightButtonClick();
      }));
}

void ForumTraceController::removeClearButton() {
  if (navigationItem().rightBarButtonItem()) navigationItem().setRightBarButtonItem(nullptr);
}

void ForumTraceController::rightButtonClick() { myNotificationController_->deleteAll(); }

void ForumTraceController::titlePageControl(TitlePageControl&, std::int64_t position) {
  const CGRect frame = scrollView_->frame();
  // The rectangle is exactly one page, so making it visible lands on that page: position 1 at a
  // width of 320 asks for x = 320 to 640. The animated scroll then reports through
  // scrollViewDidScroll.
  scrollView_->scrollRectToVisible(
      CGRect::make(static_cast<double>(position) * frame.width(), 0, frame.width(), frame.height()), true);
}

void ForumTraceController::scrollViewDidScroll(platform::UIScrollView& scrollView) {
  if (&scrollView != scrollView_.get()) return;
  const std::int64_t page = currentPage();
  titlePageControl_->switchToPosition(page);
  if (page == kNotificationPage) {
    if (!notifyCountZero_) showClearButton();
  } else {
    removeClearButton();
  }
  // The offset is negative only while the first page is pulled to the right, and must go beyond
  // the limit: -60 does not close, -61 does. Models whose name starts with "iPhone3" do not close
  // this way.
  if (!closingByPull_ && scrollView_->contentOffset().x < -kClosingPull &&
      !SystemTool::getCurrentModelName().starts_with("iPhone3")) {
    closingByPull_ = true;
    dismiss(true);
  }
}

// Dereferences the strip, so it may run only once viewDidLoad has made it.
void ForumTraceController::reloadThemableResource(ThemeRes& res) { paintStrip(*titlePageControl_, res); }

void ForumTraceController::paintStrip(TitlePageControl& strip, const ThemeRes& res) {
  strip.setTintColor(res.getGlobalColor(ThemeColor::Accent));
  strip.setSeparatorColor(res.getGlobalColor(ThemeColor::Line));
  // setNormalColor gets a plain colour, so a theme without a text colour leaves the strip's former
  // one; the other colours are handed on as looked up.
  if (auto normal = res.getGlobalColor(ThemeColor::Text)) strip.setNormalColor(*normal);
  strip.setBackgroundColor(res.getGlobalColor(ThemeColor::Panel));
}

}  // namespace zelvo
