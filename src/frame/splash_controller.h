#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/page_control.h"
#include "platform/ui/scroll_view.h"
#include "src/frame/base/base_themable_controller.h"

namespace zelvo {

// The first-run guide: full-screen pictures to swipe through, with page dots. Pulling the last
// picture 40 points or more past its end clears "first_visit" and closes the guide, once. A
// guide without pictures does the same as soon as it has appeared.
class SplashController : public BaseThemableController, public platform::UIScrollViewDelegate {
 public:
  // How far past the last picture's end the pull closes the guide.
  static constexpr double kClosingPull = 40;

  SplashController() = default;
  // A name's "%d" becomes the page index ("guide_%d.png"); other names are used as they are.
  explicit SplashController(std::vector<std::string> imagesNames);
  static std::shared_ptr<SplashController> initWithImagesNames(std::vector<std::string> imagesNames) {
    return std::make_shared<SplashController>(std::move(imagesNames));
  }

  const std::vector<std::string>& imagesNames() const { return imagesNames_; }
  void setImagesNames(std::vector<std::string> names) { imagesNames_ = std::move(names); }
  // The width of the laid-out pages, in whole points.
  std::int64_t scrollViewContentWidth() const { return scrollViewContentWidth_; }
  const std::shared_ptr<platform::UIScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<platform::UIPageControl>& pageControl() const { return pageControl_; }

  bool shouldHideNavigationBar() const override { return true; }
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void scrollViewDidScroll(platform::UIScrollView& scrollView) override;

 private:
  // Stores that the guide was seen and closes it; only the first call does anything.
  void finish();

  std::vector<std::string> imagesNames_;
  std::int64_t scrollViewContentWidth_ = 0;
  std::shared_ptr<platform::UIScrollView> scrollView_;
  std::shared_ptr<platform::UIPageControl> pageControl_;
  bool finished_ = false;
};

}  // namespace zelvo
