#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/label.h"
#include "src/controls/popup_view.h"
#include "src/controls/single_line_view.h"

namespace zelvo {

class PopupDialog;

class PopupDialogDelegate {
 public:
  virtual ~PopupDialogDelegate() = default;
  // A button was pressed; 0 is the leftmost.
  virtual void popupDialog(PopupDialog& dialog, std::int32_t position) = 0;
};

// The confirmation dialog: a text over a row of buttons in a 230 × 129 card. A press reports its
// button and leaves the dialog open; the delegate dismisses it.
class PopupDialog : public PopupView {
 public:
  static constexpr double kCardWidth = 230;
  static constexpr double kCardHeight = 129;
  static constexpr double kTextHeight = 86;
  static constexpr double kButtonHeight = 43;

  // Without button titles the dialog has no buttons and closes only from its cover.
  PopupDialog(const std::optional<std::string>& title, const std::vector<std::string>& buttonTitles);

  std::shared_ptr<PopupDialogDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<PopupDialogDelegate> delegate) { delegate_ = std::move(delegate); }
  // The caller's tag and data, read back in the delegate call.
  const std::string& sign() const { return sign_; }
  void setSign(std::string sign) { sign_ = std::move(sign); }
  const nlohmann::json& extraData() const { return extraData_; }
  void setExtraData(nlohmann::json data) { extraData_ = std::move(data); }

  const std::vector<std::shared_ptr<ControlContainer>>& buttonContainers() const { return buttonContainers_; }
  const std::vector<std::shared_ptr<platform::UILabel>>& buttons() const { return buttons_; }
  const std::shared_ptr<SingleLineView>& horizontalSeparator() const { return horizontalSeparator_; }
  const std::shared_ptr<platform::UILabel>& titleLabel() const { return titleLabel_; }

 protected:
  bool reportPress(std::int32_t position) override;

 private:
  std::weak_ptr<PopupDialogDelegate> delegate_;
  std::string sign_;
  nlohmann::json extraData_;
  std::vector<std::shared_ptr<ControlContainer>> buttonContainers_;
  std::vector<std::shared_ptr<platform::UILabel>> buttons_;
  std::shared_ptr<SingleLineView> horizontalSeparator_;
  std::shared_ptr<platform::UILabel> titleLabel_;
};

}  // namespace zelvo
