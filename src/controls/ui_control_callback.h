#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/ui/control.h"

namespace zelvo {

// A callback standing in for a control's target and action. The control holds it weakly: its
// creator keeps it for as long as the callback should run.
class UIControlCallback {
 public:
  using Callback = std::function<void()>;

  // Registers the new object for the events of the mask.
  static std::shared_ptr<UIControlCallback> initWithControl(platform::UIControl& control, Callback callback,
                                                            std::uint64_t events);

  explicit UIControlCallback(Callback callback) : callbackBlock_(std::move(callback)) {}

  // Runs the callback, when there is one.
  void callback(platform::UIControl& sender);
  const Callback& callbackBlock() const { return callbackBlock_; }
  void setCallbackBlock(Callback callback) { callbackBlock_ = std::move(callback); }

 private:
  Callback callbackBlock_;
};

}  // namespace zelvo
