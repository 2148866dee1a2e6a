#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/label.h"
#include "platform/ui/text_view.h"

namespace zelvo {

// A multi-line text input that shows a grey hint where the text would start while it holds no
// text. The hint takes the view's font and follows the text's insets.
class PlaceholderTextView : public platform::UITextView {
 public:
  static constexpr std::uint32_t kDefaultPlaceholderColor = 0xFFA0A0A0;
  // The platform keeps the text this far inside the container's insets.
  static constexpr double kLinePadding = 5;

  PlaceholderTextView() : PlaceholderTextView(platform::CGRect{}) {}
  explicit PlaceholderTextView(const platform::CGRect& frame);

  std::optional<std::string> placeholder() const { return placeholderLabel_->text(); }
  void setPlaceholder(std::optional<std::string> placeholder);
  platform::UIColor placeholderColor() const { return placeholderLabel_->textColor(); }
  void setPlaceholderColor(const platform::UIColor& color) { placeholderLabel_->setTextColor(color); }
  const std::shared_ptr<platform::UILabel>& placeholderLabel() const { return placeholderLabel_; }

  // Every change of the text lays the view out again: the hint shows exactly while it is empty.
  void layoutSubviews() override;

 private:
  std::shared_ptr<platform::UILabel> placeholderLabel_;
};

}  // namespace zelvo
