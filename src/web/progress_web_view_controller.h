#pragma once

#include <memory>
#include <optional>
#include <string>

#include "src/frame/base/base_themable_controller.h"
#include "src/web/zelvo_web_view.h"

namespace zelvo {

// The screen that shows one page of the server, titled by its opener: the page loads with the
// app's request headers when the screen's view loads.
class ProgressWebViewController : public BaseThemableController {
 public:
  static std::shared_ptr<ProgressWebViewController> newInstance() {
    return BaseThemableController::newInstance<ProgressWebViewController>();
  }

  const std::optional<std::string>& url() const { return url_; }
  void setUrl(std::optional<std::string> url) { url_ = std::move(url); }
  const std::shared_ptr<ZelvoWebView>& webView() const { return webView_; }

  void viewDidLoad() override;
  void loadUrl(const std::string& url);

 private:
  std::optional<std::string> url_;
  std::shared_ptr<ZelvoWebView> webView_;
};

}  // namespace zelvo
