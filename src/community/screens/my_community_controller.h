#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/scroll_view.h"
#include "src/controls/title_page_control.h"
#include "src/frame/base/base_themable_controller.h"

namespace zelvo {

// An earlier shell of the forum trace: the same three tab titles over an empty paging area. A tab
// tap does nothing.
class MyCommunityController : public BaseThemableController,
                              public TitlePageControlDelegate,
                              public platform::UIScrollViewDelegate {
 public:
  static constexpr double kStripHeight = 43;

  const std::shared_ptr<TitlePageControl>& titlePageControl() const { return titlePageControl_; }
  const std::shared_ptr<platform::UIScrollView>& scrollView() const { return scrollView_; }

  void loadView() override;
  void reloadThemableResource(ThemeRes& res) override;

  void titlePageControl(TitlePageControl& control, std::int64_t position) override {}
  void scrollViewDidScroll(platform::UIScrollView& scrollView) override;
  void scrollViewDidEndDecelerating(platform::UIScrollView& scrollView) override {}
  void scrollViewDidEndScrollingAnimation(platform::UIScrollView& scrollView) override {}

 private:
  std::shared_ptr<TitlePageControl> titlePageControl_;
  std::shared_ptr<platform::UIScrollView> scrollView_;
  // Set once the pull past the first page has closed the screen.
  bool closingByPull_ = false;
};

}  // namespace zelvo
