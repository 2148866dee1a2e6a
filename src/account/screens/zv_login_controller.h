#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/segmented_control.h"
#include "platform/ui/text_field.h"
#include "src/controls/control_container.h"
#include "src/core/model/dispatch_timer.h"
#include "src/frame/base/base_themable_controller.h"

namespace zelvo {

// The login page, the window's root while nobody is logged in: a phone number with an SMS code
// (segment 0) or a password (segment 1). In code mode the link under the fields asks for the
// code by voice call and the send button asks for it by SMS; in password mode the link opens
// password recovery and the register button registration. A successful login hands on to the
// own-server fetch, which ends on the first-run configuration or the tabs.
class ZVLoginController : public BaseThemableController,
                          public ControlContainerDelegate,
                          public platform::UITextFieldDelegate {
 public:
  // The buttons by their position.
  enum Position : std::int64_t {
    kLoginPosition = 0,
    kRegisterPosition = 1,
    kForgetPwdPosition = 2,
    kPwdVisibilityPosition = 3,
    kNavigationLeftPosition = 4,
    kSendDynamicCodePosition = 5,
  };
  static constexpr std::int64_t kCodeSegment = 0;
  static constexpr std::int64_t kPasswordSegment = 1;

  // The outlets, which the view tree holds.
  std::shared_ptr<platform::UIImageView> bgImageView() const { return bgImageView_.lock(); }
  std::shared_ptr<platform::UISegmentedControl> segmentControl() const { return segmentControl_.lock(); }
  std::shared_ptr<platform::UIView> inputContentBackground() const { return inputContentBackground_.lock(); }
  std::shared_ptr<platform::UITextField> phoneInputField() const { return phoneInputField_.lock(); }
  // The SMS code in code mode, the password in password mode.
  std::shared_ptr<platform::UITextField> passwordInputField() const { return passwordInputField_.lock(); }
  std::shared_ptr<ControlContainer> loginButton() const { return loginButton_.lock(); }
  std::shared_ptr<ControlContainer> registerButton() const { return registerButton_.lock(); }
  std::shared_ptr<ControlContainer> forgetPwdButton() const { return forgetPwdButton_.lock(); }
  std::shared_ptr<platform::UILabel> forgetPwdLabel() const { return forgetPwdLabel_.lock(); }
  std::shared_ptr<ControlContainer> pwdVisibilityButton() const { return pwdVisibilityButton_.lock(); }
  std::shared_ptr<platform::UIImageView> pwdVisibilityImage() const { return pwdVisibilityImage_.lock(); }
  std::shared_ptr<ControlContainer> sendDynamicCodeButton() const { return sendDynamicCodeButton_.lock(); }
  std::shared_ptr<platform::UILabel> sendDynamicCodeLabel() const { return sendDynamicCodeLabel_.lock(); }
  std::shared_ptr<ControlContainer> navigationLeftButton() const { return navigationLeftButton_.lock(); }
  std::shared_ptr<platform::UIImageView> navigationLeftImage() const { return navigationLeftImage_.lock(); }
  std::shared_ptr<platform::UIView> navigationContainer() const { return navigationContainer_.lock(); }

  bool pwdHidden() const { return pwdHidden_; }
  // An SMS-code request or its count-down is running; the send button ignores taps meanwhile.
  bool dynamicButtonInProgress() const { return dynamicButtonInProgress_; }
  // The number the last code went to; the code login verifies it whatever the field says now.
  const std::optional<std::string>& recordedPhoneNumber() const { return recordedPhoneNumber_; }

  bool shouldHideNavigationBar() const override { return true; }
  // Builds the views and fills the outlets.
  void loadView() override;
  void viewDidLoad() override;

  void segmentControlClick(platform::UISegmentedControl& sender);
  void controlContainerDidClick(ControlContainer& container) override;
  bool textFieldShouldReturn(platform::UITextField& textField) override;
  bool textFieldShouldChangeCharactersInRange(platform::UITextField& textField, platform::NSRange range,
                                              const std::string& string) override;
  void backgroundClick();

  bool checkPhone();
  bool checkDynamic();
  bool checkPassword();

 private:
  bool inPasswordMode() const;
  void loginByPassword();
  void loginByCode();
  void sendDynamicCode();
  void sendVoiceCode();
  void openRegister(std::int32_t controllerType);
  void togglePasswordVisibility();
  void startCountDown();
  std::weak_ptr<ZVLoginController> weakPage() { return sharedAs<ZVLoginController>(); }

  std::weak_ptr<platform::UIImageView> bgImageView_;
  std::weak_ptr<platform::UISegmentedControl> segmentControl_;
  std::weak_ptr<platform::UIView> inputContentBackground_;
  std::weak_ptr<platform::UITextField> phoneInputField_;
  std::weak_ptr<platform::UITextField> passwordInputField_;
  std::weak_ptr<ControlContainer> loginButton_;
  std::weak_ptr<ControlContainer> registerButton_;
  std::weak_ptr<ControlContainer> forgetPwdButton_;
  std::weak_ptr<platform::UILabel> forgetPwdLabel_;
  std::weak_ptr<ControlContainer> pwdVisibilityButton_;
  std::weak_ptr<platform::UIImageView> pwdVisibilityImage_;
  std::weak_ptr<ControlContainer> sendDynamicCodeButton_;
  std::weak_ptr<platform::UILabel> sendDynamicCodeLabel_;
  std::weak_ptr<ControlContainer> navigationLeftButton_;
  std::weak_ptr<platform::UIImageView> navigationLeftImage_;
  std::weak_ptr<platform::UIView> navigationContainer_;

  bool pwdHidden_ = true;
  bool dynamicButtonInProgress_ = false;
  std::optional<std::string> recordedPhoneNumber_;
  std::shared_ptr<DispatchTimer> codeCounter_;
};

}  // namespace zelvo
