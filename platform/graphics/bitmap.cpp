#include "platform/graphics/bitmap.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <filesystem>
#include <future>
#include <iterator>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>

#include "platform/foundation/file_locations.h"
#include "platform/foundation/shared_instance.h"
#include "platform/graphics/cairo_context.h"
#include "platform/graphics/cairo_support.h"
#include "platform/graphics/image_codec.h"
#include "platform/graphics/recording_context.h"

namespace zelvo::platform {

namespace {

std::shared_ptr<const Bitmap> decodeFile(const std::filesystem::path& path) {
  const auto bytes = readFile(path);
  return bytes ? image_codec::decode(*bytes) : nullptr;
}

// Decodes picture files one after another on a thread of its own, started with the first.
class AheadDecoder {
 public:
  using Pixels = std::shared_future<std::shared_ptr<const Bitmap>>;

  ~AheadDecoder() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
  }

  // The file's pixels once the files before it are decoded.
  Pixels decode(const std::filesystem::path& path) {
    std::promise<std::shared_ptr<const Bitmap>> promise;
    Pixels pixels = promise.get_future().share();
    {
      std::lock_guard lock(mutex_);
      waiting_.push_back({path, std::move(promise)});
      if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
    return pixels;
  }

  // Takes back a file whose decoding has not begun; false when it has.
  bool withdraw(const std::filesystem::path& path) {
    std::lock_guard lock(mutex_);
    const auto found =
        std::find_if(waiting_.begin(), waiting_.end(), [&](const Job& job) { return job.path == path; });
    if (found == waiting_.end()) return false;
    waiting_.erase(found);
    return true;
  }

 private:
  struct Job {
    std::filesystem::path path;
    std::promise<std::shared_ptr<const Bitmap>> pixels;
  };

  void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
      if (stopping_) return;
      Job job = std::move(waiting_.front());
      waiting_.pop_front();
      lock.unlock();
      try {
        job.pixels.set_value(decodeFile(job.path));
      } catch (...) {
        job.pixels.set_exception(std::current_exception());
      }
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> waiting_;
  bool stopping_ = false;
  std::thread thread_;
};

// Decoded image files, so a view drawn every frame does not decode its file every frame. An
// entry holds while the file keeps its size and modification time; the least recently used go
// first once the pixels pass the budget. Files can be decoded ahead on a thread of the cache's;
// what is decoded joins the cache when it is asked for or when the next file is. A file asked
// for before its turn came is decoded at once instead. Used from one thread, the main one.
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
      if (!decoder_.withdraw(path)) {
        auto decoded = started.pixels.get();
        if (started.stamp == *stamp) bitmap = std::move(decoded);
      }
    }
    if (!bitmap) bitmap = decodeFile(path);
    if (!bitmap) return nullptr;
    keep(key, *stamp, bitmap);
    return bitmap;
  }

  void decodeAhead(const std::filesystem::path& path, std::optional<FileStamp> stamp) {
    collectDecodedAhead();
    if (ahead_.size() >= kMostAhead) return;
    if (!stamp) stamp = fileStamp(path);
    if (!stamp) return;
    const std::string key = path.string();
    if (auto found = index_.find(key); found != index_.end() && found->second->stamp == *stamp) return;
    if (ahead_.count(key)) return;
    ahead_.emplace(key, Ahead{*stamp, decoder_.decode(path)});
  }

 private:
  static constexpr std::size_t kBudget = 64u << 20;
  // Files waiting or being decoded ahead at once.
  static constexpr std::size_t kMostAhead = 32;
  struct Entry {
    std::string key;
    FileStamp stamp;
    std::shared_ptr<const Bitmap> bitmap;
  };
  struct Ahead {
    FileStamp stamp;
    std::shared_future<std::shared_ptr<const Bitmap>> pixels;
  };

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
  // Last, so its thread stops before what it hands results to goes.
  AheadDecoder decoder_;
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

void decodeFileAhead(const std::filesystem::path& path, std::optional<FileStamp> stamp) {
  decodedFiles.get().decodeAhead(path, stamp);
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
