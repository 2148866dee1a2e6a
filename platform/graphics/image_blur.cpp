/*
 * Blurs an image's pixels and lays a colour over them. blurredImageWithRadius copies the bitmap's
 * pixels, passes them between two buffers, rows first and columns second, and hands the result to
 * applyTint before wrapping it in a new image. Pixels are 32-bit words with premultiplied colour
 * and alpha in the top byte. Both passes keep running sums, so moving on by one pixel costs one
 * addition and one subtraction per channel, whatever the radius.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/image_operations.h"

namespace zelvo::platform {

namespace {

using Pixels = std::vector<std::uint32_t>;

std::uint32_t channel(std::uint32_t p, int c) { return (p >> (c * 8)) & 0xFF; }

// One box blur along the rows, edge pixels repeated past the borders. Premultiplied averages
// stay premultiplied.
void blurRows(const Pixels& in, Pixels& out, int width, int height, int radius) {
  const std::uint32_t window = 2 * radius + 1;
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = &in[static_cast<std::size_t>(y) * width];
    std::uint32_t* target = &out[static_cast<std::size_t>(y) * width];
    auto at = [&](int x) { return row[std::clamp(x, 0, width - 1)]; };
    std::uint32_t sums[4] = {0, 0, 0, 0};
    for (int k = -radius; k <= radius; ++k) {
      for (int c = 0; c < 4; ++c) sums[c] += channel(at(k), c);
    }
    for (int x = 0; x < width; ++x) {
      std::uint32_t p = 0;
      // Adding half the window rounds to the nearest value. With radius 1 and a channel row of 0,
      // 0, 90 the sums are 0, 90 and 180 (the 90 counts again past the border), giving 0, 30 and
      // 60.
      for (int c = 0; c < 4; ++c) p |= ((sums[c] + window / 2) / window) << (c * 8);
      target[x] = p;
      const std::uint32_t enter = at(x + radius + 1), leave = at(x - radius);
      // The difference may wrap below zero in unsigned arithmetic, but the addition wraps back, so
      // the sum stays exact.
      for (int c = 0; c < 4; ++c) sums[c] += channel(enter, c) - channel(leave, c);
    }
  }
}

// The same down the columns, keeping a running sum per column so rows are read in order.
void blurColumns(const Pixels& in, Pixels& out, int width, int height, int radius) {
  const std::uint32_t window = 2 * radius + 1;
  std::vector<std::uint32_t> sums(static_cast<std::size_t>(width) * 4, 0);
  auto row = [&](int y) {
    return &in[static_cast<std::size_t>(std::clamp(y, 0, height - 1)) * width];
  };
  for (int k = -radius; k <= radius; ++k) {
    const std::uint32_t* r = row(k);
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < 4; ++c) sums[x * 4 + c] += channel(r[x], c);
    }
  }
  for (int y = 0; y < height; ++y) {
    std::uint32_t* target = &out[static_cast<std::size_t>(y) * width];
    // Both row pointers are clamped to the image, so near the top and bottom the border row keeps
    // entering or leaving.
    const std::uint32_t* enter = row(y + radius + 1);
    const std::uint32_t* leave = row(y - radius);
    for (int x = 0; x < width; ++x) {
      std::uint32_t p = 0;
      for (int c = 0; c < 4; ++c) {
        std::uint32_t& sum = sums[x * 4 + c];
        p |= ((sum + window / 2) / window) << (c * 8);
        sum += channel(enter[x], c) - channel(leave[x], c);
      }
      target[x] = p;
    }
  }
}

// The tint over the pixels, source-atop: the alpha of each pixel is kept.
void applyTint(Pixels& pixels, const UIColor& tint) {
  const double ta = std::clamp(tint.alpha(), 0.0, 1.0);
  if (ta <= 0) return;
  const double tr = std::clamp(tint.red(), 0.0, 1.0) * ta;
  const double tg = std::clamp(tint.green(), 0.0, 1.0) * ta;
  const double tb = std::clamp(tint.blue(), 0.0, 1.0) * ta;
  for (auto& p : pixels) {
    const double a = channel(p, 3);
    auto mix = [&](double tintPremultiplied, int c) {
      const double v = tintPremultiplied * a + channel(p, c) * (1 - ta);
      // Half-transparent red over an opaque black pixel gives 0.5 * 255 = 127.5, stored as 128.
      // The cap keeps a colour from exceeding its pixel's alpha, which premultiplied form does not
      // allow.
      return static_cast<std::uint32_t>(std::lround(std::min(v, a)));
    };
    p = (channel(p, 3) << 24) | (mix(tr, 2) << 16) | (mix(tg, 1) << 8) | mix(tb, 0);
  }
}

}  // namespace

std::shared_ptr<const UIImage> blurredImageWithRadius(const UIImage& image, double radius,
                                                      int iterations, const UIColor& tintColor) {
  const auto bitmap = bitmapOfImage(image);
  if (!bitmap) return nullptr;
  const int w = bitmap->width(), h = bitmap->height();
  Pixels a(bitmap->pixels(), bitmap->pixels() + static_cast<std::size_t>(w) * h);
  // Points become pixels here. A zero, negative or NaN radius means no blur, though the tint is
  // still laid on.
  const double pixelRadius =
      radius > 0 ? std::min(radius * image.scale(), double(std::max(w, h))) : 0;
  const int r = static_cast<int>(std::lround(pixelRadius));
  if (r > 0) {
    Pixels b(a.size());
    for (int i = 0; i < iterations; ++i) {
      // Each pass writes every pixel of its target, so b needs no clearing and the finished round
      // is back in a.
      blurRows(a, b, w, h, r);
      blurColumns(b, a, w, h, r);
    }
  }
  applyTint(a, tintColor);
  return imageWithBitmap(Bitmap::make(w, h, std::move(a)), image.scale());
}

}  // namespace zelvo::platform
