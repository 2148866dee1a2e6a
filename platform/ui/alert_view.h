#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/window.h"

namespace zelvo::platform {

class UIAlertView;

class UIAlertViewDelegate {
 public:
  virtual ~UIAlertViewDelegate() = default;
  virtual void alertViewClickedButtonAtIndex(UIAlertView& alertView, std::int64_t buttonIndex) {}
  virtual void willPresentAlertView(UIAlertView& alertView) {}
  virtual void didPresentAlertView(UIAlertView& alertView) {}
  virtual void alertViewWillDismissWithButtonIndex(UIAlertView& alertView, std::int64_t buttonIndex) {}
  virtual void alertViewDidDismissWithButtonIndex(UIAlertView& alertView, std::int64_t buttonIndex) {}
};

inline constexpr double kAlertAnimationDuration = 0.2;

// A message with buttons over the whole screen, in a window of its own above the others. The
// cancel button (when given) has index 0 and the others follow. While shown, the alert keeps
// itself alive; a tapped button tells the delegate its index and dismisses the alert.
class UIAlertView : public UIView {
 public:
  UIAlertView(std::optional<std::string> title, std::optional<std::string> message,
              std::weak_ptr<UIAlertViewDelegate> delegate, std::optional<std::string> cancelButtonTitle,
              std::vector<std::string> otherButtonTitles = {});
  ~UIAlertView() override;

  const std::optional<std::string>& title() const { return title_; }
  void setTitle(std::optional<std::string> title);
  const std::optional<std::string>& message() const { return message_; }
  void setMessage(std::optional<std::string> message);
  std::shared_ptr<UIAlertViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<UIAlertViewDelegate> delegate) { delegate_ = std::move(delegate); }

  std::int64_t addButtonWithTitle(const std::string& title);
  std::int64_t numberOfButtons() const { return static_cast<std::int64_t>(titles_.size()); }
  std::optional<std::string> buttonTitleAtIndex(std::int64_t index) const;
  std::int64_t cancelButtonIndex() const { return cancelIndex_; }
  std::int64_t firstOtherButtonIndex() const;
  bool isVisible() const { return window_ != nullptr; }

  void show();
  // Dismisses from code: the delegate hears will/did dismiss, not a click.
  void dismissWithClickedButtonIndex(std::int64_t index, bool animated);

  // The alert's parts as shown, for the UI driver and tests.
  std::shared_ptr<UIButton> buttonViewAtIndex(std::int64_t index) const;
  const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<UILabel>& messageLabel() const { return messageLabel_; }

  void layoutSubviews() override;

 private:
  void rebuildButtons();
  void clicked(std::int64_t index);

  std::optional<std::string> title_;
  std::optional<std::string> message_;
  std::weak_ptr<UIAlertViewDelegate> delegate_;
  std::vector<std::string> titles_;
  std::int64_t cancelIndex_ = -1;
  std::shared_ptr<UIView> card_;
  std::shared_ptr<UILabel> titleLabel_;
  std::shared_ptr<UILabel> messageLabel_;
  std::vector<std::shared_ptr<UIButton>> buttons_;
  std::shared_ptr<UIWindow> window_;
  bool dismissing_ = false;
};

}  // namespace zelvo::platform
