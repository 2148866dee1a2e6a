/*
 * Builds the feedback screen once its view loads and records an opening whenever it appears, so
 * loading alone counts as none.
 */
#include "platform/services/screens/feedback_view_controller.h"

#include "platform/services/feedback_service.h"
#include "platform/services/screens/service_screen_bar.h"

namespace zelvo::platform {

void FeedbackViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  auto bar = addServiceScreenBar(*view(), "意见反馈");
  closeButton_ = addBarButton(*bar, "关闭", false);
  auto* self = this;
  // The handler holds a plain pointer: a shared one, kept by a button this controller owns, would
  // keep the controller alive for good.
  closeButton_->addTarget(weak_from_this(), [self](UIControl&, UIEvent*) {
    if (auto* presenter = self->presentingViewController()) presenter->dismissViewControllerAnimated(true);
  }, UIControlEventTouchUpInside);
  addServiceScreenText(*view(), "反馈服务", "此设备上没有反馈服务，你的意见不会被发送。");
}

void FeedbackViewController::viewDidAppear(bool animated) {
  UIViewController::viewDidAppear(animated);
  FeedbackService::sharedInstance().recordOpening();
}

}  // namespace zelvo::platform
