#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/geometry.h"
#include "platform/graphics/attributed_string.h"
#include "platform/graphics/color.h"
#include "platform/graphics/image.h"
#include "platform/graphics/path.h"
#include "platform/graphics/text_measurer.h"

namespace zelvo::platform {

enum class CGLineCap { Butt = 0, Round = 1, Square = 2 };
enum class CGLineJoin { Miter = 0, Round = 1, Bevel = 2 };
enum class CGPathDrawingMode { Fill = 0, EOFill = 1, Stroke = 2, FillStroke = 3, EOFillStroke = 4 };

// The platform's blend modes, with its numbering.
enum class CGBlendMode {
  Normal = 0, Multiply, Screen, Overlay, Darken, Lighten, ColorDodge, ColorBurn, SoftLight,
  HardLight, Difference, Exclusion, Hue, Saturation, Color, Luminosity, Clear, Copy, SourceIn,
  SourceOut, SourceAtop, DestinationOver, DestinationIn, DestinationOut, DestinationAtop, XOR,
  PlusDarker, PlusLighter,
};

// Colours at locations from 0 to 1 (evenly spread when no locations are given).
struct CGGradient {
  std::vector<UIColor> colors;
  std::vector<double> locations;
  bool operator==(const CGGradient&) const = default;
};

enum CGGradientDrawingOptions : unsigned {
  kCGGradientDrawsBeforeStartLocation = 1,
  kCGGradientDrawsAfterEndLocation = 2,
};

// A shadow under what is drawn: its offset and blur in the context's base space (points of the
// surface, whatever the transform), positive heights downwards; the blur is about twice the
// spread's standard deviation, as the platform's.
struct CGShadow {
  CGSize offset;
  double blur = 0;
  UIColor color = UIColor::colorWithWhite(0, 1.0 / 3);
  bool operator==(const CGShadow&) const = default;
};

// The state every drawing operation is made with.
struct CGGState {
  CGAffineTransform ctm;
  std::optional<UIColor> fillColor = UIColor::blackColor();
  std::optional<UIColor> strokeColor = UIColor::blackColor();
  double lineWidth = 1;
  CGLineCap lineCap = CGLineCap::Butt;
  CGLineJoin lineJoin = CGLineJoin::Miter;
  // Strokes alternate painted and skipped lengths from the phase on; none is a solid line.
  std::vector<double> lineDashLengths;
  double lineDashPhase = 0;
  double alpha = 1;
  CGBlendMode blendMode = CGBlendMode::Normal;
  // The clip in device space, as the rectangle it is bounded by; none means unclipped.
  std::optional<CGRect> clipBounds;
  // Cast by every operation while set.
  std::optional<CGShadow> shadow;
  bool operator==(const CGGState&) const = default;
};

// How text is placed in its rectangle.
struct TextDrawingOptions {
  NSTextAlignment alignment = NSTextAlignment::Left;
  NSLineBreakMode lineBreakMode = NSLineBreakMode::ByWordWrapping;
  int numberOfLines = 0;
  UIFont defaultFont = UIFont::fontWithName("Helvetica", 12);
  UIColor defaultColor = UIColor::blackColor();
  bool operator==(const TextDrawingOptions&) const = default;
};

// A drawing context in the platform's terms. This class keeps the graphics state and the path
// being built; a concrete context (cairo, or the recording one of the tests) implements the
// operations that put something on the surface. Paths are kept in the coordinates they were
// given in and drawn with the transform in force when they are drawn.
class CGContext {
 public:
  virtual ~CGContext() = default;

  void saveGState();
  void restoreGState();
  const CGGState& gstate() const { return state_; }

  void concatCTM(const CGAffineTransform& t);
  void translateCTM(double tx, double ty);
  void scaleCTM(double sx, double sy);
  void rotateCTM(double angle);
  CGAffineTransform getCTM() const { return state_.ctm; }

  void setFillColor(std::optional<UIColor> color) { state_.fillColor = std::move(color); }
  void setStrokeColor(std::optional<UIColor> color) { state_.strokeColor = std::move(color); }
  void setLineWidth(double width) { state_.lineWidth = width; }
  void setLineCap(CGLineCap cap) { state_.lineCap = cap; }
  void setLineJoin(CGLineJoin join) { state_.lineJoin = join; }
  // Zero painted lengths with round or square caps give dots. No lengths, a negative one or only
  // zeros draw solid lines.
  void setLineDash(double phase, std::vector<double> lengths);
  void setAlpha(double alpha) { state_.alpha = alpha; }
  void setBlendMode(CGBlendMode mode) { state_.blendMode = mode; }
  // Black at a third of full strength, as the platform's default shadow.
  void setShadow(CGSize offset, double blur) { setShadowWithColor(offset, blur, CGShadow().color); }
  // No colour, or a clear one, turns the shadow off.
  void setShadowWithColor(CGSize offset, double blur, std::optional<UIColor> color);

