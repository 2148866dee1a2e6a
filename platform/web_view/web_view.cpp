/*
 * Shows one browser page in a view by passing work both ways between the view and its page host.
 * Size, background colour, loads, scripts and touches go to the host. Its reports come back
 * through HostEvents, which hands them to the delegate if one is alive, while frames, progress
 * changes and pulls past the top also or only serve the view itself. Frames arrive as encoded
 * images and end as the layer's contents; the host is asked to stream them only while the app-wide
 * drawing flag is on and the view is in a window.
 */
#include "platform/web_view/web_view.h"

#include "platform/foundation/ascii_text.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/shared_instance.h"
#include "platform/foundation/url_opener.h"
#include "platform/graphics/image_codec.h"
#include "platform/ui/screen.h"
#include "platform/ui/touch.h"

namespace zelvo::platform {

namespace {

constexpr const char* kDrawsPagesDidChange = "UIWebViewDrawsPagesOnScreenDidChange";

// Needs something after the colon: "TEL:123" counts, a bare "tel:" does not.
bool isTelephoneLink(const std::string& url) {
  return url.size() > 4 && equalsIgnoringCase(std::string_view(url).substr(0, 4), "tel:");
}

struct DrawsPages {
  bool on = false;
};

// One flag for all web views. It starts off, and each view reads it again when
// kDrawsPagesDidChange is posted.
DrawsPages& drawsPages() {
  static SharedInstance<DrawsPages> shared;
  return shared.get();
}

}  // namespace

// Passes the host's reports on to the view's delegate. Owned by the view; the host holds it
// weakly, so nothing arrives once the view is gone.
class UIWebView::HostEvents : public PageHostDelegate {
 public:
  explicit HostEvents(UIWebView& view) : view_(view) {}

  bool pageHostShouldStartNavigation(PageHost&, const WebNavigation& navigation) override {
    auto delegate = view_.delegate();
    // With no delegate the navigation is allowed. The local shared pointer keeps the delegate
    // alive through the call, even if its owner lets go of it meanwhile.
    const bool allowed =
        !delegate || delegate->webViewShouldStartLoadWithRequest(view_, navigation, navigation.type);
    // The view offers the call of an allowed telephone link; the page stays.
    if (allowed && isTelephoneLink(navigation.url)) URLOpener::shared().openURL(navigation.url);
    return allowed;
  }
  void pageHostDidStartLoad(PageHost&) override {
    if (auto delegate = view_.delegate()) delegate->webViewDidStartLoad(view_);
  }
  void pageHostDidFinishLoad(PageHost&) override {
    if (auto delegate = view_.delegate()) delegate->webViewDidFinishLoad(view_);
  }
  void pageHostDidFailLoad(PageHost&, const WebLoadError& error) override {
    // Logged before the delegate is looked up, so a failure leaves a trace even when nobody
    // listens.
    writeLog(LogLevel::Warning, "web",
             "loading " + addressForLog(error.url) + " failed: " + error.description);
    if (auto delegate = view_.delegate()) delegate->webViewDidFailLoadWithError(view_, error);
  }
  void pageHostDidReceiveMessage(PageHost&, const nlohmann::json& data,
                                 BridgeReply reply) override {
    if (auto delegate = view_.delegate()) {
      delegate->webViewDidReceiveMessage(view_, data, std::move(reply));
    }
  }
  void pageHostDidPullPastBottom(PageHost&, double distance) override {
    if (auto delegate = view_.delegate()) delegate->webViewDidPullPastBottom(view_, distance);
  }
  void pageHostDidPullPastTop(PageHost&, double distance) override {
    // The view goes first, so a pull that sets off the refresh control has already done so when
    // the delegate hears of it.
    view_.pulledPastTop(distance);
    if (auto delegate = view_.delegate()) delegate->webViewDidPullPastTop(view_, distance);
  }
  // The value is left aside: observers are told only that the key changed and read
  // estimatedProgress(), which asks the host.
  void pageHostDidChangeProgress(PageHost&, double) override {
    view_.didChangeValueForKey("estimatedProgress");
  }
  void pageHostDidDrawFrame(PageHost&, const std::string& image) override {
    view_.showFrame(image);
  }

