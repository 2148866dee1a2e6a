#include "tests/support/ui/text_contrast.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace zelvo::testkit {

namespace {

// sRGB to linear light, as the relative luminance reads it.
double linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const platform::UIColor& color) {
  return 0.2126 * linear(color.red()) + 0.7152 * linear(color.green()) + 0.0722 * linear(color.blue());
}

// The colour laid over an opaque one with its own alpha.
platform::UIColor over(const platform::UIColor& top, const platform::UIColor& under) {
  const double a = top.alpha();
  return platform::UIColor::colorWithRGBA(top.red() * a + under.red() * (1 - a), top.green() * a + under.green() * (1 - a),
                                          top.blue() * a + under.blue() * (1 - a), 1);
}

std::uint32_t key(platform::RGBA8 pixel) {
  return (std::uint32_t{pixel.r} << 16) | (std::uint32_t{pixel.g} << 8) | pixel.b;
}

double distance(const platform::UIColor& a, platform::RGBA8 b) {
  return std::max({std::abs(a.red() * 255 - b.r), std::abs(a.green() * 255 - b.g), std::abs(a.blue() * 255 - b.b)});
}

// Colours this close, channel by channel, are one colour give or take rounding.
constexpr double kSameColour = 8;

}  // namespace

double contrastRatio(const platform::UIColor& one, const platform::UIColor& other) {
  const double a = luminance(one) + 0.05;
  const double b = luminance(other) + 0.05;
  return std::max(a, b) / std::min(a, b);
}

double neededContrast(const platform::DrawnText& text) { return text.font.pointSize() >= 18 ? 3.0 : 4.5; }

std::optional<TextContrast> measureContrast(const platform::DrawnText& text, const platform::Bitmap& screen,
                                            double scale) {
  if (text.text.find_first_not_of(" \t\n") == std::string::npos || text.color.alpha() <= 0) return std::nullopt;
  const int left = std::max(0, static_cast<int>(std::floor(text.frame.minX() * scale)));
  const int top = std::max(0, static_cast<int>(std::floor(text.frame.minY() * scale)));
  const int right = std::min(screen.width(), static_cast<int>(std::ceil(text.frame.maxX() * scale)));
  const int bottom = std::min(screen.height(), static_cast<int>(std::ceil(text.frame.maxY() * scale)));
  if (right <= left || bottom <= top) return std::nullopt;

  // The colour under the text: the commonest colour of the frame other than the text's own.
  const auto own = text.color.colorWithAlphaComponent(1);
  std::unordered_map<std::uint32_t, int> counts;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) ++counts[key(screen.pixelAt(x, y))];
  }
  std::optional<platform::RGBA8> commonest;
  int most = 0;
  for (const auto& [colour, count] : counts) {
    const platform::RGBA8 pixel{static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
                                static_cast<std::uint8_t>(colour), 255};
    if (count > most && distance(own, pixel) > kSameColour) {
      most = count;
      commonest = pixel;
    }
  }
  const auto under = commonest ? platform::UIColor::colorWithRGBA(commonest->r / 255.0, commonest->g / 255.0,
                                                                  commonest->b / 255.0, 1)
                               : own;
  const auto color = over(text.color, under);
  const double ratio = contrastRatio(color, under);
  // A text that shows draws strokes of about its own colour; when none are there, something
  // covers it or changes its colour. Under a curtain the strokes lie beyond their colour, seen
  // from the colour under them, and only the edges of the strokes pass near it.
  if (commonest) {
    const double near = std::max(kSameColour, 0.15 * distance(color, *commonest));
    const double apart = distance(color, *commonest);
    int stroked = 0;
    int beyond = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        const auto pixel = screen.pixelAt(x, y);
        if (distance(color, pixel) <= near) {
          ++stroked;
        } else if (distance(under, pixel) > apart + near && distance(under, pixel) > distance(color, pixel)) {
          ++beyond;
        }
      }
    }
    if (stroked == 0 || beyond > stroked) return std::nullopt;
  }
  return TextContrast{under, color, ratio};
}

}  // namespace zelvo::testkit
