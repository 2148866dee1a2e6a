/*
 * Converts colours to and from hex text and packed integers, mixes two colours and compares them.
 * Text and integers share one layout, from the top byte down: alpha, red, green, blue. Components
 * are fractions of 255, and toByte turns them back into bytes for both output forms.
 */
#include "src/core/model/color_tool.h"

#include <algorithm>
#include <limits>

namespace zelvo {

using platform::UIColor;

namespace {

// The platform's hex scan: digits up to the first non-hex character, 0 when there are none,
// the largest value on overflow.
std::uint32_t scanHex(std::string_view text) {
  // Before each step the value fits 32 bits, so multiplying by 16 cannot overflow 64 bits and the
  // check below sees the true result.
  std::uint64_t value = 0;
  for (char c : text) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      break;
    }
    value = value * 16 + static_cast<std::uint64_t>(digit);
    if (value > std::numeric_limits<std::uint32_t>::max()) {
      return std::numeric_limits<std::uint32_t>::max();
    }
  }
  return static_cast<std::uint32_t>(value);
}

// Truncates instead of rounding: 0.5 gives 127.5 and so 127. Components outside 0 to 1 are
// clamped, so a byte cannot spill into its neighbour in colorToInt.
std::uint32_t toByte(double component) {
  return static_cast<std::uint32_t>(std::clamp(component * 255, 0.0, 255.0));
}

}  // namespace

UIColor ColorTool::colorFromHexString(std::string_view text) {
  bool alphaCounts = false;
  if (text.starts_with("#")) {
    // True from eight digits after the prefix: "#80FF0000" is red with alpha 128/255, while
    // "#FF0000" is opaque. Text without a prefix is opaque whatever its length.
    alphaCounts = text.size() > 8;
    text.remove_prefix(1);
  } else if (text.starts_with("0x")) {
    alphaCounts = text.size() > 9;
    text.remove_prefix(2);
  }
  auto hex = scanHex(text);
  auto byte = [hex](int index) { return ((hex >> (8 * index)) & 0xFF) / 255.0; };
  return UIColor::colorWithRGBA(byte(2), byte(1), byte(0), alphaCounts ? byte(3) : 1.0);
}

// The alpha byte is written even for opaque colours, so the text has ten characters and
// colorFromHexString reads its alpha back.
std::string ColorTool::colorToHexString(const UIColor& color) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text = "0x";
  for (double component : {color.alpha(), color.red(), color.green(), color.blue()}) {
    auto byte = toByte(component);
    text.push_back(kHex[byte >> 4]);
    text.push_back(kHex[byte & 0x0F]);
  }
  return text;
}

UIColor ColorTool::colorFromHex(std::uint32_t hex) {
  auto byte = [hex](int index) { return (hex >> (8 * index)) & 0xFF; };
  float red = static_cast<float>(byte(2)) / 255.0f;
  float green = static_cast<float>(byte(1)) / 255.0f;
  float blue = static_cast<float>(byte(0)) / 255.0f;
  float alpha;
  if (byte(3) != 0) {
    alpha = static_cast<float>(byte(3)) / 255.0f;
  } else {
    alpha = (byte(1) != 0 || byte(0) != 0) ? 1.0f : 0.0f;
  }
  return UIColor::colorWithRGBA(red, green, blue, alpha);
}

std::uint32_t ColorTool::colorToInt(const UIColor& color) {
  return toByte(color.alpha()) << 24 | toByte(color.red()) << 16 | toByte(color.green()) << 8 |
         toByte(color.blue());
}

UIColor ColorTool::mixColorFrom(const UIColor& from, const UIColor& to, float alpha) {
  // Between 0 and 1, alpha is the share of the first colour: 0.25 gives weight 0.75, so red 0.2
  // and red 1.0 mix to 0.8.
  float weight = (alpha > 0 && alpha < 1) ? 1 - alpha : 0;
  auto mix = [weight](double f, double t) { return f + weight * (t - f); };
  return UIColor::colorWithRGBA(mix(from.red(), to.red()), mix(from.green(), to.green()),
                                mix(from.blue(), to.blue()), mix(from.alpha(), to.alpha()));
}

// Compares exactly, with no tolerance: components 0.5 and 0.499 both become byte 127 in toByte,
// yet differ here.
bool ColorTool::color(const UIColor& color, const UIColor& compareWithColor) {
  return color.red() == compareWithColor.red() && color.green() == compareWithColor.green() &&
         color.blue() == compareWithColor.blue() && color.alpha() == compareWithColor.alpha();
}

}  // namespace zelvo
