/*
 * Ties a callback object to a control's events through a weak pointer, so registering it does not
 * prolong its life.
 */
#include "src/controls/ui_control_callback.h"

namespace zelvo {

std::shared_ptr<UIControlCallback> UIControlCallback::initWithControl(platform::UIControl& control, Callback callback,
                                                                      std::uint64_t events) {
  auto object = std::make_shared<UIControlCallback>(std::move(callback));
  std::weak_ptr<UIControlCallback> weak = object;
  control.addTarget(
      weak,
      [weak](platform::UIControl& sender, platform::UIEvent*) {
        // The lock keeps the object alive while its callback runs, even if the callback drops the
        // creator's pointer.
        if (auto self = weak.lock()) self->callback(sender);
      },
      static_cast<unsigned>(events));
  return object;
}

void UIControlCallback::callback(platform::UIControl&) {
  // A copy, so the callback may replace itself while it runs.
  auto block = callbackBlock_;
  if (block) block();
}

}  // namespace zelvo
