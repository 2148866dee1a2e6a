#include "platform/graphics/bitmap.h"

#include <filesystem>
#include <iterator>
#include <list>
#include <string>
#include <system_error>
#include <unordered_map>

#include "platform/foundation/file_locations.h"
#include "platform/foundation/shared_instance.h"
#include "platform/graphics/cairo_context.h"
#include "platform/graphics/cairo_support.h"
#include "platform/graphics/image_codec.h"
#include "platform/graphics/recording_context.h"

namespace zelvo::platform {

namespace {

// Decoded image files, so a view drawn every frame does not decode its file every frame. An
// entry holds while the file keeps its size and modification time; the least recently used go
// first once the pixels pass the budget.
class DecodedFileCache {
 public:
  std::shared_ptr<const Bitmap> bitmapForFile(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) return nullptr;
    const auto modified = std::filesystem::last_write_time(path, error);
    if (error) return nullptr;
    const std::string key = path.string();
    if (auto found = index_.find(key); found != index_.end()) {
      if (found->second->fileSize == size && found->second->modified == modified) {
        entries_.splice(entries_.begin(), entries_, found->second);
        return found->second->bitmap;
      }
      drop(found->second);
    }
    const auto bytes = readFile(path);
    if (!bytes) return nullptr;
    auto bitmap = image_codec::decode(*bytes);
    if (!bitmap) return nullptr;
    entries_.push_front({key, size, modified, bitmap});
    index_[key] = entries_.begin();
    bytes_ += bytesOf(*bitmap);
    while (bytes_ > kBudget && entries_.size() > 1) drop(std::prev(entries_.end()));
    return bitmap;
  }

 private:
  static constexpr std::size_t kBudget = 64u << 20;
  struct Entry {
    std::string key;
    std::uintmax_t fileSize;
    std::filesystem::file_time_type modified;
    std::shared_ptr<const Bitmap> bitmap;
  };
  static std::size_t bytesOf(const Bitmap& b) {
    return static_cast<std::size_t>(b.width()) * b.height() * 4;
  }
  void drop(std::list<Entry>::iterator entry) {
    bytes_ -= bytesOf(*entry->bitmap);
    index_.erase(entry->key);
    entries_.erase(entry);
  }

  std::list<Entry> entries_;
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
  std::size_t bytes_ = 0;
};

SharedInstance<DecodedFileCache> decodedFiles;

}  // namespace

std::shared_ptr<const Bitmap> Bitmap::make(int width, int height,
                                           std::vector<std::uint32_t> pixels) {
  if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide ||
      pixels.size() != static_cast<std::size_t>(width) * height) {
    return nullptr;
  }
  return std::shared_ptr<const Bitmap>(new Bitmap(width, height, std::move(pixels)));
}

std::shared_ptr<const Bitmap> Bitmap::adopt(int width, int height, const std::uint32_t* pixels,
                                            std::shared_ptr<const void> owner) {
  if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide || !pixels) return nullptr;
  return std::shared_ptr<const Bitmap>(new Bitmap(width, height, pixels, std::move(owner)));
}

RGBA8 Bitmap::pixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  const std::uint32_t p = data_[static_cast<std::size_t>(y) * width_ + x];
  const unsigned a = p >> 24;
  if (a == 0) return {};
  auto unpremultiply = [a](unsigned c) { return static_cast<std::uint8_t>((c * 255 + a / 2) / a); };
  return {unpremultiply((p >> 16) & 0xFF), unpremultiply((p >> 8) & 0xFF), unpremultiply(p & 0xFF),
          static_cast<std::uint8_t>(a)};
}

std::shared_ptr<const UIImage> imageWithBitmap(std::shared_ptr<const Bitmap> bitmap, double scale) {
  if (!bitmap || !(scale > 0)) return nullptr;
  UIImage blank(CGSize{bitmap->width() / scale, bitmap->height() / scale}, scale);
  return blank.copyWithBacking(std::move(bitmap));
}

std::shared_ptr<const Bitmap> bitmapOfImage(const UIImage& image) {
  if (auto bitmap = std::dynamic_pointer_cast<const Bitmap>(image.backing())) return bitmap;
  if (image.filePath()) return decodedFiles.get().bitmapForFile(*image.filePath());
  const int width = cairo_support::pixelsFor(image.size().width, image.scale());
  const int height = cairo_support::pixelsFor(image.size().height, image.scale());
  if (width == 0 || height == 0) return nullptr;
  if (image.recording()) {
    CairoContext drawing(image.size(), false, image.scale());
    image.recording()->replay(drawing);
    return drawing.takeBitmap();
  }
  return Bitmap::make(width, height,
                      std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, 0));
}

}  // namespace zelvo::platform
