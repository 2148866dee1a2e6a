/*
 * Loads pages with the app's headers and passes what happens in them to native code. Once
 * initJSBridgewithHandler has run, the Bridge is the platform delegate: navigation events go on to
 * the screen's delegate, and page messages go to routeMessage. There the screen's handler has
 * first say, and the process-wide common handler, or ZelvoCommonJSInterface without one, gets what
 * it declines. Bundle pages are resolved to a file address and take the same loadRequest path as
 * other pages.
 */
#include "src/web/zelvo_web_view.h"

#include <filesystem>

#include "platform/foundation/ascii_text.h"
#include "platform/foundation/log.h"
#include "platform/foundation/shared_instance.h"
#include "platform/web/web_bundle.h"
#include "src/core/net/request_headers.h"
#include "src/web/app_user_agent.h"
#include "src/web/common_js_interface.h"

namespace zelvo {

using platform::UIWebView;
using platform::WebLoadError;
using platform::WebNavigation;
using platform::WebNavigationType;

namespace {

// Wraps the handler so that one instance can be shared by every view in the process; an empty
// handler means ZelvoCommonJSInterface.
struct CommonHandlerSlot {
  ZelvoWebView::CommonHandler handler;
};

CommonHandlerSlot& commonHandlerSlot() {
  static platform::SharedInstance<CommonHandlerSlot> shared;
  return shared.get();
}

}  // namespace

// The web view's platform delegate once the bridge is made: routes page messages and passes
// navigation events on to the screen's delegate. Owned by the view it serves.
class ZelvoWebView::Bridge : public platform::UIWebViewDelegate {
 public:
  // Keeps a plain reference, which holds because the view owns the bridge through bridge_; a
  // bridge kept beyond its view would refer to a dead object.
  explicit Bridge(ZelvoWebView& view) : view_(view) {}

  bool webViewShouldStartLoadWithRequest(UIWebView&, const WebNavigation& request,
                                         WebNavigationType type) override {
    // The screen's delegate is held weakly, so each event locks it for the length of the call.
    // With no delegate, navigation is allowed.
    auto delegate = view_.zelvoWebViewDelegate();
    return !delegate || delegate->webViewShouldStartLoadWithRequest(view_, request, type);
  }
  void webViewDidStartLoad(UIWebView&) override {
    if (auto delegate = view_.zelvoWebViewDelegate()) delegate->webViewDidStartLoad(view_);
  }
  void webViewDidFinishLoad(UIWebView&) override {
    if (auto delegate = view_.zelvoWebViewDelegate()) delegate->webViewDidFinishLoad(view_);
  }
  void webViewDidFailLoadWithError(UIWebView&, const WebLoadError& error) override {
    if (auto delegate = view_.zelvoWebViewDelegate()) {
      delegate->webViewDidFailLoadWithError(view_, error);
    }
  }
  void webViewDidPullPastBottom(UIWebView&, double distance) override {
    if (auto delegate = view_.zelvoWebViewDelegate()) {
      delegate->webViewDidPullPastBottom(view_, distance);
    }
  }
  void webViewDidPullPastTop(UIWebView&, double distance) override {
    if (auto delegate = view_.zelvoWebViewDelegate()) delegate->webViewDidPullPastTop(view_, distance);
  }
  // Messages stop at the view itself; the screen's delegate is not told of them.
  void webViewDidReceiveMessage(UIWebView&, const nlohmann::json& data,
                                BridgeReply reply) override {
    view_.routeMessage(data, reply);
  }

 private:
  ZelvoWebView& view_;
};

// Affects all views at once, those already made included, since the slot is read anew for each
// message. An empty handler brings the default back.
void ZelvoWebView::setCommonHandler(CommonHandler handler) {
  commonHandlerSlot().handler = std::move(handler);
}

ZelvoWebView::ZelvoWebView() : ZelvoWebView(platform::CGRect{}) {}

// The user agent is set during construction, so it is in place before a caller can start a load.
ZelvoWebView::ZelvoWebView(const platform::CGRect& frame) : UIWebView(frame) {
  useAppUserAgent(*this);
}

ZelvoWebView::~ZelvoWebView() = default;

void ZelvoWebView::initJSBridgewithHandler(std::shared_ptr<BaseJavascriptHandler> handler) {
  // The handler is stored before the delegate is set, so the first message to arrive already finds
  // it.
  adhocHandler_ = std::move(handler);
  bridge_ = std::make_shared<Bridge>(*this);
  setDelegate(bridge_);
}

void ZelvoWebView::routeMessage(const nlohmann::json& data, const BridgeReply& reply) {
  // Parsing runs without exceptions: broken text gives a discarded value and data that is no
  // string gives null, and neither is an object, so the one check below drops both. The text "[1]"
  // parses but is dropped too, being an array.
  auto message = data.is_string() ? nlohmann::json::parse(data.get<std::string>(), nullptr, false)
                                  : nlohmann::json();
  if (!message.is_object()) {
    // Says why, never what the page sent.
    platform::writeLog(platform::LogLevel::Warning, "web",
                       "a page message was dropped: it is not the text of a JSON object");
    return;
  }
  // A true result means the handler took the message, and nothing further sees it. False passes
  // the same message and reply on.
  if (adhocHandler_ && adhocHandler_->processJavascriptMessage(message, reply)) return;
  auto& common = commonHandlerSlot().handler;
  if (common) {
    common(message, reply);
  } else {
    ZelvoCommonJSInterface::processJavascriptMessage(message, reply);
  }
}

void ZelvoWebView::loadRequest(const platform::WebRequest& request) {
  auto copy = request;
  RequestHeaders::accessAllHeadersWithBlock([&](const std::string& name, const std::string& value) {
    // Header names are compared without regard to case, so an app header "X-A" replaces a caller's
    // "x-a" instead of travelling beside it. Erasing before adding leaves one entry for each app
    // header.
    std::erase_if(copy.headers,
                  [&](const auto& header) { return platform::equalsIgnoringCase(header.first, name); });
    copy.headers.emplace_back(name, value);
  });
  // The qualified call reaches the base loader; an unqualified one would come back into this
  // override without end.
  UIWebView::loadRequest(copy);
}

std::shared_ptr<platform::NSBundle> ZelvoWebView::getWebBundle() {
  auto path = platform::NSBundle::mainBundle()->pathForResource("web", "bundle");
  return path ? platform::NSBundle::bundleWithPath(*path) : nullptr;
}

void ZelvoWebView::loadHtmlFromLocal(const std::string& fileName, const std::string& baseURL) {
  // Only a file at the bundle's top is one of its pages.
  if (fileName.find('/') != std::string::npos || fileName.find("..") != std::string::npos) return;
  auto bundle = getWebBundle();
  if (!bundle) return;
  // The bundle lookup takes name and extension apart, the latter without its dot: "index.html"
  // becomes "index" and "html", and "a.b.html" becomes "a.b" and "html".
  auto stem = std::filesystem::path(fileName).stem().string();
  auto extension = std::filesystem::path(fileName).extension().string();
  if (!extension.empty()) extension.erase(0, 1);
  auto path = bundle->pathForResource(stem, extension);
  std::error_code error;
  // The error_code overload reports a failed file check as false instead of throwing, and a
  // directory of that name is refused as well.
  if (!path || !std::filesystem::is_regular_file(*path, error)) return;
  loadRequest({platform::fileURLForPath(*path), {}});
}

std::string ZelvoWebView::invokeJSfunction(const std::string& script) {
  return stringByEvaluatingJavaScriptFromString(script);
}

}  // namespace zelvo
