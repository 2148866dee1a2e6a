#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/activity_indicator_view.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/segmented_control.h"
#include "src/core/db/user_info_entity.h"
#include "src/frame/base/base_theme_controller.h"
#include "src/web/zelvo_web_view.h"

namespace zelvo {

// The server's two ranking lists side by side in a paged area: the user's exam region ("学区榜")
// and the whole country ("题霸榜"), switched by a segmented control in the bar or by swiping.
// The record, the region and the stage are read once, when the screen is built. The pages are
// the server's and get no bridge.
class RankController : public BaseThemeController,
                       public platform::UIScrollViewDelegate,
                       public platform::UIWebViewDelegate {
 public:
  static constexpr double kSegmentWidth = 150;
  static constexpr double kSegmentHeight = 30;

  // The region list's address for a region ("北京" when none) and the nationwide list's, on the
  // global host with the current stage's word, escaped as a whole.
  static std::string regionPageAddress(const std::optional<std::string>& region);
  static std::string nationPageAddress();

  const std::optional<UserInfoEntity>& userInfoEntity() const { return userInfoEntity_; }
  const std::shared_ptr<platform::UISegmentedControl>& segmentControl() const { return segmentControl_; }
  const std::shared_ptr<platform::UIScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<ZelvoWebView>& webView0() const { return webView0_; }
  const std::shared_ptr<ZelvoWebView>& webView1() const { return webView1_; }
  const std::shared_ptr<platform::UIActivityIndicatorView>& indicatorView0() const { return indicatorView0_; }
  const std::shared_ptr<platform::UIActivityIndicatorView>& indicatorView1() const { return indicatorView1_; }

  void viewDidLoad() override;
  // Scrolls, animated, to the page of the selected segment.
  void clickSegmentControl();

  // The segment follows the page more than half in view.
  void scrollViewDidScroll(platform::UIScrollView& scrollView) override;
  void webViewDidStartLoad(platform::UIWebView& webView) override;
  // A failed load leaves its indicator running.
  void webViewDidFinishLoad(platform::UIWebView& webView) override;

 private:
  std::shared_ptr<ZelvoWebView> makePage(const platform::CGRect& frame, const std::string& address);
  std::shared_ptr<platform::UIActivityIndicatorView> makeIndicator(const platform::CGRect& frame, std::uint32_t argb);
  const std::shared_ptr<platform::UIActivityIndicatorView>& indicatorOf(const platform::UIWebView& webView) const;

  std::optional<UserInfoEntity> userInfoEntity_;
  std::shared_ptr<platform::UISegmentedControl> segmentControl_;
  std::shared_ptr<platform::UIScrollView> scrollView_;
  std::shared_ptr<ZelvoWebView> webView0_;
  std::shared_ptr<ZelvoWebView> webView1_;
  std::shared_ptr<platform::UIActivityIndicatorView> indicatorView0_;
  std::shared_ptr<platform::UIActivityIndicatorView> indicatorView1_;
};

}  // namespace zelvo
