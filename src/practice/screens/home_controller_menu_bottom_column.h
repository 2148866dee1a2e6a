#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/foundation/geometry.h"
#include "platform/ui/control.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

namespace zelvo {

// One button of the left menu's bottom strip: an icon and a title on a tappable area. Pressed,
// it shows the pressed icon and a darker title; a tap sends its action with its data to its
// target 0.2 s later, while the target lives.
class HomeControllerMenuBottomColumn : public std::enable_shared_from_this<HomeControllerMenuBottomColumn> {
 public:
  using Selector = std::function<void(const nlohmann::json& extraData)>;

  static constexpr double kActionDelay = 0.2;
  static constexpr std::uint32_t kTitleColor = 0xFF00B1F3;
  static constexpr std::uint32_t kPressedTitleColor = 0xFF157AD1;

  HomeControllerMenuBottomColumn();
  // Call once the column is held by a shared pointer: the area's touches reach it weakly.
  void initWithIconName(const std::string& iconName, const std::string& pressedIconName, const std::string& title,
                        const platform::CGRect& frame);

  const std::shared_ptr<platform::UIControl>& view() const { return view_; }
  const std::shared_ptr<platform::UIImageView>& subIcon() const { return subIcon_; }
  const std::shared_ptr<platform::UILabel>& subTitle() const { return subTitle_; }
  const std::string& iconName() const { return iconName_; }
  const std::string& pressedIconName() const { return pressedIconName_; }
  const nlohmann::json& extraData() const { return extraData_; }

  void setClickWithSelector(Selector selector, nlohmann::json extraData, std::weak_ptr<void> target);

  void columnTouchDown();
  void columnTouchUpInside();
  void columnTouchUpOutside();

 private:
  void show(std::uint32_t titleColor, const std::string& imageName);

  std::shared_ptr<platform::UIControl> view_;
  std::shared_ptr<platform::UIImageView> subIcon_;
  std::shared_ptr<platform::UILabel> subTitle_;
  std::string iconName_;
  std::string pressedIconName_;
  Selector clickSelector_;
  nlohmann::json extraData_;
  std::weak_ptr<void> selectorTarget_;
};

}  // namespace zelvo
