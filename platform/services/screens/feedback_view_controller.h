#pragma once

#include <memory>

#include "platform/ui/button.h"
#include "platform/ui/view_controller.h"

namespace zelvo::platform {

// The feedback service's own screen, presented modally; its close button closes it. Each
// appearance is one opening of the service.
class FeedbackViewController : public UIViewController {
 public:
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

  const std::shared_ptr<UIButton>& closeButton() const { return closeButton_; }

 private:
  std::shared_ptr<UIButton> closeButton_;
};

}  // namespace zelvo::platform
