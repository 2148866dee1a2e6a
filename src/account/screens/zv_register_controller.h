#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/alert_view.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"
#include "src/account/phone_requests.h"
#include "src/controls/control_container.h"
#include "src/core/model/dispatch_timer.h"
#include "src/frame/base/base_themable_controller.h"

namespace zelvo {

// Registration (type 0) and password recovery (type 1) on one page: a phone number, an SMS or
// voice code and a new password. Submitting first asks the server whether the number has an
// account (registration wants none, recovery one), then sets the password, which also logs in
// and hands on to the own-server fetch. Registering a number that has an account offers the
// way back to the login page.
class ZVRegisterController : public BaseThemableController,
                             public ControlContainerDelegate,
                             public platform::UITextFieldDelegate,
                             public platform::UIAlertViewDelegate {
 public:
  static constexpr std::int32_t kRegisterType = 0;
  static constexpr std::int32_t kRecoverType = 1;
  // The buttons by their position.
  enum Position : std::int64_t {
    kSendDynamicCodePosition = 0,
    kRegisterPosition = 1,
    kSendVoiceCodePosition = 2,
    kPwdVisibilityPosition = 3,
    kNavigationLeftPosition = 4,
  };
  // The alert's button that leads back to the login page.
  static constexpr std::int64_t kGoToLoginIndex = 1;

  static std::shared_ptr<ZVRegisterController> newInstance() {
    return BaseThemableController::newInstance<ZVRegisterController>();
  }

  // Set by the opener before the page loads.
  std::int32_t controllerType() const { return controllerType_; }
  void setControllerType(std::int32_t type) { controllerType_ = type; }

  // The outlets, which the view tree holds. The page's own title label stands in for the
  // base's, whose bar the page hides.
  std::shared_ptr<platform::UIView> navigationContainer() const { return navigationContainer_.lock(); }
  std::shared_ptr<ControlContainer> navigationLeftButton() const { return navigationLeftButton_.lock(); }
  std::shared_ptr<platform::UIImageView> navigationLeftImage() const { return navigationLeftImage_.lock(); }
  std::shared_ptr<platform::UIView> inputContentBackground() const { return inputContentBackground_.lock(); }
  std::shared_ptr<platform::UIImageView> bgImageView() const { return bgImageView_.lock(); }
  std::shared_ptr<platform::UILabel> titleLabel() const { return titleLabel_.lock(); }
  std::shared_ptr<platform::UITextField> phoneInputField() const { return phoneInputField_.lock(); }
  std::shared_ptr<platform::UITextField> dynamicCodeInputField() const { return dynamicCodeInputField_.lock(); }
  std::shared_ptr<platform::UITextField> passwordInputField() const { return passwordInputField_.lock(); }
  std::shared_ptr<ControlContainer> pwdVisibilityButton() const { return pwdVisibilityButton_.lock(); }
  std::shared_ptr<platform::UIImageView> pwdVisibilityImage() const { return pwdVisibilityImage_.lock(); }
  std::shared_ptr<ControlContainer> sendDynamicCodeButton() const { return sendDynamicCodeButton_.lock(); }
  std::shared_ptr<platform::UILabel> sendDynamicCodeLabel() const { return sendDynamicCodeLabel_.lock(); }
  std::shared_ptr<ControlContainer> sendVoiceCodeButton() const { return sendVoiceCodeButton_.lock(); }
  std::shared_ptr<ControlContainer> registerButton() const { return registerButton_.lock(); }
  std::shared_ptr<platform::UILabel> registerButtonLabel() const { return registerButtonLabel_.lock(); }

  bool pwdHidden() const { return pwdHidden_; }
  bool dynamicButtonInProgress() const { return dynamicButtonInProgress_; }

  bool shouldHideNavigationBar() const override { return true; }
  // Builds the views and fills the outlets.
  void loadView() override;
  void viewDidLoad() override;

  void controlContainerDidClick(ControlContainer& container) override;
  bool textFieldShouldChangeCharactersInRange(platform::UITextField& textField, platform::NSRange range,
                                              const std::string& string) override;
  void backgroundClick();
  void alertViewClickedButtonAtIndex(platform::UIAlertView& alertView, std::int64_t buttonIndex) override;

  bool checkPhone();
  bool checkDynamic();
  bool checkPassword();

 private:
  // The fields as they stood when the user submitted.
  struct Submission {
    std::string phone;
    std::string code;
    std::string password;
  };

  void sendDynamicCode();
  void sendVoiceCode();
  void submit();
  void didTestAvailability(const PhoneAnswer& answer, const Submission& submission);
  void setPassword(const Submission& submission);
  void togglePasswordVisibility();
  std::weak_ptr<ZVRegisterController> weakPage() { return sharedAs<ZVRegisterController>(); }

  std::weak_ptr<platform::UIView> navigationContainer_;
  std::weak_ptr<ControlContainer> navigationLeftButton_;
  std::weak_ptr<platform::UIImageView> navigationLeftImage_;
  std::weak_ptr<platform::UIView> inputContentBackground_;
  std::weak_ptr<platform::UIImageView> bgImageView_;
  std::weak_ptr<platform::UILabel> titleLabel_;
  std::weak_ptr<platform::UITextField> phoneInputField_;
  std::weak_ptr<platform::UITextField> dynamicCodeInputField_;
  std::weak_ptr<platform::UITextField> passwordInputField_;
  std::weak_ptr<ControlContainer> pwdVisibilityButton_;
  std::weak_ptr<platform::UIImageView> pwdVisibilityImage_;
  std::weak_ptr<ControlContainer> sendDynamicCodeButton_;
  std::weak_ptr<platform::UILabel> sendDynamicCodeLabel_;
  std::weak_ptr<ControlContainer> sendVoiceCodeButton_;
  std::weak_ptr<ControlContainer> registerButton_;
  std::weak_ptr<platform::UILabel> registerButtonLabel_;

  std::int32_t controllerType_ = kRegisterType;
  bool pwdHidden_ = true;
  bool dynamicButtonInProgress_ = false;
  std::shared_ptr<DispatchTimer> codeCounter_;
};

}  // namespace zelvo
