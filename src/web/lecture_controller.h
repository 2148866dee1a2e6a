#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/refresh_control.h"
#include "src/web/progress_web_view_controller.h"

namespace zelvo {

// The course tab of web pages: the tab screen shows the course page of the stage and exam year
// and opens every course link as a pushed course screen, so the tab page stays put; a pushed
// screen that reaches the store's product index closes and has the tab show that store page;
// order links pay as on the web page screen, the alert only where the Alipay app is installed;
// the page reloads when pulled down. Nothing opens it yet.
class LectureController : public ProgressWebViewController {
 public:
  static constexpr const char* kStorePath = "/order/store/products/index";

  static std::shared_ptr<LectureController> newInstance() {
    return ProgressWebViewController::newInstance<LectureController>();
  }
  // The course page of the global host for the stage, with the stored user's exam year when a
  // user record is stored.
  static std::string coursePageAddress();

  const std::shared_ptr<platform::UIRefreshControl>& refreshControl() const { return refreshControl_; }
  void setRefreshControl(std::shared_ptr<platform::UIRefreshControl> control) { refreshControl_ = std::move(control); }
  const std::optional<std::string>& cachedLatestUrl() const { return cachedLatestUrl_; }
  const std::optional<std::string>& currentStage() const { return currentStage_; }
  std::int64_t currentYear() const { return currentYear_; }
  bool requireNotRefresh() const { return requireNotRefresh_; }
  const std::optional<std::string>& cachedRefreshUrl() const { return cachedRefreshUrl_; }
  const std::shared_ptr<platform::UIBarButtonItem>& leftBarButtonItem() const { return leftBarButtonItem_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  // Unlike the web page screen's, the page, its delegates and the URL cache stay.
  void viewDidDisappear(bool animated) override;

  void refreshControlAction();
  void leftBarButtonItemClick();
  // {"refresh_url"} of a pushed screen: the store page the tab loads when it next appears.
  bool handleData(const nlohmann::json& data, const std::string& fromController) override;

  void webViewDidFinishNavigation(platform::WKWebView& webView) override;
  void webViewDidFailNavigation(platform::WKWebView& webView, const platform::WebLoadError& error) override;
  void webViewDidFinishLoad(platform::UIWebView& webView) override;
  // No 404 view here: only the pull ends.
  void webViewDidFailLoadWithError(platform::UIWebView& webView, const platform::WebLoadError& error) override;

 protected:
  bool decideNavigation(const platform::WebNavigation& request, bool linkActivated) override;
  bool confirmsPayments() const override;

 private:
  // Whether a course screen opened this one; the tab screen is the one that was not.
  bool isPushed() const { return hidesBottomBarWhenPushed(); }
  bool tabPageIsCurrent() const;
  void closeAfterStoreIndex(const std::string& address);
  void endRefreshing();

  std::shared_ptr<platform::UIRefreshControl> refreshControl_;
  std::optional<std::string> cachedLatestUrl_;
  std::optional<std::string> currentStage_;
  std::int64_t currentYear_ = 0;
  bool requireNotRefresh_ = false;
  std::optional<std::string> cachedRefreshUrl_;
  std::shared_ptr<platform::UIBarButtonItem> leftBarButtonItem_;
};

}  // namespace zelvo
