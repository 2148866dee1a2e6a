#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/graphics/image.h"

namespace zelvo {

// How the channels turn a shared picture into what a platform takes: JPEG data within the
// platform's limit, and thumbnails of a bounded side.
class SnsPicture {
 public:
  using Image = std::shared_ptr<const platform::UIImage>;
  using Encoder = std::function<std::optional<std::string>(const platform::UIImage& image, double quality)>;

  // The data sent and what it was made of.
  struct Jpeg {
    std::string data;
    Image image;
    double quality = 1;
  };

  // The picture as JPEG at quality 1.0, then 0.8 … 0 while larger than `limit` bytes, then
  // halved at the last quality when still larger. Nothing for a picture that does not encode.
  static std::optional<Jpeg> jpegWithin(const Image& image, std::size_t limit);
  // The picture scaled so that its longer side is `side` points, aspect kept; nullptr when
  // neither side exceeds it.
  static Image thumbnail(const Image& image, double side);
  // The picture scaled to `width` points wide, its height alike.
  static Image scaledToWidth(const Image& image, double width);
  static std::optional<std::string> encode(const platform::UIImage& image, double quality);

  // What the outbox records of a picture: its size in points (and the data's bytes and quality).
  static nlohmann::json describe(const Jpeg& jpeg);
  static nlohmann::json describe(const Image& image);

  // Tests: the JPEG encoder; an empty one restores the platform's.
  static void setEncoder(Encoder encoder);
};

}  // namespace zelvo