  // Building the current path.
  void beginPath() { path_ = CGPath(); }
  void moveToPoint(CGPoint p) { path_.moveTo(p); }
  void addLineToPoint(CGPoint p) { path_.lineTo(p); }
  void addCurveToPoint(CGPoint control1, CGPoint control2, CGPoint p) { path_.curveTo(control1, control2, p); }
  void addQuadCurveToPoint(CGPoint control, CGPoint p) { path_.quadCurveTo(control, p); }
  // As CGContextAddArc: clockwise 0 runs towards increasing angles (clockwise on screen).
  void addArc(CGPoint center, double radius, double startAngle, double endAngle, int clockwise);
  void addRect(const CGRect& rect) { path_.addRect(rect); }
  void addEllipseInRect(const CGRect& rect) { path_.addEllipse(rect); }
  void addPath(const CGPath& path) { path_.addPath(path); }
  void closePath() { path_.closeSubpath(); }
  const CGPath& currentPath() const { return path_; }

  // Drawing the current path; each consumes it.
  void fillPath() { drawCurrentPath(CGPathDrawingMode::Fill); }
  void eoFillPath() { drawCurrentPath(CGPathDrawingMode::EOFill); }
  void strokePath() { drawCurrentPath(CGPathDrawingMode::Stroke); }
  void drawPath(CGPathDrawingMode mode) { drawCurrentPath(mode); }
  void fillRect(const CGRect& rect);
  void strokeRect(const CGRect& rect);
  void fillEllipseInRect(const CGRect& rect);
  void strokeEllipseInRect(const CGRect& rect);
  // Only the shadow in force that filling the path would cast, not the path itself (what a
  // layer's shadow path draws).
  void fillShadowOfPath(const CGPath& path);
  // Intersects the clip with the current path, which it consumes.
  void clip();
  void clipToRect(const CGRect& rect);

  // What is drawn between the two is put together on its own and then laid on the surface at
  // once, with the alpha, blend mode and shadow in force at the beginning (inside, all three
  // start afresh), so overlapping parts of a half-transparent group do not show through each
  // other and the group casts one shadow. A context that cannot draw apart applies them to each
  // operation instead. The state at the end is the state at the beginning.
  void beginTransparencyLayer();
  void endTransparencyLayer();

  virtual void clearRect(const CGRect& rect) = 0;
  virtual void drawLinearGradient(const CGGradient& gradient, CGPoint start, CGPoint end, unsigned options) = 0;
  virtual void drawRadialGradient(const CGGradient& gradient, CGPoint startCenter, double startRadius,
                                  CGPoint endCenter, double endRadius, unsigned options) = 0;
  // Draws the image scaled into the rectangle (a template image with a tint in that colour).
  virtual void drawImage(const CGRect& rect, const UIImage& image) = 0;
  virtual void drawText(const NSAttributedString& text, const CGRect& rect,
                        const TextDrawingOptions& options) = 0;

 protected:
  // Puts the path on the surface with the state in force.
  virtual void renderPath(const CGPath& path, CGPathDrawingMode mode) = 0;
  // Puts down the shadow of the filled path alone; called only while a shadow is in force.
  virtual void renderShadowOfPath(const CGPath& path) {}
  // Told of every clip change (the state's clip bounds are kept here already).
  virtual void applyClip(const CGPath& path, bool evenOdd) {}
  virtual void didSaveGState() {}
  virtual void didRestoreGState() {}
  // Starts drawing apart; false when the context cannot.
  virtual bool beginGroup() { return false; }
  // Lays what was drawn apart on the surface at the alpha with the blend mode, its shadow
  // first when it has one, inside the clip in force when the group began.
  virtual void endGroup(double alpha, CGBlendMode mode, const std::optional<CGShadow>& shadow) {}

 private:
  struct TransparencyLayer {
    bool grouped;
    double alpha;
    CGBlendMode blendMode;
    std::optional<CGShadow> shadow;
    std::size_t depth;  // saved states when it began
  };
  void drawCurrentPath(CGPathDrawingMode mode);

  CGGState state_;
  std::vector<CGGState> saved_;
  std::vector<TransparencyLayer> layers_;
  CGPath path_;
};

}  // namespace zelvo::platform
