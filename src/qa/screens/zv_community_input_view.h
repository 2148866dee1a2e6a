#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/foundation/utf16_text.h"
#include "platform/graphics/attributed_string.h"
#include "platform/graphics/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/text_view.h"
#include "platform/ui/view.h"
#include "src/controls/control_container.h"
#include "src/controls/gradient_layer.h"
#include "src/controls/single_line_view.h"

namespace zelvo {

class ZVCommunityInputView;

// Told of the bar's buttons and of taps on its hint; every call is optional.
class CommInputViewDelegate {
 public:
  virtual ~CommInputViewDelegate() = default;
  virtual void communityInputViewDidClickedLeftButton(ZVCommunityInputView& view) {}
  // The confirm button and the single button alike.
  virtual void communityInputViewDidClickedConfirmButton(ZVCommunityInputView& view) {}
  virtual void communityInputViewDidClickedKeyboardButton(ZVCommunityInputView& view) {}
  virtual void communityInputViewDidClickedInputHint(ZVCommunityInputView& view) {}
};

// The input bar at the bottom of the problem screen, in three modes: 0 a single wide button,
// 1 a hint line, 2 a text input with photo, keyboard and confirm buttons. Its bottom row is
// always 54 high; in mode 2 the text area above it makes the bar 126 high, growing upward and
// keeping the bottom edge. A prefix of the text can be reserved so that no edit touches it. The
// owner moves the bar with the keyboard and decides what the buttons mean.
class ZVCommunityInputView : public platform::UIView,
                             public platform::UITextViewDelegate,
                             public ControlContainerDelegate {
 public:
  static constexpr double kRowHeight = 54;
  static constexpr double kTextAreaHeight = 72;
  static constexpr double kAnimationDuration = 0.3;
  static constexpr const char* kLeftSign = "left_button_tag";
  static constexpr const char* kConfirmSign = "confirm_button_tag";
  static constexpr const char* kKeyboardSign = "keyboard_button_tag";

  static std::shared_ptr<ZVCommunityInputView> newInputViewWithConfirmButtonTitle(
      const std::string& confirmTitle, const std::string& leftButtonImageName,
      const std::optional<std::string>& hintIconName, const std::string& hintLabelTitle, double width);
  ZVCommunityInputView(const std::string& confirmTitle, const std::string& leftButtonImageName,
                       const std::optional<std::string>& hintIconName, const std::string& hintLabelTitle,
                       const platform::CGRect& frame);

  std::shared_ptr<CommInputViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<CommInputViewDelegate> delegate) { delegate_ = std::move(delegate); }

  std::int32_t currentInputViewMode() const { return mode_; }
  // Animated over 0.3 s. Leaving mode 2 collapses the bar to 54 at most 0.3 s later: at the
  // timer, or at once when another mode change comes first.
  void setCurrentInputViewMode(std::int32_t mode);

  const std::string& confirmButtonTitle() const { return confirmButtonTitle_; }
  // The button keeps the width it was built with.
  void setConfirmButtonTitle(const std::string& title);
  const std::string& singleButtonTitle() const { return singleButtonTitle_; }
  void setSingleButtonTitle(const std::string& title);
  void setInputTextViewText(const std::string& text);
  void setInputTextViewAttributeText(std::optional<platform::NSAttributedString> text);
  // Nothing until the text input is made.
  std::optional<std::string> getInputText() const;
  void setLeftButtonVisibility(bool visible);
  const std::shared_ptr<const platform::UIImage>& leftImage() const { return leftImage_; }
  // nullptr shows the named image again.
  void setLeftImage(std::shared_ptr<const platform::UIImage> image);
  void setBGColor(std::optional<platform::UIColor> color);
  void setSeparatorColor(const platform::UIColor& color);

  platform::NSRange reserveRange() const { return reserveRange_; }
  void setReserveRange(platform::NSRange range) { reserveRange_ = range; }
  const nlohmann::json& cachedExtraData() const { return cachedExtraData_; }
  void setCachedExtraData(nlohmann::json data) { cachedExtraData_ = std::move(data); }

  // The text input takes or gives up the keyboard; nothing before it is made.
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;

