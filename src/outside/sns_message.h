#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/services/screens/message_compose_view_controller.h"
#include "platform/ui/alert_view.h"
#include "src/outside/sns.h"

namespace zelvo {

// The SMS channel (type 11, "短信"): shares through the system's SMS composer; the application
// delegate routes the composer's result back as {"result": number}.
class SnsMessage : public SNS {
 public:
  static SnsMessage& defaultSns();
  static std::string getRepresentationName() { return "短信"; }
  static std::string getRepresentationIconName() { return "message_login"; }

  SnsMessage();

  // Keeps the handler; logs nobody in.
  bool SSOLogin(const nlohmann::json& params, const OAuth& oauth, const std::shared_ptr<SnsHandler>& handler) override;
  // Presents the composer with the record's text and answers NO. A device that cannot text
  // shows nothing and the handler hears 1; a record of another category shows nothing.
  bool shareWithEntity(const std::shared_ptr<SnsShareEntity>& entity,
                       const std::shared_ptr<SnsHandler>& handler) override;
  // The composer's result: 1 sent is the share's success, 0 a cancel (2), 2 a failure (1); the
  // composer closes whatever the number.
  void handleResponse(const nlohmann::json& response) override;
  bool handleOpenURL(const std::string& url) override { return true; }
  bool appAvailable() override { return true; }

  // The composer of the last share.
  const std::shared_ptr<platform::MFMessageComposeViewController>& messageController() const { return messageController_; }
  void setMessageController(std::shared_ptr<platform::MFMessageComposeViewController> controller) {
    messageController_ = std::move(controller);
  }
  // Nothing sets it.
  const std::shared_ptr<platform::UIAlertView>& shareAlert() const { return shareAlert_; }

  // The message of a record: the text (0), "%@ 来自泽沃网%@" of the description and the address
  // (1), "%@ %@" of the text and the address (4); a missing field is "".
  static std::string bodyOf(const SnsShareEntity& entity);

 private:
  std::shared_ptr<platform::MFMessageComposeViewController> messageController_;
  std::shared_ptr<platform::UIAlertView> shareAlert_;
};

}  // namespace zelvo
