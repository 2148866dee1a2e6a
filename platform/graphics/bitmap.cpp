#include "platform/graphics/bitmap.h"

#include <chrono>
#include <filesystem>
#include <future>
#include <iterator>
#include <list>
#include <optional>
#include <string>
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
// first once the pixels pass the budget. Large files can be decoded ahead on threads of their own;
// what they decode joins the cache when it is asked for or when the next file is. Used from one
// thread, the main one.
class DecodedFileCache {
 public:
  std::shared_ptr<const Bitmap> bitmapForFile(const std::filesystem::path& path) {
    collectDecodedAhead();
    const auto stamp = fileStamp(path);
    if (!stamp) return nullptr;
    const std::string key = path.string();
    if (auto found = index_.find(key); found != index_.end()) {
      if (found->second->stamp == *stamp) {
        entries_.splice(entries_.begin(), entries_, found->second);
        return found->second->bitmap;
      }
      drop(found->second);
    }
    std::shared_ptr<const Bitmap> bitmap;
    if (auto found = ahead_.find(key); found != ahead_.end()) {
      const Ahead started = std::move(found->second);
      ahead_.erase(found);
      auto decoded = started.pixels.get();
      if (started.stamp == *stamp) bitmap = std::move(decoded);
    }
    if (!bitmap) bitmap = decode(path);
    if (!bitmap) return nullptr;
    keep(key, *stamp, bitmap);
    return bitmap;
  }

  void decodeAhead(const std::filesystem::path& path) {
    collectDecodedAhead();
    if (ahead_.size() >= kMostAhead) return;
    const auto stamp = fileStamp(path);
    if (!stamp) return;
    const std::string key = path.string();
    if (auto found = index_.find(key); found != index_.end() && found->second->stamp == *stamp) return;
    if (ahead_.count(key)) return;
    ahead_.emplace(key, Ahead{*stamp, std::async(std::launch::async, [path] { return decode(path); }).share()});
  }

 private:
  static constexpr std::size_t kBudget = 64u << 20;
  // Decodes under way at once: more would only take cores from one another.
  static constexpr std::size_t kMostAhead = 2;
  struct Entry {
    std::string key;
    FileStamp stamp;
    std::shared_ptr<const Bitmap> bitmap;
  };
  struct Ahead {
    FileStamp stamp;
    std::shared_future<std::shared_ptr<const Bitmap>> pixels;
  };

  static std::shared_ptr<const Bitmap> decode(const std::filesystem::path& path) {
    const auto bytes = readFile(path);
    return bytes ? image_codec::decode(*bytes) : nullptr;
  }
  static std::size_t bytesOf(const Bitmap& b) {
    return static_cast<std::size_t>(b.width()) * b.height() * 4;
  }

  // Finished decodes ahead join the cache, so their threads' results do not wait on the side.
  void collectDecodedAhead() {
    for (auto it = ahead_.begin(); it != ahead_.end();) {
      if (it->second.pixels.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        ++it;
        continue;
      }
      if (auto bitmap = it->second.pixels.get(); bitmap && !index_.count(it->first)) {
        keep(it->first, it->second.stamp, std::move(bitmap));
      }
      it = ahead_.erase(it);
    }
  }
  void keep(const std::string& key, const FileStamp& stamp, std::shared_ptr<const Bitmap> bitmap) {
    bytes_ += bytesOf(*bitmap);
    entries_.push_front({key, stamp, std::move(bitmap)});
    index_[key] = entries_.begin();
    while (bytes_ > kBudget && entries_.size() > 1) drop(std::prev(entries_.end()));
  }
  void drop(std::list<Entry>::iterator entry) {
    bytes_ -= bytesOf(*entry->bitmap);
    index_.erase(entry->key);
    entries_.erase(entry);
  }

  std::list<Entry> entries_;
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
  std::unordered_map<std::string, Ahead> ahead_;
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

void decodeFileAhead(const std::filesystem::path& path) { decodedFiles.get().decodeAhead(path); }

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
