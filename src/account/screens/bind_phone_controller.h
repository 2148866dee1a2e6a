#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/foundation/run_loop.h"
#include "platform/ui/button.h"
#include "platform/ui/text_field.h"
#include "platform/ui/view.h"
#include "src/account/phone_requests.h"
#include "src/frame/base/base_theme_controller.h"

namespace zelvo {

// Binds a phone number to the logged-in account: the number, an SMS code, then its check. A
// bound number is kept as the phone channel's token record; the opener hears "bindPhoneStatus"
// ("bindPhoneSuccess" with the server's reply, "bindPhoneFail", "bindPhoneExitByUser").
class BindPhoneController : public BaseThemeController, public platform::UITextFieldDelegate {
 public:
  static constexpr std::int64_t kCountDownSeconds = 60;

  ~BindPhoneController() override;

  // The outlets, which the view tree holds.
  std::shared_ptr<platform::UITextField> phoneInput() const { return phoneInput_.lock(); }
  std::shared_ptr<platform::UITextField> verifyCodeInput() const { return verifyCodeInput_.lock(); }
  // The first step: the number and its send button.
  std::shared_ptr<platform::UIView> sendSmsLayout() const { return sendSmsLayout_.lock(); }
  // The second step: the code, the verify button and the resend button.
  std::shared_ptr<platform::UIView> verifyLayout() const { return verifyLayout_.lock(); }
  std::shared_ptr<platform::UIButton> sendSmsButton() const { return sendSmsButton_.lock(); }
  std::shared_ptr<platform::UIButton> verifyButton() const { return verifyButton_.lock(); }
  std::shared_ptr<platform::UIButton> resendButton() const { return resendButton_.lock(); }

  // The resend count-down while it runs; nullptr before it and after its end.
  const std::shared_ptr<platform::Timer>& timer() const { return timer_; }
  std::int64_t second() const { return second_; }

  std::optional<std::string> getTitleForNavigationBar() const override { return "加入泽沃"; }
  // Builds the views and fills the outlets.
  void loadView() override;
  void viewDidLoad() override;
  // Closes the page as the base screen does, then tells the opener the user left.
  void backButtonClick() override;

  // Asks for an SMS code for the number; the resend button asks again.
  void sendButtonClick();
  // Starts the resend button's count-down; asks for nothing.
  void resendButtonClick();
  void countDown();
  // Sends the number and the code as they stand; the server judges them.
  void verifyButtonClick();

  bool textFieldShouldChangeCharactersInRange(platform::UITextField& textField, platform::NSRange range,
                                              const std::string& string) override {
    return true;
  }

 private:
  void showVerifyStep();
  void verified(const PhoneAnswer& answer);
  void report(const std::string& status, const std::optional<nlohmann::json>& response);
  void closeAfterBinding();
  void stopTimer();

  std::weak_ptr<platform::UITextField> phoneInput_;
  std::weak_ptr<platform::UITextField> verifyCodeInput_;
  std::weak_ptr<platform::UIView> sendSmsLayout_;
  std::weak_ptr<platform::UIView> verifyLayout_;
  std::weak_ptr<platform::UIButton> sendSmsButton_;
  std::weak_ptr<platform::UIButton> verifyButton_;
  std::weak_ptr<platform::UIButton> resendButton_;

  std::shared_ptr<platform::Timer> timer_;
  std::int64_t second_ = 0;
};

}  // namespace zelvo
