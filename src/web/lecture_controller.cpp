/*
 * Runs one screen class in two roles, told apart by isPushed(): the tab page, and the course
 * screens opened on top of it. Each appearance of the tab compares server, stage and exam year
 * with what it last loaded and reloads the course page on a difference, unless a link has just
 * opened a pushed screen. Navigation decisions route each address: pay, close, open a new screen
 * or load in place. A closing pushed screen sends its store address back through handleData, and
 * the tab loads it in viewDidAppear. Finished and failed loads both end the pull-to-refresh.
 */
#include "src/web/lecture_controller.h"

#include "platform/foundation/json_values.h"
#include "platform/foundation/url.h"
#include "platform/foundation/url_opener.h"
#include "platform/graphics/image.h"
#include "platform/ui/navigation_controller.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/color_tool.h"
#include "src/core/net/host_provider.h"
#include "src/curriculum/stage.h"
#include "src/frame/theme/theme.h"

namespace zelvo {

namespace {

constexpr std::uint32_t kRefreshTint = 0xFF0099FE;

// The exam year of the stored user record; the empty record that stands for no stored user
// has none.
std::optional<std::int64_t> storedExamYear() {
  auto user = ZelvoDB::defaultDatabase().getUserInfo();
  if (!user || user->targetYear() <= 0) return std::nullopt;
  return user->targetYear();
}

// A match anywhere in the address counts, so the host and any query after the path make no
// difference.
bool isStoreIndex(const std::string& address) { return address.find(LectureController::kStorePath) != std::string::npos; }

// Scheme, host (either case) and port, a scheme's default port counting as none.
bool onTheSameServer(const std::string& address, const std::string& other) {
  // An address that does not parse is on no server, so the answer is then false.
  auto a = platform::parseURL(address);
  auto b = platform::parseURL(other);
  return a && b && a->scheme == b->scheme && a->host == b->host && a->effectivePort() == b->effectivePort();
}

}  // namespace

// Without a stage the parameter stays in place but empty, "stage=". A stored year of 2025 adds
// "&year=2025"; no year adds nothing.
std::string LectureController::coursePageAddress() {
  auto address = HostProvider::globalHost() + "/course/web?stage=" +
                 Stage::defaultStage().getCurrentStageString().value_or("") + "&utm_source=zelvoapp&utm_medium=link";
  if (auto year = storedExamYear()) address += "&year=" + std::to_string(*year);
  return address;
}

void LectureController::viewDidLoad() {
  ProgressWebViewController::viewDidLoad();
  // The starting values that later appearances compare with; year 0 stands for no stored year.
  // Without them the first appearance would see a changed stage and reload.
  cachedLatestUrl_ = url();
  currentStage_ = Stage::defaultStage().getCurrentStageString();
  currentYear_ = storedExamYear().value_or(0);

  refreshControl_ = std::make_shared<platform::UIRefreshControl>();
  refreshControl_->setTintColor(ColorTool::colorFromHex(kRefreshTint));
  // The screen owns the control and the control keeps this action, so a strong pointer here would
  // be a cycle that keeps both alive.
  auto weak = weakAs<LectureController>();
  refreshControl_->addTarget(
      weak, [weak](platform::UIControl&, platform::UIEvent*) {
        if (auto screen = weak.lock()) screen->refreshControlAction();
      },
      platform::UIControlEventValueChanged);

  const auto color = Theme::defaultThemeManager().currentThemeRes()->getGlobalColor(ThemeColor::Page);
  if (webView()) {
    webView()->setRefreshControl(refreshControl_);
    webView()->setBackgroundColor(color);
    webView()->setOpaque(false);
  } else if (classicWebView()) {
    classicWebView()->setRefreshControl(refreshControl_);
    classicWebView()->setBackgroundColor(color);
    classicWebView()->setOpaque(false);
  }
}

// Compares servers, not paths: the tab may have moved to another page of the same host and still
// count as current, while a changed global host makes it stale.
bool LectureController::tabPageIsCurrent() const {
  // The page shown, or the one on its way before anything shows.
  auto shown = shownAddress();
  if (shown.empty()) shown = url().value_or("");
  return onTheSameServer(shown, HostProvider::globalHost());
}

void LectureController::viewWillAppear(bool animated) {
  ProgressWebViewController::viewWillAppear(animated);
  if (!isPushed()) {
    const auto stage = Stage::defaultStage().getCurrentStageString();
    const auto year = storedExamYear().value_or(0);
    // requireNotRefresh_ holds back a single check: it is cleared by the end of this method, so
    // the next appearance compares again.
    if (!requireNotRefresh_ && (!tabPageIsCurrent() || stage != currentStage_ || year != currentYear_)) {
      setUrl(coursePageAddress());
      loadUrl(*url());
      currentYear_ = year;
      currentStage_ = stage;
      requireNotRefresh_ = false;
      return;
    }
  } else {
    auto weak = weakAs<LectureController>();
    leftBarButtonItem_ = platform::UIBarButtonItem::itemWithImage(
        platform::UIImage::imageNamed("navigation_back_button_day"), platform::UIBarButtonItemStyle::Plain, weak,
        [weak](platform::UIBarButtonItem&) {
          if (auto screen = weak.lock()) screen->leftBarButtonItemClick();
        });
    navigationItem().setLeftBarButtonItem(leftBarButtonItem_);
    if (webView()) {
      webView()->pageHost().setBounces(false);
    } else if (classicWebView()) {
      classicWebView()->pageHost().setBounces(false);
    }
  }
  requireNotRefresh_ = false;
}

void LectureController::viewDidAppear(bool animated) {
  ProgressWebViewController::viewDidAppear(animated);
  if (!cachedRefreshUrl_) return;
  // Taken out and reset before loading, so each address sent back loads once. This runs after
  // viewWillAppear, so the store page is requested after any course page reload started there.
  auto address = std::move(*cachedRefreshUrl_);
  cachedRefreshUrl_.reset();
  loadUrl(address);
}

void LectureController::viewDidDisappear(bool animated) { BaseThemableController::viewDidDisappear(animated); }

// Loads the address remembered at viewDidLoad or from the last link followed in place, which need
// not be the page now showing.
void LectureController::refreshControlAction() {
  if (url() && cachedLatestUrl_) loadUrl(*cachedLatestUrl_);
}

// Goes back through the page history first; with none left, a pushed screen closes and the tab
// page stays as it is.
void LectureController::leftBarButtonItemClick() {
  if (canGoBack()) {
    if (webView()) {
      webView()->goBack();
    } else {
      classicWebView()->goBack();
    }
    return;
  }
  if (isPushed()) dismiss(true);
}

bool LectureController::handleData(const nlohmann::json& data, const std::string&) {
  if (!data.is_object() || !data.contains("refresh_url")) return false;
  if (const auto& address = platform::fieldOf(data, "refresh_url"); address.is_string()) {
    cachedRefreshUrl_ = platform::stringValue(address).value_or("");
  }
  // Data with the key counts as handled even when its value is not a string; an address already
  // waiting then stays.
  return true;
}

bool LectureController::confirmsPayments() const {
  // Only once the Alipay app is there to pay in.
  return platform::URLOpener::shared().canOpenURL("alipay://");
}

// The order matters: payment addresses go to the base class before any course rule sees them, and
// the store index check precedes the link rules. Returning false cancels the load in this view.
bool LectureController::decideNavigation(const platform::WebNavigation& request, bool linkActivated) {
  const auto& address = request.url;
  if (address.rfind("iospay:", 0) == 0) return ProgressWebViewController::decideNavigation(request, linkActivated);
  // Does not ask for linkActivated, so a redirect or script that reaches the store index closes
  // the screen as well as a tap.
  if (isPushed() && isStoreIndex(address)) {
    closeAfterStoreIndex(address);
    return false;
  }
  if (linkActivated) {
    if (!isPushed() && !isStoreIndex(address)) {
      // Coming back from the pushed screen would otherwise run the refresh check and could replace
      // the page the user left. The classic view does not set this.
      if (!usesClassicWebView()) requireNotRefresh_ = true;
      auto course = LectureController::newInstance();
      course->setUrl(address);
      startViewController(course, true);
      return false;
    }
    // A link followed in place becomes the page that pulling down reloads.
    cachedLatestUrl_ = address;
  }
  return ProgressWebViewController::decideNavigation(request, linkActivated);
}

void LectureController::closeAfterStoreIndex(const std::string& address) {
  // Sent before closing, so the address is already waiting when the tab appears again.
  if (CCTPDelegate()) sendData({{"refresh_url", address}});
  auto* navigation = navigationController();
  if (!navigation) {
    dismissViewControllerAnimated(true);
    return;
  }
  // The root of a navigation stack cannot be popped, so in that case the screen is dismissed
  // instead.
  if (!navigation->viewControllers().empty() && navigation->viewControllers().front().get() == this) {
    dismissViewControllerAnimated(true);
  } else {
    navigation->popViewControllerAnimated(true);
  }
}

void LectureController::endRefreshing() {
  // The control is null until viewDidLoad has made it.
  if (refreshControl_) refreshControl_->endRefreshing();
}

void LectureController::webViewDidFinishNavigation(platform::WKWebView& webView) {
  ProgressWebViewController::webViewDidFinishNavigation(webView);
  endRefreshing();
}

void LectureController::webViewDidFailNavigation(platform::WKWebView& webView, const platform::WebLoadError& error) {
  ProgressWebViewController::webViewDidFailNavigation(webView, error);
  endRefreshing();
}

void LectureController::webViewDidFinishLoad(platform::UIWebView& webView) {
  ProgressWebViewController::webViewDidFinishLoad(webView);
  endRefreshing();
}

void LectureController::webViewDidFailLoadWithError(platform::UIWebView&, const platform::WebLoadError&) {
  endRefreshing();
}

}  // namespace zelvo
