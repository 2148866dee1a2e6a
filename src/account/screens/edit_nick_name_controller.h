#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/text_field.h"
#include "src/controls/input_bar_view.h"
#include "src/frame/base/base_themable_controller.h"

namespace zelvo {

// The one-field screen where the user types a new nickname. It saves nothing: "完成" hands
// {"tag", "selected", "position"} back to the opener, which sends the name, and closes.
class EditNickNameController : public BaseThemableController, public platform::UITextFieldDelegate {
 public:
  static constexpr const char* kEmptyNameTitle = "名字不能为空";

  const std::shared_ptr<InputBarView>& inputBar() const { return inputBar_; }
  const std::string& previousName() const { return previousName_; }
  void setPreviousName(std::string name) { previousName_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  std::int64_t position() const { return position_; }
  void setPosition(std::int64_t position) { position_ = position; }

  void viewDidLoad() override;
  // "完成": an empty name is refused with an alert; any other text goes back as typed.
  void rightButtonClick();

 private:
  std::shared_ptr<InputBarView> inputBar_;
  std::string previousName_;
  std::string tag_;
  std::int64_t position_ = 0;
};

}  // namespace zelvo
