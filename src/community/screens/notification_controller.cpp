/*
 * Keeps a two-tab strip and a paging scroll view in step and hosts one notification list on each
 * page. A press on the strip scrolls the view, and the scrolling comes back through
 * scrollViewDidScroll, which moves the strip and records the page in currentPage_. The lists
 * report through receiveData or handleData, which set or clear the list's dot and pass a state
 * change on to the opener. viewDidLoad builds the strip before the lists, because a report writes
 * to the strip.
 */
#include "src/community/screens/notification_controller.h"

#include "platform/foundation/json_values.h"
#include "src/core/model/system_tool.h"
#include "src/frame/base/themable_screen.h"
#include "src/frame/screen_classes.h"

namespace zelvo {

using nlohmann::json;
using platform::CGRect;

ZELVO_SCREEN(NotificationController)

namespace {
// receiveData tells the lists apart by these names, so they have to equal the class names the
// lists report under.
constexpr const char* kQAClass = "QANotificationController";
constexpr const char* kSystemClass = "SystemNotificationController";
// The over-pull does not close the page on this model family.
constexpr const char* kModelWithoutPullToClose = "iPhone3";
}  // namespace

void NotificationController::viewDidLoad() {
  BaseThemeController::viewDidLoad();
  auto self = sharedAs<NotificationController>();
  view()->setBackgroundColor(platform::UIColor::whiteColor());
  const double width = view()->frame().width();

  titlePageControl_ = std::make_shared<TitlePageControl>(std::vector<std::string>{"问答通知", "系统通知"},
                                                         CGRect::make(0, 0, width, kStripHeight));
  titlePageControl_->setDelegate(std::weak_ptr<TitlePageControlDelegate>(self));
  view()->addSubview(titlePageControl_);

  const double scrollHeight = view()->frame().height() - kStripHeight - tabBarHeightOf(*this);
  scrollView_ = std::make_shared<platform::UIScrollView>(CGRect::make(0, kStripHeight, width, scrollHeight));
  // The view takes its final height from the navigation controller after loading.
  scrollView_->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth | platform::UIViewAutoresizingFlexibleHeight);
  scrollView_->setPagingEnabled(true);
  scrollView_->setDelegate(std::weak_ptr<platform::UIScrollViewDelegate>(self));
  const double listHeight = getFrameWithNavigation(true, false).height() - kStripHeight;
  const double pageWidth = scrollView_->frame().width();

  // The lists already have the height of the content under the bar and the strip; only the
  // scroll view follows the view's resizing.
  qaList_ = std::make_shared<QANotificationController>();
  const CGRect qaFrame = CGRect::make(0, 0, pageWidth, listHeight);
  qaList_->view()->setFrame(qaFrame);
  qaList_->view()->setAutoresizingMask(platform::UIViewAutoresizingNone);
  qaList_->tableView()->setFrame(qaFrame);
  // The delegate is in place before loadData, whose reports go through it and would otherwise
  // reach nobody.
  qaList_->setCCPDelegate(self);
  addChildViewController(qaList_);
  scrollView_->addSubview(qaList_->view());
  qaList_->loadData();

  systemList_ = std::make_shared<SystemNotificationController>();
  systemList_->view()->setFrame(CGRect::make(pageWidth, 0, pageWidth, listHeight));
  systemList_->view()->setAutoresizingMask(platform::UIViewAutoresizingNone);
  systemList_->tableView()->setFrame(CGRect::make(0, 0, pageWidth, listHeight));
  systemList_->setCCTPDelegate(self);
  addChildViewController(systemList_);
  scrollView_->addSubview(systemList_->view());

  scrollView_->setContentSize({2 * width, scrollView_->frame().height()});
  view()->addSubview(scrollView_);
}

void NotificationController::viewDidLayoutSubviews() {
  BaseThemeController::viewDidLayoutSubviews();
  // Two pages across and none down, whatever height the scroll view took.
  scrollView_->setContentSize({2 * scrollView_->frame().width(), scrollView_->frame().height()});
}

void NotificationController::viewWillAppear(bool animated) {
  BaseThemeController::viewWillAppear(animated);
  // A page chosen through setCurrentPage before the view existed is applied here. When it is
  // already in view, nothing scrolls.
  if (pageInView() == currentPage_) return;
  titlePageControl_->switchToPosition(currentPage_);
  scrollToPage(currentPage_);
}

std::int64_t NotificationController::pageInView() const {
  // The page under the middle of the view: with a width of 320, an offset of 150 gives 310 / 320
  // and so page 0, while 160 gives page 1. A view without width counts as page 0, which avoids
  // dividing by zero.
  const double width = scrollView_->frame().width();
  if (width <= 0) return 0;
  return static_cast<std::int64_t>((scrollView_->contentOffset().x + width / 2) / width);
}

void NotificationController::scrollToPage(std::int64_t page) {
  // The rectangle is exactly one page in size, so making it visible brings the whole page in; at a
  // width of 320, page 1 starts at x 320.
  const CGRect frame = scrollView_->frame();
  scrollView_->scrollRectToVisible(CGRect::make(frame.width() * static_cast<double>(page), 0, frame.width(),
                                                frame.height()),
                                   true);
}

void NotificationController::scrollViewDidScroll(platform::UIScrollView& scrollView) {
  // Runs for the animated scroll of scrollToPage as well as for a finger, so currentPage_ follows
  // both.
  const std::int64_t page = pageInView();
  titlePageControl_->switchToPosition(page);
  currentPage_ = page;
  // Once: the pull goes on scrolling while the page leaves, and each further close would take
  // a screen under it too.
  if (!closingByPull_ && scrollView.contentOffset().x < -kClosingPull &&
      SystemTool::getCurrentModelName().rfind(kModelWithoutPullToClose, 0) != 0) {
    closingByPull_ = true;
    backButtonClick();
  }
}

void NotificationController::titlePageControl(TitlePageControl&, std::int64_t position) { scrollToPage(position); }

void NotificationController::receiveData(const json& data, const std::string& fromClass) {
  if (!data.is_object()) return;
  if (data.contains("state_change")) {
    // The opener gets the bare flag under this page's own class name, not the list's data.
    auto opener = CCPDelegate();
    if (auto* older = CrossControllerProtocol::implementedBy(opener.get())) {
      older->receiveData({{"state_change", true}}, classNameOf(*this));
    }
  }
  std::int64_t dot = 0;
  if (fromClass == kQAClass) dot = kQADot;
  if (fromClass == kSystemClass) dot = kSystemDot;
  // A report from another class ends here, after its state change has gone on.
  if (dot == 0) return;
  const bool unread = platform::boolValue(platform::fieldOf(data, "unread"));
  const std::int64_t flags = titlePageControl_->indicatorFlags();
  // A list changes its own bit and leaves the other's alone: with flags at 3, a Q&A report of
  // nothing unread gives 3 & ~1 = 2.
  titlePageControl_->setIndicatorFlags(unread ? (flags | dot) : (flags & ~dot));
}

bool NotificationController::handleData(const json& data, const std::string&) {
  // The caller's name is ignored, since what arrives this way is taken as the system list's.
  receiveData(data, kSystemClass);
  return true;
}

}  // namespace zelvo
