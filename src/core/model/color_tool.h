#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/graphics/color.h"

namespace zelvo {

// Colours from 0xAARRGGBB integers and hex texts, and back; mixing and comparing.
//
// A grey colour (white, alpha) is taken as its RGB equivalent (white, white, white, alpha)
// everywhere here, so it converts, mixes and compares like the RGB colour it shows.
class ColorTool {
 public:
  // "#RRGGBB" / "0xRRGGBB" are opaque; "#AARRGGBB" / "0xAARRGGBB" carry their alpha; text
  // without either prefix is always opaque. The hex scan stops at the first non-hex character.
  static platform::UIColor colorFromHexString(std::string_view text);
  // "0x" and two upper-case hex digits each of alpha, red, green and blue.
  static std::string colorToHexString(const platform::UIColor& color);

  // An alpha byte of 0 means opaque when green or blue is non-zero, transparent otherwise:
  // 0x00FF00 is opaque green, while 0xFF0000 is a fully transparent red.
  static platform::UIColor colorFromHex(std::uint32_t hex);
  static std::uint32_t colorToInt(const platform::UIColor& color);

  // alpha is the share of `from`: for 0 < alpha < 1 the result lies between the colours (0.25
  // is a quarter `from`); any other alpha gives `from`.
  static platform::UIColor mixColorFrom(const platform::UIColor& from, const platform::UIColor& to,
                                        float alpha);

  // Exact equality of red, green, blue and alpha.
  static bool color(const platform::UIColor& color, const platform::UIColor& compareWithColor);
};

}  // namespace zelvo
