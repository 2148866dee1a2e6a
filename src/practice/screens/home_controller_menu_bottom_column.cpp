/*
 * Draws an icon and a title on a control and turns its touches into a delayed action. A touch down
 * shows the pressed look and a touch up, inside or outside, restores the normal one; the inside
 * one also schedules the action on the main run loop. initWithIconName has to run before the touch
 * methods, as it makes the icon and label they recolour. Until setClickWithSelector is called, a
 * tap changes the look and sends nothing.
 */
#include "src/practice/screens/home_controller_menu_bottom_column.h"

#include "platform/foundation/run_loop.h"
#include "platform/graphics/font.h"
#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CGRect;
using platform::UIControl;

HomeControllerMenuBottomColumn::HomeControllerMenuBottomColumn() : view_(std::make_shared<UIControl>()) {}

void HomeControllerMenuBottomColumn::initWithIconName(const std::string& iconName, const std::string& pressedIconName,
                                                      const std::string& title, const CGRect& frame) {
  iconName_ = iconName;
  pressedIconName_ = pressedIconName;
  view_->setFrame(frame);
  const double h = frame.height();

  // The icon is half the height with a quarter as margin: in a 40 point column it is 20 wide at
  // (10, 10), and the title starts at 30 + 10 = 40.
  subIcon_ = std::make_shared<platform::UIImageView>(CGRect::make(h / 4, h / 4, h / 2, h / 2));
  subIcon_->setImage(platform::UIImage::imageNamed(iconName_));
  subTitle_ = std::make_shared<platform::UILabel>(CGRect::make(subIcon_->frame().maxX() + h / 4, 0, frame.width(), h));
  subTitle_->setFont(platform::UIFont::systemFontOfSize(14));
  subTitle_->setTextColor(ColorTool::colorFromHex(kTitleColor));
  subTitle_->setText(title);
  view_->addSubview(subIcon_);
  view_->addSubview(subTitle_);

  std::weak_ptr<HomeControllerMenuBottomColumn> self = weak_from_this();
  // Wraps one of the touch methods as a handler for the control. The column owns the control, so
  // the handler holds the column weakly to avoid a cycle.
  auto on = [self](void (HomeControllerMenuBottomColumn::*step)()) {
    return [self, step](UIControl&, platform::UIEvent*) {
      if (auto column = self.lock()) ((*column).*step)();
    };
  };
  view_->addTarget(on(&HomeControllerMenuBottomColumn::columnTouchDown), platform::UIControlEventTouchDown);
  view_->addTarget(on(&HomeControllerMenuBottomColumn::columnTouchUpInside), platform::UIControlEventTouchUpInside);
  view_->addTarget(on(&HomeControllerMenuBottomColumn::columnTouchUpOutside), platform::UIControlEventTouchUpOutside);
}

void HomeControllerMenuBottomColumn::setClickWithSelector(Selector selector, nlohmann::json extraData,
                                                          std::weak_ptr<void> target) {
  // The target serves as a sign of life alone: the selector is called by itself and not on the
  // target.
  clickSelector_ = std::move(selector);
  extraData_ = std::move(extraData);
  selectorTarget_ = std::move(target);
}

void HomeControllerMenuBottomColumn::show(std::uint32_t titleColor, const std::string& imageName) {
  subTitle_->setTextColor(ColorTool::colorFromHex(titleColor));
  subIcon_->setImage(platform::UIImage::imageNamed(imageName));
}

void HomeControllerMenuBottomColumn::columnTouchDown() { show(kPressedTitleColor, pressedIconName_); }

void HomeControllerMenuBottomColumn::columnTouchUpOutside() { show(kTitleColor, iconName_); }

void HomeControllerMenuBottomColumn::columnTouchUpInside() {
  show(kTitleColor, iconName_);
  if (!clickSelector_ || selectorTarget_.expired()) return;
  // The target is held weakly: a menu gone in the meantime is sent nothing.
  platform::RunLoop::main().dispatchAfter(kActionDelay, [target = selectorTarget_, selector = clickSelector_,
                                                         data = extraData_] {
    // The selector and data are copies made at the tap, so a later setClickWithSelector does not
    // alter an action already waiting. Holding the locked target keeps it alive until the selector
    // returns.
    if (auto keep = target.lock()) selector(data);
  });
}

}  // namespace zelvo
