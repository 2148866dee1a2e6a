/*
 * Declares a bar of titled buttons and the interface through which it reports taps. The bar makes
 * one container and one label per title and keeps them in parallel lists, so a single index names
 * a title, its button and its label. It hears its buttons as their delegate and passes taps on to
 * its own, which it holds weakly.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/label.h"
#include "platform/ui/view.h"
#include "src/controls/control_container.h"

namespace zelvo {

class RoundButtonBar;

class RoundButtonBarDelegate {
 public:
  virtual ~RoundButtonBarDelegate() = default;
  // The position is the zero-based index of the tapped title. The empty body lets a delegate leave
  // this out.
  virtual void roundButtonBar(RoundButtonBar& bar, std::int64_t position) {}
};

// A white bottom bar of amber pills with white titles, side by side with equal margins, and a
// faint shadow strip just above its top edge. Laid out once, at construction.
class RoundButtonBar : public platform::UIView, public ControlContainerDelegate {
 public:
  static constexpr double kMaxButtonWidth = 150;
  static constexpr double kMaxPillHeight = 44;

  RoundButtonBar(const std::vector<std::string>& titles, const platform::CGRect& frame);

  const std::vector<std::string>& titles() const { return titles_; }
  const std::vector<std::shared_ptr<ControlContainer>>& titleButtonViews() const { return titleButtonViews_; }
  const std::vector<std::shared_ptr<platform::UILabel>>& titleLabels() const { return titleLabels_; }
  // Unset until setTitleTextColor is called, even though the labels start out white.
  const std::optional<platform::UIColor>& titleTextColor() const { return titleTextColor_; }
  void setTitleTextColor(const platform::UIColor& color);
  // Likewise unset while the pills still have their first colour.
  const std::optional<platform::UIColor>& buttonBackgroundColor() const { return buttonBackgroundColor_; }
  void setButtonBackgroundColor(const platform::UIColor& color);
  std::shared_ptr<RoundButtonBarDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<RoundButtonBarDelegate> delegate) { delegate_ = std::move(delegate); }

  void controlContainerDidClick(ControlContainer& container) override;

 private:
  // Initialised before the constructor's body runs, which needs it there to hand it to the
  // buttons.
  std::shared_ptr<ControlContainerRelay> relay_ = std::make_shared<ControlContainerRelay>(*this);
  std::vector<std::string> titles_;
  std::vector<std::shared_ptr<ControlContainer>> titleButtonViews_;
  std::vector<std::shared_ptr<platform::UILabel>> titleLabels_;
  std::optional<platform::UIColor> titleTextColor_;
  std::optional<platform::UIColor> buttonBackgroundColor_;
  std::weak_ptr<RoundButtonBarDelegate> delegate_;
};

}  // namespace zelvo
