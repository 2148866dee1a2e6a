#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/file_locations.h"
#include "platform/graphics/image.h"

namespace zelvo::platform {

// One pixel with its colour not premultiplied, each channel 0-255.
struct RGBA8 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const RGBA8&) const = default;
};

// The pixels of an image as cairo keeps them: premultiplied ARGB32 words in the machine's byte
// order, rows of width() with no padding. Immutable once made.
class Bitmap : public ImageBacking {
 public:
  static constexpr int kMaxSide = 32767;

  // Nothing when a side is not in 1...kMaxSide or the pixel count does not match.
  static std::shared_ptr<const Bitmap> make(int width, int height,
                                            std::vector<std::uint32_t> pixels);
  // The width × height words at `pixels`, kept alive by `owner` (a decoder's own buffer, say)
  // and taken as they are, without a copy. Nothing when a side is not in 1...kMaxSide.
  static std::shared_ptr<const Bitmap> adopt(int width, int height, const std::uint32_t* pixels,
                                             std::shared_ptr<const void> owner);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::uint32_t* pixels() const { return data_; }
  // The pixel at (x, y) from the top left; transparent outside the bitmap.
  RGBA8 pixelAt(int x, int y) const;

 private:
  Bitmap(int width, int height, std::vector<std::uint32_t> pixels)
      : width_(width), height_(height), pixels_(std::move(pixels)), data_(pixels_.data()) {}
  Bitmap(int width, int height, const std::uint32_t* pixels, std::shared_ptr<const void> owner)
      : width_(width), height_(height), owner_(std::move(owner)), data_(pixels) {}

  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;  // when the bitmap holds its pixels itself
  std::shared_ptr<const void> owner_;  // else what holds them
  const std::uint32_t* data_;
};

// An image of the bitmap at the scale, its size in points the pixel size divided by the scale.
std::shared_ptr<const UIImage> imageWithBitmap(std::shared_ptr<const Bitmap> bitmap, double scale);

// The pixels of any image: its own bitmap; a file's pixels, decoded once and kept while the
// file is unchanged; a recorded drawing, drawn; a blank image, transparent. Nothing when the
// image has no pixels to give (a file that cannot be read or decoded, an empty size).
std::shared_ptr<const Bitmap> bitmapOfImage(const UIImage& image);

// Starts decoding the picture file on a thread beside the main one, so that its first drawing
// finds the pixels ready or on the way. Nothing for a file decoded already or on the way, or when
// many are. Call on the main thread, as bitmapOfImage. A caller that has just read the file's
// stamp passes it, which spares reading it again.
void decodeFileAhead(const std::filesystem::path& path, std::optional<FileStamp> stamp = std::nullopt);

}  // namespace zelvo::platform
