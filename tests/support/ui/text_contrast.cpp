#include "tests/support/ui/text_contrast.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace zelvo::testing {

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

// Pixels this close to the text's colour are its strokes (or anti-aliased close to them).
constexpr double kStrokeDistance = 48;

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

  // The colour under the text: the commonest colour away from the text's own.
  std::unordered_map<std::uint32_t, int> counts;
  std::uint32_t commonest = 0;
  int most = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const auto pixel = screen.pixelAt(x, y);
      if (distance(text.color, pixel) < kStrokeDistance) continue;
      const int count = ++counts[key(pixel)];
      if (count > most) {
        most = count;
        commonest = key(pixel);
      }
    }
  }
  const auto under = most == 0 ? text.color.colorWithAlphaComponent(1)
                               : platform::UIColor::colorWithRGBA(((commonest >> 16) & 0xff) / 255.0,
                                                                  ((commonest >> 8) & 0xff) / 255.0,
                                                                  (commonest & 0xff) / 255.0, 1);
  const auto color = over(text.color, under);
  const double ratio = contrastRatio(color, under);
  // A text that differs from what is under it shows strokes of its own colour; when none are
  // there, something covers it.
  if (ratio > 1.5) {
    bool stroked = false;
    for (int y = top; y < bottom && !stroked; ++y) {
      for (int x = left; x < right && !stroked; ++x) stroked = distance(color, screen.pixelAt(x, y)) < kStrokeDistance;
    }
    if (!stroked) return std::nullopt;
  }
  return TextContrast{under, color, ratio};
}

}  // namespace zelvo::testing
