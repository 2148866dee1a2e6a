#include "platform/graphics/image.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/foundation/app_info.h"
#include "platform/foundation/file_locations.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/screen_metrics.h"

namespace zelvo::platform {

namespace {

struct ImageSettings {
  std::optional<std::vector<std::filesystem::path>> directories;
};

ImageSettings& settings() {
  static ImageSettings s;
  return s;
}

std::uint32_t bigEndian(const unsigned char* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
  return v;
}

// Pixel size from the header of a PNG or JPEG file. Only the bytes that hold it are read: a
// screen names many pictures before it draws any.
std::optional<CGSize> readPixelSize(const std::filesystem::path& path) {
  const ReadableFile in(path);
  if (!in.isOpen()) return std::nullopt;
  unsigned char head[24];
  static const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (in.readAt(0, head, sizeof head) && std::equal(png, png + 8, head)) {
    return CGSize{static_cast<double>(bigEndian(&head[16], 4)), static_cast<double>(bigEndian(&head[20], 4))};
  }
  if (!in.readAt(0, head, 2) || head[0] != 0xFF || head[1] != 0xD8) return std::nullopt;
  // The segments after the start marker, each a marker and its length, up to the first frame.
  std::uintmax_t i = 2;
  unsigned char segment[9];
  while (in.readAt(i, segment, sizeof segment)) {
    if (segment[0] != 0xFF) return std::nullopt;
    const unsigned char marker = segment[1];
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      return CGSize{static_cast<double>(bigEndian(&segment[7], 2)), static_cast<double>(bigEndian(&segment[5], 2))};
    }
    i += 2 + bigEndian(&segment[2], 2);
  }
  return std::nullopt;
}

// The pixel sizes of the picture files read, each with the stamp of the file it came from: a
// screen names the same pictures for each of its rows, and a stamp is one system call where the
// header is three.
class PixelSizes {
 public:
  std::optional<CGSize> sizeOf(const std::filesystem::path& path, const FileStamp& stamp) {
    std::string key = path.string();
    {
      std::lock_guard lock(mutex_);
      if (auto found = known_.find(key); found != known_.end() && found->second.stamp == stamp) {
        return found->second.pixels;
      }
    }
    const auto pixels = readPixelSize(path);
    if (!pixels) return std::nullopt;
    std::lock_guard lock(mutex_);
    if (known_.size() >= kMostKept) known_.clear();
    known_.insert_or_assign(std::move(key), Known{stamp, *pixels});
    return pixels;
  }

 private:
  static constexpr std::size_t kMostKept = 4096;
  struct Known {
    FileStamp stamp;
    CGSize pixels;
  };
  std::mutex mutex_;
  std::unordered_map<std::string, Known> known_;
};

PixelSizes& pixelSizes() {
  static PixelSizes sizes;
  return sizes;
}

}  // namespace

UIImage::UIImage(CGSize size, double scale) : size_(size), scale_(scale > 0 ? scale : 1) {}

std::shared_ptr<const UIImage> UIImage::imageWithContentsOfFile(const std::filesystem::path& path,
                                                                double scale) {
  const auto stamp = fileStamp(path);
  if (!stamp) return nullptr;
  const auto pixels = pixelSizes().sizeOf(path, *stamp);
  if (!pixels) return nullptr;
  if (scale <= 0) scale = 1;
  auto image = std::make_shared<UIImage>(CGSize{pixels->width / scale, pixels->height / scale}, scale);
  image->path_ = path;
  // The picture is decoded while the screen that named it is still being built.
  decodeFileAhead(path, stamp);
  return image;
}

std::shared_ptr<const UIImage> UIImage::imageNamed(const std::string& name) {
  if (name.empty()) return nullptr;
  auto dirs = imageSearchDirectories();
  auto named = [&name](const std::shared_ptr<const UIImage>& image) {
    auto copy = std::make_shared<UIImage>(*image);
    copy->name_ = name;
    return copy;
  };
  std::filesystem::path asGiven(name);
  const auto stem = asGiven.stem().string();
  // "@<s>x" ends the stem, or stands before a device suffix ("@2x~ipad").
  const auto at = stem.rfind('@');
  const auto tail = at == std::string::npos ? std::string() : stem.substr(at);
  const bool scaled = tail.size() >= 3 && tail[1] >= '1' && tail[1] <= '9' && tail[2] == 'x' &&
                      (tail.size() == 3 || tail[3] == '~');
  // A PNG named without a scale is found as its bare name would be, so "guide_1.png" takes
  // "guide_1@2x.png" on a 2x screen; any other file name is taken as it is.
  const bool bare = !asGiven.has_extension() || asGiven.extension() == ".";
  if (!bare && (scaled || asGiven.extension() != ".png")) {
    for (auto& dir : dirs) {
      if (auto image = imageWithContentsOfFile(dir / asGiven, scaled ? stem[at + 1] - '0' : 1)) return named(image);
    }
    return nullptr;
  }
  const std::string base = bare ? name : (asGiven.parent_path() / stem).string();
  // The plain file is the 1x image. The screen's own scale comes first, then the nearest
  // other scale (the higher of two equally near), so a 1x screen takes the plain file before
  // any "@2x" or "@3x".
  const int preferred = std::clamp(static_cast<int>(std::lround(mainScreenScale())), 1, 3);
  std::vector<std::pair<std::string, int>> files;
  for (int s : {preferred, preferred + 1, preferred - 1, preferred + 2, preferred - 2}) {
    if (s < 1 || s > 3) continue;
    files.push_back({base + "@" + std::to_string(s) + "x.png", s});
    if (s == 1) files.push_back({base + ".png", 1});
  }
  for (auto& dir : dirs) {
    for (auto& [file, s] : files) {
      if (auto image = imageWithContentsOfFile(dir / file, s)) return named(image);
    }
  }
  return nullptr;
}

std::shared_ptr<const UIImage> UIImage::imageWithRecording(CGSize size, double scale,
                                                           std::shared_ptr<const DrawingRecording> recording) {
  auto image = std::make_shared<UIImage>(size, scale);
  image->recording_ = std::move(recording);
  return image;
}

std::shared_ptr<const UIImage> UIImage::imageWithRenderingMode(UIImageRenderingMode mode) const {
  auto copy = std::make_shared<UIImage>(*this);
  copy->renderingMode_ = mode;
  if (mode != UIImageRenderingMode::AlwaysTemplate) copy->tint_.reset();
  return copy;
}

std::shared_ptr<const UIImage> UIImage::imageWithTintColor(const UIColor& color) const {
  auto copy = std::make_shared<UIImage>(*this);
  copy->renderingMode_ = UIImageRenderingMode::AlwaysTemplate;
  copy->tint_ = color;
  return copy;
}

std::shared_ptr<UIImage> UIImage::copyWithBacking(std::shared_ptr<const ImageBacking> backing) const {
  auto copy = std::make_shared<UIImage>(*this);
  copy->backing_ = std::move(backing);
  return copy;
}

std::vector<std::filesystem::path> imageSearchDirectories() {
  auto& s = settings();
  if (s.directories) return *s.directories;
  auto root = resourcesDirectory();
  return {root / "images", root, artDirectory() / "images"};
}

void setImageSearchDirectories(std::vector<std::filesystem::path> directories) {
  if (directories.empty()) {
    settings().directories.reset();
  } else {
    settings().directories = std::move(directories);
  }
}

}  // namespace zelvo::platform
