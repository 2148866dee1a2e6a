/*
 * Shows the message and turns either button into a single ending. Both buttons go through
 * finishWithResult, which logs a sent message at once and queues the delegate's callback.
 */
#include "platform/services/screens/message_compose_view_controller.h"

#include "platform/foundation/run_loop.h"
#include "platform/services/outbox.h"
#include "platform/services/screens/service_screen_bar.h"

namespace zelvo::platform {

// Recipients and body are read here for display and again when sending, so a setter called after
// loading changes what is sent but not what is shown.
void MFMessageComposeViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  std::string to;
  // The separator waits until there is text before it: A and B give "A, B", A alone gives "A".
  for (const auto& recipient : recipients_) to += (to.empty() ? "" : ", ") + recipient;
  auto bar = addServiceScreenBar(*view(), "新信息");
  cancelButton_ = addBarButton(*bar, "取消", false);
  sendButton_ = addBarButton(*bar, "发送", true);
  auto* self = this;
  cancelButton_->addTarget(weak_from_this(), [self](UIControl&, UIEvent*) {
    self->finishWithResult(MessageComposeResult::Cancelled);
  }, UIControlEventTouchUpInside);
  sendButton_->addTarget(weak_from_this(), [self](UIControl&, UIEvent*) { self->finishWithResult(self->sendResult_); },
                         UIControlEventTouchUpInside);
  addServiceScreenText(*view(), "收件人：" + to, body_);
}

void MFMessageComposeViewController::finishWithResult(MessageComposeResult result) {
  // A second tap before the presenter closes the screen would otherwise send and report twice.
  if (finished_) return;
  finished_ = true;
  if (result == MessageComposeResult::Sent) {
    Outbox::append("sms", {{"type", "sent"}, {"recipients", recipients_}, {"body", body_}});
  }
  // Held weakly, so a composer destroyed before that turn reports nothing.
  auto weak = weakAs<MFMessageComposeViewController>();
  RunLoop::main().dispatchAsync([weak, result] {
    auto self = weak.lock();
    if (!self) return;
    if (auto delegate = self->messageComposeDelegate()) delegate->messageComposeViewController(*self, result);
  });
}

}  // namespace zelvo::platform
