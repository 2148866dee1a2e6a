#include "src/web/progress_web_view_controller.h"

#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"

namespace zelvo {

void ProgressWebViewController::viewDidLoad() {
  BaseThemableController::viewDidLoad();
  const double barHeight = navigationController() ? navigationController()->navigationBar()->frame().height() : 0;
  const double height = platform::UIScreen::mainScreen().bounds().height() - 20 - barHeight;
  webView_ = std::make_shared<ZelvoWebView>(platform::CGRect::make(0, 0, view()->bounds().width(), height));
  view()->addSubview(webView_);
  if (url_ && !url_->empty()) loadUrl(*url_);
}

void ProgressWebViewController::loadUrl(const std::string& url) {
  // The web view sets the app's request headers on every request it loads.
  webView_->loadRequest(platform::WebRequest{url, {}});
}

}  // namespace zelvo
