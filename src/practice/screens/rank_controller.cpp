/*
 * Shows two web ranking lists next to each other in a paged scroll view and keeps a segmented
 * control in step with it. viewDidLoad builds everything: it reads the user record for the region,
 * derives both addresses and starts both loads at once. Control then runs in two directions: a
 * chosen segment scrolls the view, and scrolling writes the segment back. Each web view has its
 * own indicator, which the load callbacks find by comparing the web view's address with the first
 * page's.
 */
#include "src/practice/screens/rank_controller.h"

#include <cmath>

#include "platform/foundation/http_form.h"
#include "platform/ui/navigation_controller.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/color_tool.h"
#include "src/core/net/host_provider.h"
#include "src/core/ui/screen_tool.h"
#include "src/curriculum/stage.h"
#include "src/frame/screen_classes.h"
#include "src/frame/theme/theme.h"

namespace zelvo {

ZELVO_SCREEN(RankController)

namespace {

using platform::CGRect;

constexpr std::uint32_t kPageBackground = 0x0099FE;
constexpr std::uint32_t kRegionIndicatorBackground = 0x88000000;
constexpr std::uint32_t kNationIndicatorBackground = 0x80000000;
constexpr double kIndicatorSide = 80;
constexpr double kIndicatorCornerRadius = 10;
constexpr const char* kDefaultRegion = "北京";
// The night bar's tint is about its own dark grey: the two lists' names take a light grey then.
constexpr std::uint32_t kNightSegmentTint = 0xFFB4B4B4;

// Stage number 0 gives "chuzhong"; every other number gives "gaozhong".
std::string stageWord() { return Stage::defaultStage().currentZelvoStage() != 0 ? "gaozhong" : "chuzhong"; }

// The whole address escaped as UTF-8: what makes an address stays, the rest (the region's
// Chinese, spaces) is escaped.
std::string escapedAddress(const std::string& address) { return platform::percentEscape(address, "-._~:/?#[]@!$&'()*+,;="); }

}  // namespace

std::string RankController::regionPageAddress(const std::optional<std::string>& region) {
  // An absent region and an empty one both fall back to the default, so the address never carries
  // an empty region. With "上海" and stage 0 the query reads region=上海&stage=chuzhong before
  // escaping.
  const std::string name = region && !region->empty() ? *region : kDefaultRegion;
  return escapedAddress(HostProvider::globalHost() + "/exer/top?region=" + name + "&stage=" + stageWord());
}

// Same path and stage word as the region list; the fixed word 全国 takes the region's place.
std::string RankController::nationPageAddress() {
  return escapedAddress(HostProvider::globalHost() + "/exer/top?region=全国&stage=" + stageWord());
}

void RankController::viewDidLoad() {
  BaseThemeController::viewDidLoad();
  userInfoEntity_ = ZelvoDB::defaultDatabase().getUserInfo();
  auto self = sharedAs<RankController>();

  // The order of the titles is the order of the pages: index 0 is the left page, index 1 the right
  // one. Both scrolling methods count on this.
  segmentControl_ = std::make_shared<platform::UISegmentedControl>(std::vector<std::string>{"学区榜", "题霸榜"});
  segmentControl_->setFrame(CGRect::make(0, 0, kSegmentWidth, kSegmentHeight));
  segmentControl_->setSelectedSegmentIndex(0);
  if (Theme::defaultThemeManager().currentMode() == ThemeModeNight) {
    segmentControl_->setTintColor(ColorTool::colorFromHex(kNightSegmentTint));
  }
  segmentControl_->addTarget(
      self, [this](platform::UIControl&, platform::UIEvent*) { clickSegmentControl(); },
      platform::UIControlEventValueChanged);
  navigationItem().setTitleView(segmentControl_);

  const CGRect bounds = view()->bounds();
  // Without a navigation controller the bar counts as 0 high. With a view of 667, a bar of 44 and
  // a status bar of 20, the pages get 603.
  const double barHeight = navigationController() ? navigationController()->navigationBar()->frame().height() : 0;
  const double height = bounds.height() - barHeight - ScreenTool::getStatusBarHeight();
  scrollView_ = std::make_shared<platform::UIScrollView>(CGRect::make(0, 0, bounds.width(), height));
  // Exactly two page widths, so paging stops at offset 0 and at one full width.
  scrollView_->setContentSize({bounds.width() * 2, height});
  scrollView_->setPagingEnabled(true);
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollView_->setDelegate(self);

  const CGRect first = CGRect::make(0, 0, bounds.width(), height);
  const CGRect second = CGRect::make(bounds.width(), 0, bounds.width(), height);
  // No user record gives no region, which regionPageAddress turns into the default.
  const auto region = userInfoEntity_ ? userInfoEntity_->targetRegion() : std::nullopt;
  webView0_ = makePage(first, regionPageAddress(region));
  webView1_ = makePage(second, nationPageAddress());
  indicatorView0_ = makeIndicator(first, kRegionIndicatorBackground);
  indicatorView1_ = makeIndicator(second, kNationIndicatorBackground);
  for (const auto& page : {webView0_, webView1_}) scrollView_->addSubview(page);
  // Added after the web views so that the indicators lie over them. Being inside the scroll view,
  // each one moves along with its page.
  for (const auto& indicator : {indicatorView0_, indicatorView1_}) scrollView_->addSubview(indicator);
  view()->addSubview(scrollView_);
}

std::shared_ptr<ZelvoWebView> RankController::makePage(const CGRect& frame, const std::string& address) {
  auto page = std::make_shared<ZelvoWebView>(frame);
  // Behind the page while it is not drawn yet, and past its ends.
  page->setBackgroundColor(ColorTool::colorFromHex(kPageBackground));
  // The delegate is set before the request goes out, so that the first load is reported as well.
  page->setDelegate(sharedAs<RankController>());
  // Bypasses the local cache, so a ranking is fetched anew instead of shown from an earlier visit.
  page->loadRequest({address, {}, platform::WebCachePolicy::ReloadIgnoringLocalCacheData});
  return page;
}

// A dark rounded box with the spinner, in the middle of its page: the page stays in sight.
std::shared_ptr<platform::UIActivityIndicatorView> RankController::makeIndicator(const CGRect& page,
                                                                                 std::uint32_t argb) {
  auto indicator = std::make_shared<platform::UIActivityIndicatorView>(platform::UIActivityIndicatorViewStyle::WhiteLarge);
  // Page coordinates include the page's own offset: with pages 320 wide, the boxes start at x =
  // 160 - 40 = 120 and 480 - 40 = 440.
  indicator->setFrame(CGRect::make(page.midX() - kIndicatorSide / 2, page.midY() - kIndicatorSide / 2, kIndicatorSide,
                                   kIndicatorSide));
  indicator->layer().setCornerRadius(kIndicatorCornerRadius);
  indicator->setBackgroundColor(ColorTool::colorFromHex(argb));
  indicator->startAnimating();
  return indicator;
}

// Every web view other than the first is taken for the second, so a third page would need a case
// of its own here.
const std::shared_ptr<platform::UIActivityIndicatorView>& RankController::indicatorOf(
    const platform::UIWebView& webView) const {
  return &webView == webView0_.get() ? indicatorView0_ : indicatorView1_;
}

void RankController::clickSegmentControl() {
  const CGRect bounds = view()->bounds();
  // The target is the index times the width: segment 1 at a width of 320 scrolls to x = 320. The
  // index is read before the movement starts, because scrollViewDidScroll rewrites it on the way.
  scrollView_->scrollRectToVisible(
      CGRect::make(static_cast<double>(segmentControl_->selectedSegmentIndex()) * bounds.width(), 0, bounds.width(),
                   bounds.height()),
      true);
}

void RankController::scrollViewDidScroll(platform::UIScrollView& scrollView) {
  const double width = scrollView.frame().width();
  // Before layout the width can be 0, and the division below needs a positive one.
  if (width <= 0) return;
  // Adding half a width before rounding down picks the nearer page. At a width of 320, offset 150
  // gives 470 / 320, index 0 after subtracting nothing but the fraction of 310 / 320, while 170
  // gives 330 / 320, index 1.
  segmentControl_->setSelectedSegmentIndex(
      static_cast<std::int64_t>(std::floor((scrollView.contentOffset().x + width / 2) / width)));
}

// Undoes the hiding done by webViewDidFinishLoad, so a page that loads again gets its indicator
// back.
void RankController::webViewDidStartLoad(platform::UIWebView& webView) {
  const auto& indicator = indicatorOf(webView);
  indicator->setHidden(false);
  indicator->startAnimating();
}

void RankController::webViewDidFinishLoad(platform::UIWebView& webView) {
  const auto& indicator = indicatorOf(webView);
  indicator->stopAnimating();
  // The dark box is the indicator's own background, so hiding the view takes box and spinner away
  // together.
  indicator->setHidden(true);
}

}  // namespace zelvo
