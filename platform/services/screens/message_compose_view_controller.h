#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/view_controller.h"

namespace zelvo::platform {

class MFMessageComposeViewController;

enum class MessageComposeResult : std::uint32_t { Cancelled = 0, Sent = 1, Failed = 2 };

class MFMessageComposeViewControllerDelegate {
 public:
  virtual ~MFMessageComposeViewControllerDelegate() = default;
  virtual void messageComposeViewController(MFMessageComposeViewController& controller,
                                            MessageComposeResult result) = 0;
};

// Stand-in of the platform's SMS composer: a modal screen with the recipients and the text, a
// cancel and a send button. It ends with cancelled, sent (the message goes to the "sms" outbox)
// or failed, as the buttons or a test say; the delegate hears of it a run-loop turn later, once.
// The presenter closes it.
class MFMessageComposeViewController : public UIViewController {
 public:
  // Whether the device can send text messages: yes unless a test says otherwise.
  static bool canSendText() { return canSendText_; }
  static void setCanSendText(bool can) { canSendText_ = can; }

  std::shared_ptr<MFMessageComposeViewControllerDelegate> messageComposeDelegate() const {
    return delegate_.lock();
  }
  void setMessageComposeDelegate(std::weak_ptr<MFMessageComposeViewControllerDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  const std::vector<std::string>& recipients() const { return recipients_; }
  void setRecipients(std::vector<std::string> recipients) { recipients_ = std::move(recipients); }
  const std::string& body() const { return body_; }
  void setBody(std::string body) { body_ = std::move(body); }

  void viewDidLoad() override;

  const std::shared_ptr<UIButton>& cancelButton() const { return cancelButton_; }
  const std::shared_ptr<UIButton>& sendButton() const { return sendButton_; }
  // Tests: what the send button ends with (sent unless told otherwise).
  void setSendResult(MessageComposeResult result) { sendResult_ = result; }
  // Ends the composing; only the first ending counts.
  void finishWithResult(MessageComposeResult result);

 private:
  std::weak_ptr<MFMessageComposeViewControllerDelegate> delegate_;
  std::vector<std::string> recipients_;
  std::string body_;
  std::shared_ptr<UIButton> cancelButton_;
  std::shared_ptr<UIButton> sendButton_;
  MessageComposeResult sendResult_ = MessageComposeResult::Sent;
  bool finished_ = false;
  static inline bool canSendText_ = true;
};

}  // namespace zelvo::platform
