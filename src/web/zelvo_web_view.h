#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/bundle.h"
#include "platform/web_view/web_view.h"
#include "src/web/javascript_handler.h"

namespace zelvo {

// The page view of pages that talk to the native side: page messages go to the showing
// screen's handler first and then to the common commands; every load carries the app's
// request headers; pages come from the local web bundle.
class ZelvoWebView : public platform::UIWebView {
 public:
  // Where messages no screen handler took go; ZelvoCommonJSInterface unless a test set another.
  using CommonHandler =
      std::function<bool(const nlohmann::json& message, const BridgeReply& callback)>;
  static void setCommonHandler(CommonHandler handler);

  ZelvoWebView();
  explicit ZelvoWebView(const platform::CGRect& frame);
  ~ZelvoWebView() override;

  // Makes the bridge with the screen's handler (may be null). Called once, before the first load.
  void initJSBridgewithHandler(std::shared_ptr<BaseJavascriptHandler> handler);

  // Loads the request with the app's request headers set on it, replacing same-named ones.
  void loadRequest(const platform::WebRequest& request) override;
  // Loads the page of that name from the web bundle; a name the bundle does not hold loads
  // nothing. The base URL has no effect.
  void loadHtmlFromLocal(const std::string& fileName, const std::string& baseURL);
  void loadHtmlFromLocal(const std::string& fileName) { loadHtmlFromLocal(fileName, ""); }
  // The web bundle, looked up anew on every call; nullptr when the app has none.
  static std::shared_ptr<platform::NSBundle> getWebBundle();

  // The script's result as text, "" when it yields nothing or fails.
  std::string invokeJSfunction(const std::string& script);

  const std::shared_ptr<BaseJavascriptHandler>& adhocHandler() const { return adhocHandler_; }
  void setAdhocHandler(std::shared_ptr<BaseJavascriptHandler> handler) {
    adhocHandler_ = std::move(handler);
  }
  std::shared_ptr<platform::UIWebViewDelegate> zelvoWebViewDelegate() const {
    return zelvoWebViewDelegate_.lock();
  }
  void setZelvoWebViewDelegate(std::weak_ptr<platform::UIWebViewDelegate> delegate) {
    zelvoWebViewDelegate_ = std::move(delegate);
  }
  bool shouldFitContentSize() const { return shouldFitContentSize_; }
  void setShouldFitContentSize(bool fit) { shouldFitContentSize_ = fit; }

 private:
  class Bridge;
  void routeMessage(const nlohmann::json& data, const BridgeReply& reply);

  std::shared_ptr<Bridge> bridge_;
  std::shared_ptr<BaseJavascriptHandler> adhocHandler_;
  std::weak_ptr<platform::UIWebViewDelegate> zelvoWebViewDelegate_;
  bool shouldFitContentSize_ = false;
};

}  // namespace zelvo
