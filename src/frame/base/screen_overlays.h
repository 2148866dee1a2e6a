#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/graphics/font.h"
#include "platform/foundation/geometry.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/view.h"
#include "platform/ui/view_controller.h"
#include "src/controls/circular_progress_bar_view.h"
#include "src/controls/spinner_layer.h"

namespace zelvo {

inline constexpr const char* kDefaultProgressTitle = "数据获取中";
inline constexpr const char* kSuccessImageName = "finished";
inline constexpr const char* kFailureImageName = "failure";

// The box of the progress overlay, with the parts it holds.
class ProgressOverlayView : public platform::UIView {
 public:
  using platform::UIView::UIView;
  std::shared_ptr<SpinnerLayer> spinner;
  std::shared_ptr<CircularProgressBarView> progresser;
  std::shared_ptr<platform::UIImageView> icon;
  std::shared_ptr<platform::UILabel> title;
  // The name of the result image shown, "" while the overlay runs.
  std::string iconName;
  // Counts the showings, so that an ending's later steps leave a showing that came after it.
  std::uint64_t showings = 0;
};

// The blocking progress overlay: a small dark box over a transparent view that takes every touch,
// with a spinner or a progress ring, a text, and at the end a result image. The views are made on
// first use and kept; each showing puts them on a window again, each ending takes them off.
class ProgressOverlay {
 public:
  // Spinner and text, on the application's last window.
  void showWithTitle(const std::string& title);
  // Ring and text, on the key window; again while shown, it only moves the ring and the text.
  void showWithProgress(double progress, const std::string& title);
  // Shows the text and the image for about 0.9 s, then the overlay goes; nothing when it never
  // showed.
  void dismissWithTitle(const std::string& title, const std::string& imageName);

  const std::shared_ptr<ProgressOverlayView>& hudView() const { return box_; }
  const std::shared_ptr<platform::UIView>& hudBlockingBackground() const { return blocker_; }

 private:
  void makeViews();
  void beginShowing();
  void putOnWindow(platform::UIView& window);

  std::shared_ptr<ProgressOverlayView> box_;
  std::shared_ptr<platform::UIView> blocker_;
};

// The toast and progress-overlay operations every base screen offers under the same names.
class ScreenOverlayOperations {
 public:
  virtual ~ScreenOverlayOperations() = default;
  // Context 2, 0 and 1: a banner under a visible navigation bar, else a box.
  void showToastWithMessage(const std::string& message);
  void showPositiveToastWithMessage(const std::string& message);
  void showNegativeToastWithMessage(const std::string& message);
  // With "数据获取中".
  void showHUDProgressingBar();
  void showHUDProgressingBarWithTitle(const std::string& title);
  void showHUDProgressingBarWithProgress(double progress, const std::string& title);
  // With the image "failure" or "finished".
  void dismissHUDProgressingBarWithFailure(const std::string& title);
  void dismissHUDProgressingBarWithSuccess(const std::string& title);
  void dismissHUDProgressingBarWithTitle(const std::string& title, const std::string& imageName);

 protected:
  // The screen the toasts go with; nullptr once it has gone.
  virtual platform::UIViewController* overlayScreen() = 0;
  virtual ProgressOverlay& screenProgressOverlay() = 0;
};

// The dim background under drop-downs and menus: black, 0.7 while shown.
std::shared_ptr<platform::UIView> makeDimBackgroundView();
// Under the bar it starts below the main navigation bar and the status bar, with the screen's
// view size; else it takes the frame of the key window's root view. It goes on top of that root
// view.
void showDimBackground(const std::shared_ptr<platform::UIView>& dim, const platform::UIViewController& screen,
                       bool animated, bool underNavigationBar, std::function<void()> completion);
// Animated with a completion, the view leaves its parent once transparent; without one it stays.
void dismissDimBackground(const std::shared_ptr<platform::UIView>& dim, bool animated,
                          std::function<void()> completion);

// A toast of the context: a banner dropping from the top of the screen's view while its
// navigation bar shows, else a box in the middle of the window.
void showScreenToast(platform::UIViewController& screen, const std::string& message, std::int32_t context);

// The text's bounding size within the size, rounded up to whole points.
platform::CGSize sizeForString(const std::string& text, const platform::UIFont& font, platform::CGSize size,
                               platform::NSLineBreakMode lineBreakMode);

// The label of a toast with options (kNotificationToast... keys, 0xAARRGGBB values), measured
// within 0.8 of `room` and rounded at the ends.
std::shared_ptr<platform::UILabel> makeOptionToastLabel(const std::string& message, const nlohmann::json& options,
                                                        platform::CGSize room);
// The toast with options of the newer family: on the application's last window, centred 100
// points above its bottom, for 2 s.
void showOptionToastOnLastWindow(const std::string& message, const nlohmann::json& options, platform::CGSize room);
inline constexpr double kOptionToastDuration = 2;
inline constexpr double kOptionToastLift = 100;

}  // namespace zelvo
