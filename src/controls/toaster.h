#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/geometry.h"
#include "platform/ui/animation.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace zelvo {

// Looks of a toast.
enum ToastStyle : std::int32_t { ToastStyleBox = 0, ToastStyleBanner = 1 };
// What a toast tells; only the banner shows it.
enum ToastContext : std::int32_t { ToastContextPositive = 0, ToastContextNegative = 1, ToastContextPlain = 2 };

// Alignment of showFor, read by nibbles: bits 8-11 at 1 centre the toast on the view; bits 0-3
// (across) 1 left, 2 right, else centred; bits 4-7 (down) 1 top, 2 bottom, else centred.
inline constexpr std::int32_t kToastAlignCenter = 0x100;
inline constexpr std::int32_t kToastAlignLeft = 0x1;
inline constexpr std::int32_t kToastAlignRight = 0x2;
inline constexpr std::int32_t kToastAlignTop = 0x10;
inline constexpr std::int32_t kToastAlignBottom = 0x20;

// Options of a toast, each replacing the style's default; the numbers are the keys callers know
// them by.
struct ToastOptions {
  std::optional<double> fontSize;              // 0: the message's font size (16)
  std::optional<std::uint32_t> backgroundColor;  // 1: 0xAARRGGBB, over the style's and context's
  std::optional<platform::UIEdgeInsets> insets;  // 2: margins around the message
};

// One short message over the current screen. It is built completely when made; a show operation
// places it once (in key-window coordinates) and hands it to ToasterManager, which puts toasts on
// screen one at a time.
class Toaster : public std::enable_shared_from_this<Toaster> {
 public:
  static constexpr double kDefaultDuration = 2.5;
  static constexpr double kAnimationDuration = 0.3;

  static std::shared_ptr<Toaster> makeToastWithStyle(std::int32_t style, std::int32_t context,
                                                     std::optional<std::string> content,
                                                     const ToastOptions& options = {});

  Toaster(std::int32_t style, std::int32_t context, std::optional<std::string> content,
          const ToastOptions& options = {});

  // Centred in the application's last window.
  void show();
  // Centred across the last window with its top at y.
  void showAtY(double y);
  // Against the view by the alignment; nothing when the view has no superview.
  void showFor(const platform::UIView& view, std::int32_t alignment);
  // A toast leaves only when its time is up.
  void dismiss() {}

  // Recorded as built; nothing reads them afterwards.
  std::int32_t style() const { return style_; }
  void setStyle(std::int32_t style) { style_ = style; }
  std::int32_t context() const { return context_; }
  void setContext(std::int32_t context) { context_ = context; }
  double duration() const { return duration_; }
  void setDuration(double seconds) { duration_ = seconds; }
  const std::shared_ptr<platform::UIView>& contentView() const { return contentView_; }
  void setContentView(std::shared_ptr<platform::UIView> view) { contentView_ = std::move(view); }
  // Holds the content view and clips it; what goes on and off the window.
  const std::shared_ptr<platform::UIView>& contentCover() const { return contentCover_; }
  void setContentCover(std::shared_ptr<platform::UIView> view) { contentCover_ = std::move(view); }
  const std::shared_ptr<platform::CAAnimation>& toastStartAnimation() const { return startAnimation_; }
  const std::shared_ptr<platform::CAAnimation>& toastEndAnimation() const { return endAnimation_; }
  const std::string& contentText() const { return contentText_; }
  const std::shared_ptr<platform::UILabel>& contentLabel() const { return contentLabel_; }
  // The banner's icon; nullptr for boxes and plain banners.
  const std::shared_ptr<platform::UIImageView>& contentImageView() const { return contentImageView_; }

 private:
  void buildBox(double windowWidth, const platform::UIEdgeInsets& insets, double minimumHeight);
  void buildBanner(double windowWidth, const platform::UIEdgeInsets& insets, double minimumHeight);
  // Puts the cover at the frame (rounded outward) and queues the toast.
  void place(const platform::CGRect& frame);

  std::int32_t style_;
  std::int32_t context_;
  double duration_ = kDefaultDuration;
  std::shared_ptr<platform::UIView> contentView_;
  std::shared_ptr<platform::UIView> contentCover_;
  std::shared_ptr<platform::CAAnimation> startAnimation_;
  std::shared_ptr<platform::CAAnimation> endAnimation_;
  std::string contentText_;
  std::shared_ptr<platform::UILabel> contentLabel_;
  std::shared_ptr<platform::UIImageView> contentImageView_;
};

// A window whose hit test answers every point with the application's key window.
class ToastWindow : public platform::UIWindow {
 public:
  using platform::UIWindow::UIWindow;
  std::shared_ptr<platform::UIView> hitTest(platform::CGPoint point, const platform::UIEvent* event) override;
};

}  // namespace zelvo