 private:
  UIWebView& view_;
};

void UIWebView::setDrawsPagesOnScreen(bool draws) {
  // Setting the present value again posts nothing, so the views do not redo their screencast for
  // no change.
  if (drawsPages().on == draws) return;
  // Stored before the post, because the observers call updateScreencast, which reads the flag and
  // not the notification.
  drawsPages().on = draws;
  NSNotificationCenter::defaultCenter().postNotificationName(kDrawsPagesDidChange);
}

bool UIWebView::drawsPagesOnScreen() { return drawsPages().on; }

UIWebView::UIWebView() : UIWebView(CGRect{}) {}

UIWebView::UIWebView(const CGRect& frame)
    : UIView(frame), host_(makePageHost()), events_(std::make_shared<HostEvents>(*this)) {
  host_->setDelegate(events_);
  // The host may outlive the view (a test keeps it), so the observer leaves with the view.
  contentSizeObserver_ = host_->addContentSizeObserver([this](CGSize) { didChangeValueForKey("contentSize"); });
  // The base constructor took the frame without passing through this class's setFrame, so the host
  // learns its first size here.
  updateViewport();
  // The observer goes with the view, so the callback never outlives it.
  NSNotificationCenter::defaultCenter().addObserver(
      observer_, kDrawsPagesDidChange, [this](const NSNotification&) { updateScreencast(); });
}

UIWebView::~UIWebView() { host_->removeContentSizeObserver(contentSizeObserver_); }

void UIWebView::setFrame(const CGRect& frame) {
  // The base goes first: updateViewport reads bounds(), which must already be the new ones.
  UIView::setFrame(frame);
  updateViewport();
}

void UIWebView::setBounds(const CGRect& bounds) {
  UIView::setBounds(bounds);
  updateViewport();
}

void UIWebView::setBackgroundColor(std::optional<UIColor> color) {
  UIView::setBackgroundColor(color);
  // A view without a colour keeps none itself, but the page gets white behind it.
  host_->setBackgroundColor(color.value_or(UIColor::whiteColor()));
}

void UIWebView::updateViewport() {
  // The size goes over in points with the scale beside it: a 320 by 480 view on a screen of scale
  // 2 is passed as 320 by 480 and 2, not as 640 by 960.
  if (host_) host_->setViewport(bounds().size, UIScreen::mainScreen().scale());
}

void UIWebView::didMoveToWindow() { updateScreencast(); }

// Works from the present state, not from what changed, so moving to a window and turning the flag
// on may come in either order.
void UIWebView::updateScreencast() { host_->setScreencasting(drawsPagesOnScreen() && window()); }

void UIWebView::updateContentsForScreenshot() {
  // Asks for a single picture and waits for it, so it does not depend on the screencast running.
  // When none comes, the old contents stay.
  if (auto page = host_->captureScreenshotAndWait()) showFrame(*page);
}

void UIWebView::showFrame(const std::string& image) {
  auto bitmap = image_codec::decode(image);
  // An image that cannot be decoded leaves the last good frame showing.
  if (!bitmap) return;
  // The browser may send fewer pixels than the screen has; the frame covers the view either way.
  auto width = bounds().size.width;
  // Pixels per point of this frame: 640 pixels over a width of 320 give 2, and 480 pixels give
  // 1.5, so both measure 320 points. A view of no width takes the screen's scale instead of
  // dividing by zero.
  auto scale = width > 0 ? bitmap->width() / width : UIScreen::mainScreen().scale();
  layer().setContents(imageWithBitmap(bitmap, scale));
}

void UIWebView::loadRequest(const WebRequest& request) { host_->loadRequest(request); }

void UIWebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
  host_->loadHTMLString(html, baseURL);
}

std::string UIWebView::stringByEvaluatingJavaScriptFromString(const std::string& script) {
  return host_->evaluateScriptAndWait(script);
}

void UIWebView::setRefreshControl(std::shared_ptr<UIRefreshControl> control) {
  // The old control leaves the view before its pointer is replaced; passing null therefore just
  // removes it.
  if (refreshControl_) refreshControl_->removeFromSuperview();
  refreshControl_ = std::move(control);
  if (!refreshControl_) return;
  // The width is today's; the flexible mask below lets it follow later changes of the view.
  refreshControl_->setFrame({{0, 0}, {bounds().size.width, UIRefreshControl::kHeight}});
  refreshControl_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
  // Touches go on to the page under it.
  refreshControl_->setUserInteractionEnabled(false);
  addSubview(refreshControl_);
}

void UIWebView::pulledPastTop(double distance) {
  // A pull of exactly the threshold counts. One made during a refresh is ignored, so the action is
  // not sent twice for it.
  if (!refreshControl_ || refreshControl_->isRefreshing() || distance < UIRefreshControl::kThreshold) return;
  // Begins before the action is sent, so a handler that ends the refresh at once ends one that has
  // begun.
  refreshControl_->beginRefreshing();
  refreshControl_->sendActionsForControlEvents(UIControlEventValueChanged);
}

// --- Touches: the first finger down is the page's, until it lifts ---

void UIWebView::sendTouches(const TouchSet& touches, WebTouchPhase phase) {
  for (const auto& touch : touches) {
    // Only a touch that begins can become the page's finger. If 5 and then 7 go down, 5 is taken
    // and 7 ignored; when 5 lifts, 7 does not take over, and the page waits for a new touch.
    if (phase == WebTouchPhase::Began && !finger_) finger_ = touch->identifier();
    if (!finger_ || touch->identifier() != *finger_) continue;
    host_->sendTouch(phase, touch->locationInView(this));
    // Forgotten only after the host has been sent the end, so the page sees its touch finished.
    if (phase == WebTouchPhase::Ended || phase == WebTouchPhase::Cancelled) finger_.reset();
  }
}

void UIWebView::touchesBegan(const TouchSet& touches, UIEvent*) {
  sendTouches(touches, WebTouchPhase::Began);
  // Typing then reaches whatever field of the page the touch focused.
  becomeFirstResponder();
}

void UIWebView::touchesMoved(const TouchSet& touches, UIEvent*) {
  sendTouches(touches, WebTouchPhase::Moved);
}

void UIWebView::touchesEnded(const TouchSet& touches, UIEvent*) {
  sendTouches(touches, WebTouchPhase::Ended);
}

void UIWebView::touchesCancelled(const TouchSet& touches, UIEvent*) {
  sendTouches(touches, WebTouchPhase::Cancelled);
}

}  // namespace zelvo::platform
