/*
 * Lets the user edit one line of text and hands it back to whoever opened the screen. viewDidLoad
 * builds the bar button and the input bar; the button's tap ends in rightButtonClick, which checks
 * the text, sends it and closes the screen.
 */
#include "src/account/screens/edit_nick_name_controller.h"

#include <optional>

#include "platform/ui/alert_view.h"
#include "platform/ui/bar_items.h"
#include "src/core/model/color_tool.h"

namespace zelvo {

void EditNickNameController::viewDidLoad() {
  BaseThemableController::viewDidLoad();
  navigationItem().setRightBarButtonItem(platform::UIBarButtonItem::itemWithTitle(
      "完成", platform::UIBarButtonItemStyle::Bordered, lifeToken(),
      [this](platform::UIBarButtonItem&) { rightButtonClick(); }));
  inputBar_ = std::make_shared<InputBarView>(std::nullopt, "请输入名字", std::nullopt,
                                             platform::CGRect{0, 20, view()->bounds().width(), 44});
  inputBar_->setBackgroundColor(platform::UIColor::clearColor());
  inputBar_->inputText()->setDelegate(sharedAs<EditNickNameController>());
  view()->addSubview(inputBar_);
  view()->setBackgroundColor(ColorTool::colorFromHex(0xE6E6E6));
  // Read once, here, so a previous name has to be set before the view loads.
  if (!previousName_.empty()) inputBar_->inputText()->setText(previousName_);
}

void EditNickNameController::rightButtonClick() {
  const std::string name = inputBar_->inputText()->text();
  if (name.empty()) {
    auto alert = std::make_shared<platform::UIAlertView>(kEmptyNameTitle, "", std::weak_ptr<platform::UIAlertViewDelegate>(),
                                                         "确定");
    alert->show();
    return;
  }
  // Only a screen of this family takes a hand-back.
  if (!std::dynamic_pointer_cast<BaseThemableController>(CCTPDelegate())) return;
  // Tag and position go back unchanged beside the new name. Without a delegate of the right type
  // this is not reached and the screen stays open.
  sendData({{"tag", tag_}, {"selected", name}, {"position", position_}});
  dismiss(true);
}

}  // namespace zelvo
