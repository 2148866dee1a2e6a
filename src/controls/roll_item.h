#pragma once

#include <optional>
#include <string>
#include <variant>

#include "platform/graphics/attributed_string.h"

namespace zelvo {

// The text of a menu or grid entry: plain, styled, or nothing (anything else a caller might have
// put there shows as nothing).
using RollLabel = std::variant<std::monostate, std::string, platform::NSAttributedString>;

// One entry of a menu or grid panel: the name of an image among the app's images and a label.
// Made empty, both fields are unset.
class RollItem {
 public:
  RollItem() = default;
  RollItem(std::optional<std::string> iconName, RollLabel label)
      : iconName_(std::move(iconName)), label_(std::move(label)) {}

  const std::optional<std::string>& iconName() const { return iconName_; }
  void setIconName(std::optional<std::string> name) { iconName_ = std::move(name); }
  const RollLabel& label() const { return label_; }
  void setLabel(RollLabel label) { label_ = std::move(label); }
  // The label when it is plain text.
  const std::string* labelText() const { return std::get_if<std::string>(&label_); }

 private:
  std::optional<std::string> iconName_;
  RollLabel label_;
};

}  // namespace zelvo
