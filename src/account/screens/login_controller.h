#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/ui/image_view.h"
#include "src/frame/base/base_theme_controller.h"

namespace zelvo {

// "登录" with the social gateway's channels as icon buttons over the grid: only the phone's is
// laid out, centred in its container. A sign-in runs through the bind helper; a phone sign-in
// leaves the closing to the phone-binding page, any other closes this page. Nothing opens it.
class LoginController : public BaseThemeController {
 public:
  std::optional<std::string> getTitleForNavigationBar() const override { return "登录"; }
  bool shouldHideNavigationBar() const override { return true; }

  // The buttons, made at the first layout.
  const std::shared_ptr<platform::UIImageView>& phoneLoginButton() const { return phoneLoginButton_; }
  const std::shared_ptr<platform::UIImageView>& qqLoginButton() const { return qqLoginButton_; }
  const std::shared_ptr<platform::UIImageView>& weixinLoginButton() const { return weixinLoginButton_; }
  const std::shared_ptr<platform::UIImageView>& sinaLoginButton() const { return sinaLoginButton_; }
  std::shared_ptr<platform::UIView> buttonContainer() const { return buttonContainer_.lock(); }
  std::shared_ptr<platform::UIImageView> splashIcon() const { return splashIcon_.lock(); }

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;

  // A channel button's tap, with its data {"type", "avail"}.
  void loginButtonClick(const nlohmann::json& data);

 private:
  void layoutButtons();
  std::shared_ptr<platform::UIImageView>* buttonOfType(std::int32_t type);
  void bindDidEnd(std::int32_t status, std::int32_t type);
  void finish(std::int32_t type);
  void announceLoginInfoChanged();

  std::shared_ptr<platform::UIImageView> phoneLoginButton_;
  std::shared_ptr<platform::UIImageView> qqLoginButton_;
  std::shared_ptr<platform::UIImageView> weixinLoginButton_;
  std::shared_ptr<platform::UIImageView> sinaLoginButton_;
  std::weak_ptr<platform::UIView> buttonContainer_;
  std::weak_ptr<platform::UIImageView> splashIcon_;
};

}  // namespace zelvo