  // Parts, for the owner and for tests.
  const std::shared_ptr<platform::UITextView>& inputTextView() const { return inputTextView_; }
  const std::shared_ptr<platform::UIView>& inputBarView() const { return inputBarView_; }
  const std::shared_ptr<ControlContainer>& leftButton() const { return leftButton_; }
  const std::shared_ptr<ControlContainer>& confirmButton() const { return confirmButton_; }
  const std::shared_ptr<ControlContainer>& keyboardButtonContainer() const { return keyboardButtonContainer_; }
  const std::shared_ptr<platform::UIImageView>& keyboardButton() const { return keyboardButton_; }
  const std::shared_ptr<ControlContainer>& singleButton() const { return singleButton_; }
  const std::shared_ptr<platform::UILabel>& inputHintLabel() const { return inputHintLabel_; }
  const std::shared_ptr<platform::UIImageView>& hintIcon() const { return hintIcon_; }
  const std::shared_ptr<platform::UIView>& upperInputView() const { return upperInputView_; }
  const std::shared_ptr<GradientLayer>& topShadowLayer() const { return topShadowLayer_; }
  const std::shared_ptr<SingleLineView>& horizontalSeparator() const { return horizontalSeparator_; }
  const std::shared_ptr<SingleLineView>& verticalSeparator() const { return verticalSeparator_; }

  // ControlContainerDelegate: the buttons, told apart by their signs.
  void controlContainerDidClick(ControlContainer& container) override;
  // UITextViewDelegate: the reserved prefix and the keyboard icon.
  bool textViewShouldChangeTextInRange(platform::UITextView& textView, platform::NSRange range,
                                       const std::string& text) override;
  void textViewDidBeginEditing(platform::UITextView& textView) override;

 private:
  void inputHintClick();
  void buildBottomRow(const std::string& leftButtonImageName, const std::optional<std::string>& hintIconName,
                      const std::string& hintLabelTitle);
  void grow();
  void collapse();
  // Runs the collapse a mode change left pending, if any.
  void finishPendingCollapse();
  void showTextInput();
  void hideTextInput();
  void showHints();
  void hideHints();
  void showSingleButton();
  void hideSingleButton();
  void setKeyboardIcon(bool keyboardShown);
  void setY(platform::UIView& view, double y);
  double height() const { return frame().height(); }

  std::weak_ptr<CommInputViewDelegate> delegate_;
  std::shared_ptr<ControlContainerRelay> relay_ = std::make_shared<ControlContainerRelay>(*this);
  std::int32_t mode_ = 1;
  std::string confirmButtonTitle_;
  std::string singleButtonTitle_;
  std::string leftButtonImageName_;
  std::shared_ptr<const platform::UIImage> leftImage_;
  platform::NSRange reserveRange_{0, 0};
  nlohmann::json cachedExtraData_;
  std::optional<std::string> keptText_;
  std::optional<platform::NSAttributedString> keptAttributedText_;
  std::optional<platform::UIColor> bgColor_;
  std::function<void()> pendingCollapse_;
  std::uint64_t collapseGeneration_ = 0;

  std::shared_ptr<platform::UIView> inputBarView_;
  std::shared_ptr<ControlContainer> leftButton_;
  std::shared_ptr<platform::UIImageView> leftButtonImage_;
  std::shared_ptr<SingleLineView> verticalSeparator_;
  std::shared_ptr<SingleLineView> horizontalSeparator_;
  std::shared_ptr<platform::UIImageView> hintIcon_;
  std::shared_ptr<ControlContainer> confirmButton_;
  std::shared_ptr<platform::UILabel> confirmLabel_;
  std::shared_ptr<platform::UILabel> inputHintLabel_;
  std::shared_ptr<GradientLayer> topShadowLayer_;
  std::shared_ptr<platform::UIView> upperInputView_;
  std::shared_ptr<platform::UITextView> inputTextView_;
  std::shared_ptr<ControlContainer> keyboardButtonContainer_;
  std::shared_ptr<platform::UIImageView> keyboardButton_;
  std::shared_ptr<ControlContainer> singleButton_;
  std::shared_ptr<platform::UILabel> singleLabel_;
};

}  // namespace zelvo
