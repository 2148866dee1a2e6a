#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/geometry.h"
#include "platform/graphics/color.h"

namespace zelvo::platform {

class DrawingRecording;

enum class UIImageRenderingMode { Automatic = 0, AlwaysOriginal = 1, AlwaysTemplate = 2 };

// Pixel storage of an image. The drawing issue's decoders and renderers subclass it; the view
// layer only passes it along.
class ImageBacking {
 public:
  virtual ~ImageBacking() = default;
};

// An immutable image: a size in points at a scale, and where its pixels come from (a file, a
// recorded drawing, or a backing store). Variants (a rendering mode, a tint) are new images
// sharing the same source.
class UIImage {
 public:
  // A blank image of the size.
  UIImage(CGSize size, double scale = 1);

  // The image of a name in the app's resources: "<name>@<s>x.png" for the screen scale s
  // first, then the other scales, then "<name>.png". "<name>.png" is looked up the same way;
  // a name with a scale ("@2x.png") or another extension is taken as it is. nullptr when none
  // exists.
  static std::shared_ptr<const UIImage> imageNamed(const std::string& name);
  // An image file; its size comes from the PNG header (or a JPEG's frame header). nullptr for a
  // missing or unreadable file.
  static std::shared_ptr<const UIImage> imageWithContentsOfFile(const std::filesystem::path& path,
                                                                double scale = 1);
  // An image whose pixels are a recorded drawing (what an image context makes).
  static std::shared_ptr<const UIImage> imageWithRecording(CGSize size, double scale,
                                                           std::shared_ptr<const DrawingRecording> recording);

  CGSize size() const { return size_; }
  double scale() const { return scale_; }
  // The resource name it was found under, when it came from imageNamed.
  const std::string& name() const { return name_; }
  const std::optional<std::filesystem::path>& filePath() const { return path_; }
  const std::shared_ptr<const DrawingRecording>& recording() const { return recording_; }
  const std::shared_ptr<const ImageBacking>& backing() const { return backing_; }

  UIImageRenderingMode renderingMode() const { return renderingMode_; }
  std::shared_ptr<const UIImage> imageWithRenderingMode(UIImageRenderingMode mode) const;
  // The colour every opaque pixel is drawn in, for a template image drawn with a tint.
  const std::optional<UIColor>& tintColor() const { return tint_; }
  std::shared_ptr<const UIImage> imageWithTintColor(const UIColor& color) const;

  std::shared_ptr<UIImage> copyWithBacking(std::shared_ptr<const ImageBacking> backing) const;

 private:
  CGSize size_;
  double scale_ = 1;
  std::string name_;
  std::optional<std::filesystem::path> path_;
  std::shared_ptr<const DrawingRecording> recording_;
  std::shared_ptr<const ImageBacking> backing_;
  UIImageRenderingMode renderingMode_ = UIImageRenderingMode::Automatic;
  std::optional<UIColor> tint_;
};

// Folders searched by imageNamed, in order: by default "images" and the top of the resources
// folder ($ZELVO_RESOURCES when set, else the one the build ships), then the rendered art's
// "images".
std::vector<std::filesystem::path> imageSearchDirectories();
void setImageSearchDirectories(std::vector<std::filesystem::path> directories);

}  // namespace zelvo::platform
