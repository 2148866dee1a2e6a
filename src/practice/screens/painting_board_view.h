#pragma once

#include <array>
#include <memory>
#include <optional>

#include "platform/foundation/geometry.h"
#include "platform/graphics/bezier_path.h"
#include "platform/graphics/color.h"
#include "platform/graphics/recording_context.h"
#include "platform/ui/view.h"

namespace zelvo {

// A transparent board a finger draws smooth strokes on. Strokes go into an off-screen bitmap at
// the screen's pixel scale as the finger moves, so a redraw only copies the bitmap; the strokes
// are also kept as one path, in bitmap pixels, to draw the board again later.
class PaintingBoardView : public platform::UIView {
 public:
  static constexpr double kStrokeWidth = 4;
  static constexpr double kSmoothing = 0.7;

  // Without a bitmap: it is made at the first touch.
  PaintingBoardView();
  // With a bitmap of the frame's size.
  explicit PaintingBoardView(const platform::CGRect& frame);

  // A bitmap of the size (points) at the screen scale; false when none could be made.
  bool initContext(platform::CGSize size);
  bool hasContext() const { return cacheContext_ != nullptr; }
  // The path becomes the board's strokes and is drawn into the bitmap.
  void fillWithPath(const platform::UIBezierPath& path);
  // The strokes since the last clean or fill; nothing before the first stroke.
  std::optional<platform::UIBezierPath> getPath() const;
  // Forgets the strokes and clears the bitmap.
  void clean();
  // The bitmap as it stands; nothing without a bitmap.
  std::shared_ptr<const platform::UIImage> cacheImage() const;

  const platform::UIColor& color() const { return color_; }
  void setColor(const platform::UIColor& color) { color_ = color; }
  platform::CGPoint currentPoint() const { return currentPoint_; }
  // The last four touch positions in pixels, oldest first.
  const platform::CGPoint& point(int index) const { return points_.at(index); }

  void drawRect(const platform::CGRect& rect) override;
  void touchesBegan(const platform::TouchSet& touches, platform::UIEvent* event) override;
  void touchesMoved(const platform::TouchSet& touches, platform::UIEvent* event) override;
  void touchesEnded(const platform::TouchSet&, platform::UIEvent*) override {}
  void touchesCancelled(const platform::TouchSet&, platform::UIEvent*) override {}

 private:
  // The newest segment: a curve from point 1 to point 2 shaped by points 0 and 3.
  void drawToCache();
  void strokeIntoBitmap(const platform::CGPath& path);
  platform::CGPoint pixelsOf(const platform::UITouch& touch) const;

  std::optional<platform::UIBezierPath> path_;
  std::unique_ptr<platform::ImageContext> cacheContext_;
  platform::CGSize pixelSize_{};
  int scaleFactor_ = 1;
  std::array<platform::CGPoint, 4> points_{};
  platform::UIColor color_ = platform::UIColor::whiteColor();
  platform::CGPoint currentPoint_{};
};

}  // namespace zelvo
