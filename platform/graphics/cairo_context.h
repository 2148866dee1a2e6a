#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/recording_context.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_pattern cairo_pattern_t;

namespace zelvo::platform {

// The drawing context that puts pixels down, over cairo. Either it owns a bitmap of a size in
// points at a scale (an image context, the origin at the top left) or it draws through a cairo
// context it is given, on top of that context's own transform.
//
// Blend modes act only where the filled shape, image or text lies; outside it the surface is
// left alone, also for the modes cairo would let act everywhere (source-in and the like).
// Strokes with those modes keep cairo's own reading.
class CairoContext : public ImageContext {
 public:
  // A transparent start, or opaque black when `opaque` (alpha is then ignored). A size that
  // gives no pixels, or too many, makes a context that draws nothing and gives no image.
  CairoContext(CGSize size, bool opaque, double scale);
  explicit CairoContext(cairo_t* cr);
  ~CairoContext() override;
  CairoContext(const CairoContext&) = delete;
  CairoContext& operator=(const CairoContext&) = delete;

  bool isValid() const { return valid_; }
  cairo_t* cairo() const { return cr_; }

  // A copy of what is drawn so far, at the context's scale.
  std::shared_ptr<const UIImage> makeImage() override;
  std::shared_ptr<const UIImage> takeImage() override;
  // What is drawn, without a copy; the context draws nothing afterwards.
  std::shared_ptr<const Bitmap> takeBitmap();

  void clearRect(const CGRect& rect) override;
  void drawLinearGradient(const CGGradient& gradient, CGPoint start, CGPoint end,
                          unsigned options) override;
  void drawRadialGradient(const CGGradient& gradient, CGPoint startCenter, double startRadius,
                          CGPoint endCenter, double endRadius, unsigned options) override;
  void drawImage(const CGRect& rect, const UIImage& image) override;
  void drawText(const NSAttributedString& text, const CGRect& rect,
                const TextDrawingOptions& options) override;

 protected:
  void renderPath(const CGPath& path, CGPathDrawingMode mode) override;
  void renderShadowOfPath(const CGPath& path) override;
  void applyClip(const CGPath& path, bool evenOdd) override;
  void didSaveGState() override;
  void didRestoreGState() override;
  bool beginGroup() override;
  void endGroup(double alpha, CGBlendMode mode, const std::optional<CGShadow>& shadow) override;

 private:
  // Puts the state's transform and blend mode on cairo and starts a fresh path; false when the
  // transform cannot be drawn with (it flattens everything).
  bool prepare();
  void appendPath(const CGPath& path);
  // Fills cairo's current path with its source, the blend mode kept inside the path.
  void paintInsidePath(bool evenOdd);
  // Runs `draw` (which draws on the prepared context) under the shadow in force: what it puts
  // down is gathered apart, no more of it than `bounds` of user space when given, and laid on
  // the surface after its shadow.
  void drawWithShadow(const std::optional<CGRect>& bounds, const std::function<void()>& draw);
  // Lays the shadow of what a popped group holds: its coverage in the shadow's colour, blurred
  // and offset, at `alpha`.
  void paintShadow(cairo_pattern_t* group, const CGShadow& shadow, double alpha, CGBlendMode mode);
  // Device pixels to a point of the base space.
  double baseScale() const;

  bool valid_ = false;
  bool opaque_ = false;
  double scale_ = 1;
  std::vector<std::uint32_t> pixels_;
  int pixelWidth_ = 0;
  int pixelHeight_ = 0;
  cairo_surface_t* surface_ = nullptr;  // owned, for an image context
  cairo_t* cr_ = nullptr;
  double baseMatrix_[6] = {1, 0, 0, 1, 0, 0};
  int depth_ = 0;
};

// Makes image contexts draw with cairo and text measure with Pango, for the whole process, and
// loads the pinned font. Call it at start-up, before other threads run (it sets
// FONTCONFIG_FILE).
void installGraphicsBackend();

}  // namespace zelvo::platform
