#pragma once

#include <any>
#include <functional>
#include <memory>

#include "platform/ui/gestures.h"
#include "platform/ui/view.h"

namespace zelvo {

// A tap recogniser that carries one data object: covers that close a popup on a tap, and images,
// labels or cells made tappable with their row's data.
class UIDataGestureRecognizer : public platform::UITapGestureRecognizer {
 public:
  using Action = std::function<void(UIDataGestureRecognizer&)>;

  // Puts a single-tap recogniser carrying the data on the view, in place of every recogniser the
  // view held, and lets the view take touches. The action runs while the owner lives (an empty
  // owner counts as none, so the action always runs). The view holds the recogniser.
  static std::shared_ptr<UIDataGestureRecognizer> addGestureForView(platform::UIView& view, std::weak_ptr<void> owner,
                                                                    Action action, std::any extraData = {});

  const std::any& data() const { return data_; }
  void setData(std::any data) { data_ = std::move(data); }

 private:
  std::any data_;
};

}  // namespace zelvo
