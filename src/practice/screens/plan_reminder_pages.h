#pragma once

#include <memory>

#include "platform/ui/label.h"
#include "src/controls/control_container.h"
#include "src/controls/round_corner_button.h"
#include "src/frame/base/base_theme_controller.h"

namespace zelvo {

// The page that greets a student who opens the app from the daily plan reminder: today's count
// against the target and two buttons, both of which close the page.
class NotificationPlanController : public BaseThemeController, public ControlContainerDelegate {
 public:
  static constexpr std::int64_t kExerNowPosition = 1;
  static constexpr std::int64_t kCancelPosition = 2;

  const std::shared_ptr<platform::UILabel>& exerCountLabel() const { return exerCountLabel_; }
  const std::shared_ptr<platform::UILabel>& timeLabel() const { return timeLabel_; }
  const std::shared_ptr<RoundCornerButton>& exerNowButton() const { return exerNowButton_; }
  const std::shared_ptr<RoundCornerButton>& cancelButton() const { return cancelButton_; }

  void loadView() override;
  void viewDidLoad() override;
  void controlContainerDidClick(ControlContainer& container) override;

 private:
  std::shared_ptr<platform::UILabel> exerCountLabel_;
  std::shared_ptr<platform::UILabel> timeLabel_;
  std::shared_ptr<RoundCornerButton> exerNowButton_;
  std::shared_ptr<RoundCornerButton> cancelButton_;
};

// The older page of the same purpose, which shows the present time; no screen opens it.
class PlanNotificationController : public BaseThemeController, public ControlContainerDelegate {
 public:
  std::shared_ptr<platform::UILabel> exerCountLabel() const { return exerCountLabel_.lock(); }
  std::shared_ptr<platform::UILabel> timeLabel() const { return timeLabel_.lock(); }
  std::shared_ptr<RoundCornerButton> exerNowButton() const { return exerNowButton_.lock(); }
  std::shared_ptr<RoundCornerButton> cancelButton() const { return cancelButton_.lock(); }

  void loadView() override;
  void viewDidLoad() override;
  void controlContainerDidClick(ControlContainer& container) override;

 private:
  std::weak_ptr<platform::UILabel> exerCountLabel_;
  std::weak_ptr<platform::UILabel> timeLabel_;
  std::weak_ptr<RoundCornerButton> exerNowButton_;
  std::weak_ptr<RoundCornerButton> cancelButton_;
};

}  // namespace zelvo
