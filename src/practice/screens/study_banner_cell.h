#pragma once

#include <memory>

#include "platform/ui/image_view.h"
#include "platform/ui/page_control.h"
#include "src/controls/cycle_scroll_view.h"
#include "src/controls/zv_table_view_cell.h"

namespace zelvo {

// The first row of the study tree: the carousel of the daily-question card and the banners over
// a placeholder picture, with page dots at its bottom. As high as the placeholder is at the
// screen's width.
class StudyBannerCell : public ZVTableViewCell {
 public:
  static constexpr double kPageControlHeight = 20;

  explicit StudyBannerCell(platform::UITableViewCellStyle style = platform::UITableViewCellStyle::Default,
                           std::string reuseIdentifier = reuseID<StudyBannerCell>());

  std::shared_ptr<CycleScrollView> cycleScrollView() const { return cycleScrollView_.lock(); }
  std::shared_ptr<platform::UIImageView> holder() const { return holder_.lock(); }
  std::shared_ptr<platform::UIPageControl> pageControl() const { return pageControl_.lock(); }

  // The screen's width times the placeholder's height-to-width ratio.
  static double bannerHeight();
  double getCellHeight() const override { return bannerHeight(); }
  void layoutSubviews() override;

 private:
  std::weak_ptr<CycleScrollView> cycleScrollView_;
  std::weak_ptr<platform::UIImageView> holder_;
  std::weak_ptr<platform::UIPageControl> pageControl_;
};

}  // namespace zelvo
