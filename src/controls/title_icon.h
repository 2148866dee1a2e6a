#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/control.h"
#include "platform/ui/image_view.h"

namespace zelvo {

class TitleIcon;

class TitleIconDelegate {
 public:
  virtual ~TitleIconDelegate() = default;
  virtual void titleIconDidClick(TitleIcon& icon) = 0;
};

// A tappable icon: one image drawn in the tint colour, inset by iconOffset on every side. The
// image dims to 0.3 while the finger is down and comes back over 0.2 s; a tap tells the delegate.
// A disabled icon shows at 0.3 as a whole.
class TitleIcon : public platform::UIControl {
 public:
  static constexpr double kPressedAlpha = 0.3;
  static constexpr double kReleaseDuration = 0.2;

  // The image of the name among the app's images, as a template in white; a name the resources
  // do not hold gives an empty image view.
  TitleIcon(const std::string& iconName, const platform::CGRect& frame);

  const std::shared_ptr<platform::UIImageView>& icon() const { return icon_; }
  std::int64_t positionInTitleIconView() const { return position_; }
  void setPositionInTitleIconView(std::int64_t position) { position_ = position; }
  std::shared_ptr<TitleIconDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<TitleIconDelegate> delegate) { delegate_ = std::move(delegate); }
  std::int64_t iconOffset() const { return iconOffset_; }
  void setIconOffset(std::int64_t offset);

  void setFrame(const platform::CGRect& frame) override;
  void setTintColor(std::optional<platform::UIColor> color) override;
  void setEnabled(bool enabled) override;

 private:
  void layoutIcon();
  void release();

  std::shared_ptr<platform::UIImageView> icon_;
  std::int64_t position_ = 0;
  std::weak_ptr<TitleIconDelegate> delegate_;
  std::int64_t iconOffset_ = 0;
};

}  // namespace zelvo
