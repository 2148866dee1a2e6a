#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/graphics/font.h"
#include "platform/graphics/image.h"
#include "platform/ui/activity_indicator_view.h"
#include "platform/ui/view.h"

namespace zelvo {

class PopoverView;

// Every call is optional.
class PopoverViewDelegate {
 public:
  virtual ~PopoverViewDelegate() = default;
  // An item was tapped: its index among the stacked items.
  virtual void popoverView(PopoverView& popover, std::int64_t index) {}
  virtual void popoverViewWillDismiss(PopoverView& popover) {}
  virtual void popoverViewDidDismiss(PopoverView& popover) {}
};

// A bubble laid over the whole screen next to a point, holding a stack of items (menu rows,
// texts, strings or any views), optionally under a title band. A tap on an item highlights it and
// reports its index; a tap outside the bubble closes it with a shrinking fade. While open it can
// trade its items for a spinner, a picture, an error or a success mark. The host view holds it
// while it shows.
class PopoverView : public platform::UIView {
 public:
  using Views = std::vector<std::shared_ptr<platform::UIView>>;
  using Texts = std::vector<std::string>;

  static platform::UIFont itemFont();
  static platform::UIFont titleFont();
  static platform::UIColor itemGrey();

  // Each makes a popover, shows it at the point of the view, then sets the delegate.
  static std::shared_ptr<PopoverView> showPopoverAtPoint(platform::CGPoint point, platform::UIView& inView,
                                                         const std::string& text,
                                                         std::weak_ptr<PopoverViewDelegate> delegate);
  static std::shared_ptr<PopoverView> showPopoverAtPoint(platform::CGPoint point, platform::UIView& inView,
                                                         const std::string& title, const std::string& text,
                                                         std::weak_ptr<PopoverViewDelegate> delegate);
  static std::shared_ptr<PopoverView> showPopoverAtPoint(platform::CGPoint point, platform::UIView& inView,
                                                         const Views& views,
                                                         std::weak_ptr<PopoverViewDelegate> delegate);
  static std::shared_ptr<PopoverView> showPopoverAtPoint(platform::CGPoint point, platform::UIView& inView,
                                                         const std::string& title, const Views& views,
                                                         std::weak_ptr<PopoverViewDelegate> delegate);
  static std::shared_ptr<PopoverView> showPopoverAtPoint(platform::CGPoint point, platform::UIView& inView,
                                                         const Texts& strings,
                                                         std::weak_ptr<PopoverViewDelegate> delegate);
  static std::shared_ptr<PopoverView> showPopoverAtPoint(platform::CGPoint point, platform::UIView& inView,
                                                         const std::string& title, const Texts& strings,
                                                         std::weak_ptr<PopoverViewDelegate> delegate);
  static std::shared_ptr<PopoverView> showPopoverAtPoint(platform::CGPoint point, platform::UIView& inView,
                                                         const std::string& title,
                                                         std::shared_ptr<platform::UIView> contentView,
                                                         std::weak_ptr<PopoverViewDelegate> delegate);
  static std::shared_ptr<PopoverView> showPopoverAtPoint(platform::CGPoint point, platform::UIView& inView,
                                                         std::shared_ptr<platform::UIView> contentView,
                                                         std::weak_ptr<PopoverViewDelegate> delegate);
  // Menu rows of an icon and a title (and a subtitle at the right), titles in item grey unless
  // given a colour. Titles, icons and subtitles must pair up: otherwise nothing shows and the
  // answer is null.
  static std::shared_ptr<PopoverView> showPopoverAtPoint(platform::CGPoint point, platform::UIView& inView,
                                                         const Texts& titles, const Texts& icons,
                                                         std::weak_ptr<PopoverViewDelegate> delegate);
  static std::shared_ptr<PopoverView> showPopoverAtPoint(platform::CGPoint point, platform::UIView& inView,
                                                         const Texts& titles, const Texts& icons,
                                                         const platform::UIColor& labelColor,
                                                         std::weak_ptr<PopoverViewDelegate> delegate);
  static std::shared_ptr<PopoverView> showPopoverAtPoint(platform::CGPoint point, platform::UIView& inView,
                                                         const Texts& titles, const Texts& icons,
                                                         const Texts& subTitles,
                                                         std::weak_ptr<PopoverViewDelegate> delegate);
  static std::shared_ptr<PopoverView> showPopoverAtPoint(platform::CGPoint point, platform::UIView& inView,
                                                         const Texts& titles, const Texts& icons,
                                                         const Texts& subTitles, const platform::UIColor& labelColor,
                                                         std::weak_ptr<PopoverViewDelegate> delegate);

