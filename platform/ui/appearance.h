#pragma once

#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "platform/graphics/color.h"
#include "platform/graphics/image.h"
#include "platform/ui/navigation_bar.h"

namespace zelvo::platform {

enum class UIBarMetrics { Default = 0, Compact = 1 };

// The shadow under a bar and the picture behind it. Bars here draw neither a shadow line nor a
// background picture, so the empty images an app sets are what they show anyway.
class UIBarAppearance {
 public:
  const std::shared_ptr<const UIImage>& shadowImage() const { return shadowImage_; }
  void setShadowImage(std::shared_ptr<const UIImage> image) { shadowImage_ = std::move(image); }
  // The picture of the position and metrics; nullptr when none was set.
  std::shared_ptr<const UIImage> backgroundImage(UIBarPosition position, UIBarMetrics metrics) const;
  void setBackgroundImage(std::shared_ptr<const UIImage> image, UIBarPosition position, UIBarMetrics metrics);

 private:
  std::shared_ptr<const UIImage> shadowImage_;
  std::map<std::pair<UIBarPosition, UIBarMetrics>, std::shared_ptr<const UIImage>> backgroundImages_;
};

// The look new views start with, set once by the app at launch: the bars' images, the
// separator colour of table views and the tint of text fields. Views made before keep theirs.
class UIAppearance {
 public:
  static UIAppearance& shared();

  UIBarAppearance& navigationBar() { return navigationBar_; }
  UIBarAppearance& tabBar() { return tabBar_; }
  const std::optional<UIColor>& tableViewSeparatorColor() const { return separatorColor_; }
  void setTableViewSeparatorColor(std::optional<UIColor> color) { separatorColor_ = std::move(color); }
  const std::optional<UIColor>& textFieldTintColor() const { return textFieldTint_; }
  void setTextFieldTintColor(std::optional<UIColor> color) { textFieldTint_ = std::move(color); }

 private:
  UIBarAppearance navigationBar_;
  UIBarAppearance tabBar_;
  std::optional<UIColor> separatorColor_;
  std::optional<UIColor> textFieldTint_;
};

}  // namespace zelvo::platform
