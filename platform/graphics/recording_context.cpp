/*
 * Records drawing as a list of operations, then searches or replays that list, and keeps the stack
 * of current contexts. RecordingContext appends one DrawOp per call with a copy of the graphics
 * state, so an operation can be understood without running those before it. drawnTexts and
 * drawnImages rely on this to work out frames in outer coordinates, following images that are
 * themselves recordings. The UIGraphics functions share a per-thread stack: beginning an image
 * context makes it current, and the image has to be taken before the context is ended.
 */
#include "platform/graphics/recording_context.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/graphics/screen_metrics.h"
#include "platform/graphics/text_measurer.h"

namespace zelvo::platform {

// The pointers lead into ops, so they hold only while the recording lives and its list is not
// changed.
std::vector<const DrawOp*> DrawingRecording::opsOfKind(DrawOp::Kind kind) const {
  std::vector<const DrawOp*> out;
  for (auto& op : ops) {
    if (op.kind == kind) out.push_back(&op);
  }
  return out;
}

// Picks by what an operation paints, not by its kind. The pointers are as short-lived as those of
// opsOfKind.
std::vector<const DrawOp*> DrawingRecording::strokes() const {
  std::vector<const DrawOp*> out;
  for (auto& op : ops) {
    if (op.strokes()) out.push_back(&op);
  }
  return out;
}

std::vector<const DrawOp*> DrawingRecording::fills() const {
  std::vector<const DrawOp*> out;
  for (auto& op : ops) {
    if (op.fills()) out.push_back(&op);
  }
  return out;
}

namespace {

// Where drawText puts the lines in its rectangle: at the top, across as the text is aligned.
CGRect textFrame(const DrawOp& op) {
  TextLayoutOptions layout;
  layout.constraint = op.rect.size;
  layout.numberOfLines = op.textOptions.numberOfLines;
  layout.lineBreakMode = op.textOptions.lineBreakMode;
  layout.defaultFont = op.textOptions.defaultFont;
  const CGSize size = textMeasurer().measure(op.text, layout);
  // Text that measures larger than its rectangle is cut to it, so the shifts below cannot push it
  // out to the left.
  const double width = std::min(size.width, op.rect.width());
  const double height = std::min(size.height, op.rect.height());
  const auto& first = op.text.runs().front().attributes;
  const auto alignment = first.alignment.value_or(op.textOptions.alignment);
  double x = op.rect.minX();
  if (alignment == NSTextAlignment::Center) x += (op.rect.width() - width) / 2;
  if (alignment == NSTextAlignment::Right) x += op.rect.width() - width;
  return CGRect::make(x, op.rect.minY(), width, height);
}

struct Drawn {
  std::vector<DrawnText> texts;
  std::vector<DrawnImage> images;
};

// `base` takes the recording's user space to the outermost one; `clip` is what the outer
// drawing lets show, in that space.
void collect(const DrawingRecording& recording, const CGAffineTransform& base,
             const std::optional<CGRect>& clip, Drawn& drawn) {
  // Saves, restores and clips can be skipped because each operation carries its own state, clip
  // bounds included. Later painting or clearing takes nothing off the lists.
  for (const auto& op : recording.ops) {
    if (op.kind != DrawOp::Kind::Text && op.kind != DrawOp::Kind::Image) continue;
    if (op.state.alpha <= 0) continue;
    std::optional<CGRect> shown = clip;
    if (op.state.clipBounds) {
      // The clip bounds go through base alone, without the operation's ctm: they are held in the
      // recording's outermost space.
      const CGRect own = base.apply(*op.state.clipBounds);
      shown = shown ? shown->intersection(own) : own;
    }
    // The operation's own transform applies first, then the one leading outwards.
    const CGAffineTransform toOuter = op.state.ctm.concat(base);
    if (op.kind == DrawOp::Kind::Text) {
      if (op.text.length() == 0) continue;
      const CGRect frame = toOuter.apply(textFrame(op));
      if (shown && !shown->intersects(frame)) continue;
      const auto& first = op.text.runs().front().attributes;
      drawn.texts.push_back({op.text.string(), frame, first.foregroundColor.value_or(op.textOptions.defaultColor),
                             first.font.value_or(op.textOptions.defaultFont)});
      continue;
    }
    if (!op.image || op.rect.isEmpty()) continue;
    const CGRect frame = toOuter.apply(op.rect);
    if (shown && !shown->intersects(frame)) continue;
    // Listed before its contents, so an outer image precedes the images drawn inside it.
    drawn.images.push_back({op.image, frame});
    const CGSize size = op.image->size();
    // A plain bitmap has nothing to look into, and an empty size would divide by zero below.
    if (!op.image->recording() || size.width <= 0 || size.height <= 0) continue;
    // The image's points fitted to its rectangle.
    const CGAffineTransform inner =
        CGAffineTransform::makeScale(op.rect.width() / size.width, op.rect.height() / size.height)
            .concat(CGAffineTransform::makeTranslation(op.rect.minX(), op.rect.minY()))
            .concat(toOuter);
    // The contents show only inside the image's frame, so the clip narrows at each level. With no
    // clip so far, the frame becomes the first one.
    collect(*op.image->recording(), inner, shown ? shown->intersection(frame) : frame, drawn);
  }
}

Drawn collectDrawn(const DrawingRecording& recording) {
  Drawn drawn;
  collect(recording, CGAffineTransform::identity(), std::nullopt, drawn);
  return drawn;
}

}  // namespace

// Each call walks the whole recording again and measures its texts, so keep the result when asking
// repeatedly.
std::vector<DrawnText> DrawingRecording::drawnTexts() const { return collectDrawn(*this).texts; }

std::vector<DrawnImage> DrawingRecording::drawnImages() const { return collectDrawn(*this).images; }

// Draws the recording into target, placed by the transform target has at the start. Save and
// Restore operations are passed on because apply leaves the clip alone, and only they can undo
// one. They have to pair up for the closing restoreGState to meet the saveGState at the top.
void DrawingRecording::replay(CGContext& target) const {
  const CGAffineTransform base = target.getCTM();
  target.saveGState();
  auto apply = [&](const CGGState& s) {
    // Cancels the current transform first, because concatCTM can only add to it. The recorded one
    // is then set whole, on top of base, and nothing piles up from one operation to the next.
    target.concatCTM(target.getCTM().invert());
    target.concatCTM(s.ctm.concat(base));
    target.setFillColor(s.fillColor);
    target.setStrokeColor(s.strokeColor);
    target.setLineWidth(s.lineWidth);
    target.setLineCap(s.lineCap);
    target.setLineJoin(s.lineJoin);
    target.setLineDash(s.lineDashPhase, s.lineDashLengths);
    target.setAlpha(s.alpha);
    target.setBlendMode(s.blendMode);
    if (s.shadow) {
      target.setShadowWithColor(s.shadow->offset, s.shadow->blur, s.shadow->color);
    } else {
      // Clears the shadow outright, or the one from an earlier operation would carry on.
      target.setShadowWithColor({}, 0, std::nullopt);
    }
  };
  for (auto& op : ops) {
    switch (op.kind) {
      case DrawOp::Kind::Save:
        target.saveGState();
        break;
      case DrawOp::Kind::Restore:
        target.restoreGState();
        break;
      case DrawOp::Kind::Path:
        apply(op.state);
        // Drops any path left in the target, which would otherwise be painted along with this one.
        target.beginPath();
        target.addPath(op.path);
        target.drawPath(op.mode);
        break;
      case DrawOp::Kind::Clip:
        apply(op.state);
        target.beginPath();
        target.addPath(op.path);
        target.clip();
        break;
      case DrawOp::Kind::Clear:
        apply(op.state);
        target.clearRect(op.rect);
        break;
      case DrawOp::Kind::LinearGradient:
        apply(op.state);
        target.drawLinearGradient(op.gradient, op.start, op.end, op.gradientOptions);
        break;
      case DrawOp::Kind::RadialGradient:
        apply(op.state);
        target.drawRadialGradient(op.gradient, op.start, op.startRadius, op.end, op.endRadius, op.gradientOptions);
        break;
      case DrawOp::Kind::Image:
        apply(op.state);
        if (op.image) target.drawImage(op.rect, *op.image);
        break;
      case DrawOp::Kind::Text:
        apply(op.state);
        target.drawText(op.text, op.rect, op.textOptions);
        break;
      case DrawOp::Kind::Shadow:
        apply(op.state);
        target.fillShadowOfPath(op.path);
        break;
    }
  }
  target.restoreGState();
}

RecordingContext::RecordingContext(CGSize size, double scale)
    : size_(size), scale_(scale), recording_(std::make_shared<DrawingRecording>()) {}

// The image gets its own copy of the list, so drawing on in this context does not change images
// already made.
std::shared_ptr<const UIImage> RecordingContext::makeImage() {
  auto copy = std::make_shared<DrawingRecording>(*recording_);
  return UIImage::imageWithRecording(size_, scale_, std::move(copy));
}

// Every recorded call comes through here, which is where the state is captured. The reference is
// good only until the next add, since the vector may move its elements as it grows.
DrawOp& RecordingContext::add(DrawOp::Kind kind) {
  recording_->ops.push_back({});
  auto& op = recording_->ops.back();
  op.kind = kind;
  op.state = gstate();
  return op;
}

void RecordingContext::renderPath(const CGPath& path, CGPathDrawingMode mode) {
  auto& op = add(DrawOp::Kind::Path);
  op.path = path;
  op.mode = mode;
}

void RecordingContext::renderShadowOfPath(const CGPath& path) { add(DrawOp::Kind::Shadow).path = path; }

void RecordingContext::applyClip(const CGPath& path, bool evenOdd) {
  auto& op = add(DrawOp::Kind::Clip);
  op.path = path;
  op.evenOdd = evenOdd;
}

void RecordingContext::didSaveGState() { add(DrawOp::Kind::Save); }
void RecordingContext::didRestoreGState() { add(DrawOp::Kind::Restore); }

void RecordingContext::clearRect(const CGRect& rect) { add(DrawOp::Kind::Clear).rect = rect; }

void RecordingContext::drawLinearGradient(const CGGradient& gradient, CGPoint start, CGPoint end,
                                          unsigned options) {
  auto& op = add(DrawOp::Kind::LinearGradient);
  op.gradient = gradient;
  op.start = start;
  op.end = end;
  op.gradientOptions = options;
}

void RecordingContext::drawRadialGradient(const CGGradient& gradient, CGPoint startCenter, double startRadius,
                                          CGPoint endCenter, double endRadius, unsigned options) {
  auto& op = add(DrawOp::Kind::RadialGradient);
  op.gradient = gradient;
  op.start = startCenter;
  op.startRadius = startRadius;
  op.end = endCenter;
  op.endRadius = endRadius;
  op.gradientOptions = options;
}

void RecordingContext::drawImage(const CGRect& rect, const UIImage& image) {
  auto& op = add(DrawOp::Kind::Image);
  op.rect = rect;
  // The caller's image is only borrowed for the call, so the operation keeps a copy of its own.
  op.image = std::make_shared<UIImage>(image);
}

void RecordingContext::drawText(const NSAttributedString& text, const CGRect& rect,
                                const TextDrawingOptions& options) {
  auto& op = add(DrawOp::Kind::Text);
  op.text = text;
  op.rect = rect;
  op.textOptions = options;
}

namespace {

// One factory for the whole process, unlike the per-thread stack below. It is empty until
// setImageContextFactory is called.
ImageContextFactory& factory() {
  static ImageContextFactory f;
  return f;
}

// The first list holds what is current and owns nothing; the second owns the image contexts. An
// image context begun here appears in both, a context pushed by hand only in the first.
struct GraphicsStack {
  std::vector<CGContext*> current;
  std::vector<std::unique_ptr<ImageContext>> imageContexts;
};

GraphicsStack& graphicsStack() {
  // Each thread nests its contexts separately, so one thread's begin cannot change what another
  // draws into.
  thread_local GraphicsStack stack;
  return stack;
}

}  // namespace

void setImageContextFactory(ImageContextFactory f) { factory() = std::move(f); }

std::unique_ptr<ImageContext> makeImageContext(CGSize size, bool opaque, double scale) {
  // Without a factory, drawing is recorded instead, and the opaque flag plays no part.
  if (factory()) return factory()(size, opaque, scale);
  return std::make_unique<RecordingContext>(size, scale);
}

// The pointer is only borrowed, so the context has to live until it is popped.
void UIGraphicsPushContext(CGContext* context) { graphicsStack().current.push_back(context); }

void UIGraphicsPopContext() {
  auto& stack = graphicsStack().current;
  if (!stack.empty()) stack.pop_back();
}

CGContext* UIGraphicsGetCurrentContext() {
  auto& stack = graphicsStack().current;
  return stack.empty() ? nullptr : stack.back();
}

void UIGraphicsBeginImageContextWithOptions(CGSize size, bool opaque, double scale) {
  // Zero or less asks for the main screen's scale.
  if (scale <= 0) scale = mainScreenScale();
  auto context = makeImageContext(size, opaque, scale);
  // Moving the unique_ptr afterwards does not move the context itself, so the pushed pointer stays
  // good.
  UIGraphicsPushContext(context.get());
  graphicsStack().imageContexts.push_back(std::move(context));
}

std::shared_ptr<const UIImage> UIGraphicsGetImageFromCurrentImageContext() {
  auto& stack = graphicsStack();
  // Gives an image only while the innermost image context is the current one; with another context
  // pushed over it the answer is null.
  if (stack.imageContexts.empty() || UIGraphicsGetCurrentContext() != stack.imageContexts.back().get()) {
    return nullptr;
  }
  return stack.imageContexts.back()->makeImage();
}

void UIGraphicsEndImageContext() {
  auto& stack = graphicsStack();
  if (stack.imageContexts.empty()) return;
  // The pointer comes off the stack before the context it leads to is destroyed on the next line.
  if (UIGraphicsGetCurrentContext() == stack.imageContexts.back().get()) UIGraphicsPopContext();
  stack.imageContexts.pop_back();
}

}  // namespace zelvo::platform