  explicit PopoverView(const platform::CGRect& frame = {});

  void showAtPoint(platform::CGPoint point, platform::UIView& inView, const std::string& text);
  void showAtPoint(platform::CGPoint point, platform::UIView& inView, const std::string& title,
                   const std::string& text);
  void showAtPoint(platform::CGPoint point, platform::UIView& inView, const Views& views);
  void showAtPoint(platform::CGPoint point, platform::UIView& inView, const std::string& title, const Views& views);
  void showAtPoint(platform::CGPoint point, platform::UIView& inView, const Texts& strings);
  void showAtPoint(platform::CGPoint point, platform::UIView& inView, const std::string& title,
                   const Texts& strings);
  void showAtPoint(platform::CGPoint point, platform::UIView& inView, const std::string& title,
                   std::shared_ptr<platform::UIView> contentView);
  // Places the bubble by the point and lays the content in it; the others come here.
  void showAtPoint(platform::CGPoint point, platform::UIView& inView, std::shared_ptr<platform::UIView> contentView);

  // The busy state: the items fade for a spinner, and back.
  void showActivityIndicatorWithMessage(const std::string& message);
  void hideActivityIndicatorWithMessage(const std::string& message);
  // The result states: the items fade for a picture that grows in.
  void showImage(std::shared_ptr<const platform::UIImage> image, const std::optional<std::string>& message);
  void showError();
  void showSuccess();
  void dismiss();

  void drawRect(const platform::CGRect& rect) override;

  const platform::CGRect& boxFrame() const { return boxFrame_; }
  platform::CGPoint arrowPoint() const { return arrowPoint_; }
  bool above() const { return above_; }
  const Views& subviewsArray() const { return subviewsArray_; }
  const std::vector<platform::CGRect>& dividerRects() const { return dividerRects_; }
  const std::shared_ptr<platform::UIView>& contentView() const { return contentView_; }
  const std::shared_ptr<platform::UIView>& titleView() const { return titleView_; }
  const std::shared_ptr<platform::UIActivityIndicatorView>& activityIndicator() const { return activityIndicator_; }
  bool showDividerRects() const { return showDividerRects_; }
  std::shared_ptr<PopoverViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<PopoverViewDelegate> delegate) { delegate_ = std::move(delegate); }
  const std::optional<platform::UIColor>& contentBackgroundColor() const { return contentBackgroundColor_; }
  // Read when the bubble is drawn: set it before the first drawing.
  void setContentBackgroundColor(std::optional<platform::UIColor> color) { contentBackgroundColor_ = std::move(color); }

 private:
  static std::shared_ptr<PopoverView> showMenu(platform::CGPoint point, platform::UIView& inView, const Texts& titles,
                                               const Texts& icons, const Texts* subTitles,
                                               const std::optional<platform::UIColor>& labelColor,
                                               std::weak_ptr<PopoverViewDelegate> delegate);
  void tapped();
  void fadeItems(double duration);
  void showResult(std::shared_ptr<const platform::UIImage> image, const platform::CGRect& frame, double duration);
  void setTitleText(const std::string& text);

  platform::CGRect boxFrame_;
  platform::CGPoint arrowPoint_;
  bool above_ = false;
  Views subviewsArray_;
  std::vector<platform::CGRect> dividerRects_;
  std::shared_ptr<platform::UIView> contentView_;
  std::shared_ptr<platform::UIView> titleView_;
  std::shared_ptr<platform::UIActivityIndicatorView> activityIndicator_;
  bool showDividerRects_ = true;
  std::weak_ptr<PopoverViewDelegate> delegate_;
  std::optional<platform::UIColor> contentBackgroundColor_;
};

}  // namespace zelvo
