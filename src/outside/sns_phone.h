#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/ui/view_controller.h"
#include "src/outside/sns.h"

namespace zelvo {

// The phone channel (type 9, "手机"): its login is the bind-phone screen, whose reply becomes the
// login's outcome; the gateway then fetches the user's data. It shares nothing.
class SnsPhone : public SNS {
 public:
  static SnsPhone& defaultSns();
  static std::string getRepresentationName() { return "手机"; }
  static std::string getRepresentationIconName() { return "phone_login"; }

  SnsPhone();

  // Keeps the handler and shows "BindPhoneController" above the visible screen: pushed onto its
  // stack, or presented in a 0x0099FE bar of its own. Nothing is shown outside the app window.
  bool SSOLogin(const nlohmann::json& params, const OAuth& oauth, const std::shared_ptr<SnsHandler>& handler) override;
  // Keeps the handler and shares nothing.
  bool shareWithEntity(const std::shared_ptr<SnsShareEntity>& entity,
                       const std::shared_ptr<SnsHandler>& handler) override;
  bool handleOpenURL(const std::string& url) override { return false; }
  bool appAvailable() override { return true; }

  // The bind-phone screen's reply by its "bindPhoneStatus": "bindPhoneSuccess" is the login's
  // success with "bindPhoneResponse", "bindPhoneFail" a failure (1), "bindPhoneExitByUser" a
  // cancel (2); anything else nothing.
  void receiveData(const nlohmann::json& data, const std::string& fromClass);

 private:
  // What the bind-phone screen takes as its opener: it hands the reply to the channel.
  std::shared_ptr<platform::UIViewController> opener_;
};

}  // namespace zelvo
