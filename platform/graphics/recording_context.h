#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/drawing_context.h"

namespace zelvo::platform {

// One operation a recording context took, with the state it was made in (a Shadow is the shadow
// of `path` alone, as fillShadowOfPath draws it).
struct DrawOp {
  enum class Kind { Save, Restore, Path, Clip, Clear, LinearGradient, RadialGradient, Image, Text, Shadow };
  Kind kind = Kind::Path;
  CGGState state;
  CGPath path;
  CGPathDrawingMode mode = CGPathDrawingMode::Fill;
  bool evenOdd = false;
  CGRect rect;
  CGGradient gradient;
  CGPoint start;
  CGPoint end;
  double startRadius = 0;
  double endRadius = 0;
  unsigned gradientOptions = 0;
  std::shared_ptr<const UIImage> image;
  NSAttributedString text;
  TextDrawingOptions textOptions;

  bool fills() const {
    return kind == Kind::Path && mode != CGPathDrawingMode::Stroke;
  }
  bool strokes() const {
    return kind == Kind::Path && (mode == CGPathDrawingMode::Stroke || mode == CGPathDrawingMode::FillStroke ||
                                  mode == CGPathDrawingMode::EOFillStroke);
  }
};

// A text as it was drawn: the bounds of its laid-out lines under the transform it was drawn
// with, its colour and font where its first character has none of its own.
struct DrawnText {
  std::string text;
  CGRect frame;
  UIColor color;
  UIFont font;
};

// An image as it was drawn: the bounds of its rectangle under the transform it was drawn with.
struct DrawnImage {
  std::shared_ptr<const UIImage> image;
  CGRect frame;
};

// What was drawn into a recording context, in order. Tests read it; a real context can replay it.
class DrawingRecording {
 public:
  std::vector<DrawOp> ops;

  // The operations of one kind, in order.
  std::vector<const DrawOp*> opsOfKind(DrawOp::Kind kind) const;
  std::vector<const DrawOp*> strokes() const;
  std::vector<const DrawOp*> fills() const;
  std::vector<const DrawOp*> texts() const { return opsOfKind(DrawOp::Kind::Text); }
  std::vector<const DrawOp*> images() const { return opsOfKind(DrawOp::Kind::Image); }
  bool empty() const { return ops.empty(); }

  // Every text and image drawn, in order, with frames in this recording's user space, also
  // those inside drawn images whose pixels are recordings (such an image comes before what it
  // holds). What the clip hides wholly is left out; what is drawn over something is not.
  std::vector<DrawnText> drawnTexts() const;
  std::vector<DrawnImage> drawnImages() const;

  // Draws the same operations into another context, on top of that context's transform.
  void replay(CGContext& target) const;
};

// An image context that records. Until the drawing issue puts cairo behind image contexts,
// every image made by drawing holds such a recording.
class ImageContext : public CGContext {
 public:
  virtual std::shared_ptr<const UIImage> makeImage() = 0;
  // The image of what was drawn, for a context drawn no more: a backend may hand its pixels
  // over instead of copying them, and the context draws nothing afterwards.
  virtual std::shared_ptr<const UIImage> takeImage() { return makeImage(); }
};

class RecordingContext : public ImageContext {
 public:
  explicit RecordingContext(CGSize size = {}, double scale = 1);

  const DrawingRecording& recording() const { return *recording_; }
  std::shared_ptr<const DrawingRecording> sharedRecording() const { return recording_; }
  std::shared_ptr<const UIImage> makeImage() override;

  void clearRect(const CGRect& rect) override;
  void drawLinearGradient(const CGGradient& gradient, CGPoint start, CGPoint end, unsigned options) override;
  void drawRadialGradient(const CGGradient& gradient, CGPoint startCenter, double startRadius,
                          CGPoint endCenter, double endRadius, unsigned options) override;
  void drawImage(const CGRect& rect, const UIImage& image) override;
  void drawText(const NSAttributedString& text, const CGRect& rect, const TextDrawingOptions& options) override;

 protected:
  void renderPath(const CGPath& path, CGPathDrawingMode mode) override;
  void renderShadowOfPath(const CGPath& path) override;
  void applyClip(const CGPath& path, bool evenOdd) override;
  void didSaveGState() override;
  void didRestoreGState() override;

 private:
  DrawOp& add(DrawOp::Kind kind);
  CGSize size_;
  double scale_;
  std::shared_ptr<DrawingRecording> recording_;
};

// Image contexts the way the platform makes them. The factory makes recording contexts unless the
// drawing issue installs another.
using ImageContextFactory = std::function<std::unique_ptr<ImageContext>(CGSize size, bool opaque, double scale)>;
void setImageContextFactory(ImageContextFactory factory);
std::unique_ptr<ImageContext> makeImageContext(CGSize size, bool opaque, double scale);

// The stack of current contexts that drawRect and the UIGraphics functions work on.
void UIGraphicsPushContext(CGContext* context);
void UIGraphicsPopContext();
CGContext* UIGraphicsGetCurrentContext();
// A scale of 0 means the screen's scale.
void UIGraphicsBeginImageContextWithOptions(CGSize size, bool opaque, double scale);
std::shared_ptr<const UIImage> UIGraphicsGetImageFromCurrentImageContext();
void UIGraphicsEndImageContext();

}  // namespace zelvo::platform
