/*
 * Reads single pixels back from an image and compares them within a tolerance, with red, green and
 * blue given both as 8-bit pixels to expect and as 0 to 1 colours to draw with.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>

#include "platform/graphics/bitmap.h"

namespace zelvo::platform {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of RGBA8.
// The casts make channels print as numbers, not characters.
inline void PrintTo(const RGBA8& p, std::ostream* os) {
  *os << "rgba(" << int(p.r) << ", " << int(p.g) << ", " << int(p.b) << ", " << int(p.a) << ")";
}

// A null image, or one that yields no bitmap, reads as a default RGBA8 and is never dereferenced.
inline RGBA8 pixelOf(const std::shared_ptr<const UIImage>& image, int x, int y) {
  const auto bitmap = image ? bitmapOfImage(*image) : nullptr;
  return bitmap ? bitmap->pixelAt(x, y) : RGBA8{};
}

// Equal but for antialiasing and rounding.
inline ::testing::AssertionResult isNear(const RGBA8& actual, const RGBA8& expected,
                                         int tolerance = 2) {
  // The limit is inclusive and applies to each channel alone: with 2, 253 is near 255 but 252 is
  // not.
  auto close = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
  if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b) &&
      close(actual.a, expected.a)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not near "
                                       << ::testing::PrintToString(expected);
}

constexpr RGBA8 kRed{255, 0, 0, 255};
constexpr RGBA8 kGreen{0, 255, 0, 255};
constexpr RGBA8 kBlue{0, 0, 255, 255};
constexpr RGBA8 kWhite{255, 255, 255, 255};
constexpr RGBA8 kBlack{0, 0, 0, 255};
constexpr RGBA8 kClear{0, 0, 0, 0};

inline UIColor red() { return UIColor::colorWithRGBA(1, 0, 0, 1); }
inline UIColor green() { return UIColor::colorWithRGBA(0, 1, 0, 1); }
inline UIColor blue() { return UIColor::colorWithRGBA(0, 0, 1, 1); }

}  // namespace zelvo::platform
