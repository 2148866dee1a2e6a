#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/image.h"
#include "platform/ui/view.h"
#include "src/controls/popup_view.h"

namespace zelvo {

class IconDialogView;

// Both calls are optional.
class IconDialogViewDelegate {
 public:
  virtual ~IconDialogViewDelegate() = default;
  virtual void iconDialogViewDidClickAtConfirmButton(IconDialogView& dialog) {}
  virtual void iconDialogViewDidClickExtraButtonAtPosition(IconDialogView& dialog, std::int32_t position) {}
};

// A 250-wide white card for a short message with one main action: a round icon badge on its top
// edge, the caller's content view, a yellow confirm button and optional plain text buttons under
// it, over the blurred, darkened screen (the popup presentation, blur 12, cover 0.5). Buttons
// report and leave the dialog open; the dark area closes it. Shown once: callers make a new one
// each time.
class IconDialogView : public PopupView {
 public:
  static constexpr double kCardWidth = 250;
  static constexpr const char* kConfirmSign = "confirm_button";
  static constexpr const char* kExtraSign = "extra_button";

  static std::shared_ptr<IconDialogView> makeDialogWithIcon(std::shared_ptr<const platform::UIImage> icon,
                                                            std::shared_ptr<platform::UIView> contentView,
                                                            const std::string& buttonTitle,
                                                            const std::vector<std::string>& extraButtons = {});
  IconDialogView(std::shared_ptr<const platform::UIImage> icon, std::shared_ptr<platform::UIView> contentView,
                 const std::string& buttonTitle, const std::vector<std::string>& extraButtons);

  std::shared_ptr<IconDialogViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<IconDialogViewDelegate> delegate) { delegate_ = std::move(delegate); }

  const std::shared_ptr<platform::UIView>& badge() const { return badge_; }
  const std::shared_ptr<platform::UIView>& contentBackgroundView() const { return contentBackgroundView_; }
  const std::shared_ptr<ControlContainer>& confirmButton() const { return confirmButton_; }
  // Empty without extra titles.
  const std::vector<std::shared_ptr<ControlContainer>>& extraButtons() const { return extraButtons_; }

  void controlContainerDidClick(ControlContainer& item) override;

 private:
  std::weak_ptr<IconDialogViewDelegate> delegate_;
  std::shared_ptr<platform::UIView> badge_;
  std::shared_ptr<platform::UIView> contentBackgroundView_;
  std::shared_ptr<ControlContainer> confirmButton_;
  std::vector<std::shared_ptr<ControlContainer>> extraButtons_;
};

}  // namespace zelvo
