#pragma once

#include <memory>
#include <optional>

#include "platform/graphics/attributed_string.h"
#include "platform/ui/control.h"
#include "platform/ui/label.h"
#include "platform/ui/spokes_layer.h"

namespace zelvo::platform {

class UIScrollView;

// Pull-to-refresh over the top of a scroll view's content (see UIScrollView::setRefreshControl;
// adding it as a subview of a scroll view does the same). Pulling the content down fills the
// spinner spoke by spoke; the drag that pulls it past the threshold starts refreshing and sends
// value changed, once. Let go while refreshing, the content rests below the spinning control
// until endRefreshing brings it back. beginRefreshing only starts the spinner and keeps room
// for it, as the platform does; it sends nothing and does not scroll.
class UIRefreshControl : public UIControl {
 public:
  // The height the control takes over the content while it refreshes.
  static constexpr double kHeight = 60;
  // How far past its resting offset the content must be pulled.
  static constexpr double kThreshold = 80;

  UIRefreshControl();

  bool isRefreshing() const { return refreshing_; }
  void beginRefreshing();
  void endRefreshing();
  // Shown under the spinner; runs without a colour of their own are grey.
  const std::optional<NSAttributedString>& attributedTitle() const { return title_; }
  void setAttributedTitle(std::optional<NSAttributedString> title);
  // The spinner's colour is the tint; without one of its own the control is grey, not blue.
  UIColor spinnerColor() const;

  void tintColorDidChange() override;
  void layoutSubviews() override;
  void willMoveToSuperview(UIView* newSuperview) override;
  void didMoveToSuperview() override;

 private:
  friend class UIScrollView;
  UIScrollView* scrollView() const;
  // The content's distance below where it rests when nothing refreshes.
  double pulledDistance() const;
  void scrollViewDidScroll();
  void scrollViewWillEndDragging();
  void place();
  void holdRoom(bool hold);

  bool refreshing_ = false;
  bool firedThisDrag_ = false;
  // Whether the content inset holds the control's room, and how much was added.
  double heldRoom_ = 0;
  std::optional<NSAttributedString> title_;
  std::shared_ptr<SpokesLayer> spokes_ = std::make_shared<SpokesLayer>();
  std::shared_ptr<UILabel> titleLabel_ = std::make_shared<UILabel>();
  std::optional<ObservationId> observation_;
};

}  // namespace zelvo::platform
