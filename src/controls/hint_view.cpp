/*
 * Paints a guide as one picture the size of the last window, puts it in an image view and fades
 * that view in and out. Both drawing factories lay down the blurred screen and the dark layer
 * first, then the sharp views, lines and texts, which would otherwise be covered. They end in the
 * third factory, which wraps the view in a HintView and adds the tap. Later changes of the screen
 * show only through holes. A static weak reference to the overlay on screen, shared by show and
 * dismiss, keeps hints from stacking.
 */
#include "src/controls/hint_view.h"

#include <algorithm>
#include <numbers>

#include "platform/graphics/recording_context.h"
#include "platform/graphics/text_measurer.h"
#include "platform/ui/renderer.h"
#include "platform/ui/window.h"
#include "src/controls/overlay_support.h"
#include "src/controls/ui_data_gesture_recognizer.h"
#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CGContext;
using platform::CGPoint;
using platform::CGRect;
using platform::CGSize;
using platform::UIColor;
using platform::UIView;

namespace {
constexpr double kBlurRadius = 12;
constexpr double kDarkening = 0.6;
constexpr double kVerticalLeg = 88;
constexpr double kHorizontalLeg = 44;
constexpr double kTextGap = 8;
constexpr std::uint32_t kBubbleTextColor = 0xFF5C5C5C;

// The overlay on screen; one hint at a time.
std::weak_ptr<UIView>& overlayOnScreen() {
  // Weak, so the record does not keep an overlay alive: once the view is gone it reads as null and
  // another hint can show.
  static std::weak_ptr<UIView> overlay;
  return overlay;
}

// Measuring and drawing both use this font; a different one in either place would make the texts
// miss their rectangles.
platform::UIFont hintFont() { return platform::UIFont::systemFontOfSize(16); }

// A white text of the hint font centred in its rectangle.
void drawText(CGContext& c, const std::string& text, const CGRect& rect) {
  platform::TextDrawingOptions options;
  options.alignment = platform::NSTextAlignment::Center;
  options.defaultFont = hintFont();
  options.defaultColor = UIColor::whiteColor();
  c.drawText(platform::NSAttributedString(text, platform::TextAttributes{}.withFont(hintFont()).withForegroundColor(
                                                    UIColor::whiteColor())),
             rect, options);
}

// An empty text counts as none, so it is neither measured nor drawn.
std::optional<std::string> nonEmpty(const std::optional<std::string>& text) {
  if (text && !text->empty()) return text;
  return std::nullopt;
}

// The screen under the hint: blurred and darkened, with the views hidden while it is taken.
void drawDarkScreen(CGContext& c, const CGRect& bounds, const std::vector<UIView*>& hidden) {
  // Without the hiding, a blurred copy of a view would spread out round the sharp one drawn later.
  for (auto* view : hidden) view->setHidden(true);
  auto picture = blurredScreenSnapshot(kBlurRadius);
  for (auto* view : hidden) view->setHidden(false);
  // Without a snapshot the dark layer alone is laid down.
  if (picture) c.drawImage(bounds, *picture);
  c.setFillColor(UIColor::colorWithWhite(0, kDarkening));
  c.fillRect(bounds);
}

// A view drawn sharp at its place in the window.
void drawSharp(CGContext& c, UIView& view, const CGRect& rect) { platform::drawViewHierarchyInRect(view, c, rect); }

// Gives the target only while it lives and has a superview, which the callers need for converting
// coordinates. The raw pointer stays valid as long as the caller's keep holds the view.
UIView* liveTarget(const HintArgs& args, std::shared_ptr<UIView>& keep) {
  keep = args.targetView.lock();
  return keep && keep->superview() ? keep.get() : nullptr;
}

void drawSpotlight(CGContext& c, const HintArgs& args, const platform::UIWindow& window) {
  std::shared_ptr<UIView> keep;
  UIView* target = liveTarget(args, keep);
  CGRect spot = args.rect;
  if (target && args.cutsHole) {
    const CGPoint origin = target->superview()->convertPointToView(args.rect.origin, &window);
    spot = CGRect::make(origin.x, origin.y, args.rect.width(), args.rect.height());
    // The live screen shows through the hole.
    c.saveGState();
    // Clear erases the blurred screen and the dark layer inside the shape. The state is restored
    // afterwards, or the lines and the text would erase as well.
    c.setBlendMode(platform::CGBlendMode::Clear);
    platform::CGPath hole;
    hole.addRoundedRect(spot, args.cornerRadius);
    c.beginPath();
    c.addPath(hole);
    c.fillPath();
    c.restoreGState();
  } else if (target) {
    // A frame's origin is given in the superview's coordinates, so the superview has to do the
    // converting.
    const CGPoint origin = target->superview()->convertPointToView(target->frame().origin, &window);
    spot = CGRect::make(origin.x, origin.y, target->bounds().width(), target->bounds().height());
    drawSharp(c, *target, spot);
  }

  const auto text = nonEmpty(args.text);
  const CGSize textSize = text ? platform::measureText(*text, hintFont(), window.bounds().size) : CGSize{};
  const double cx = spot.midX(), cy = spot.midY();
  const double hw = spot.width() / 2, hh = spot.height() / 2;

  std::optional<CGPoint> start;
  std::optional<CGPoint> verticalEnd;
  bool up = false;
  // Only a single bit picks a leg: a low nibble of 3, for instance, matches no case and gives
  // none. y grows downwards, so going up subtracts.
  switch (args.alignment & 0x0F) {
    case 1: start = CGPoint{cx, cy - hh - 8}, up = true; break;
    case 2: start = CGPoint{cx, cy + hh + 8}; break;
    case 4: start = CGPoint{cx, cy - hh - 2}, up = true; break;
    case 8: start = CGPoint{cx, cy + hh + 2}; break;
    default: break;
  }
  // With a 40 by 20 spot at (100, 200) and alignment 0x21, the line starts at (120, 192), goes up
  // to (120, 104) and then right to (164, 104). The text begins at x 172, centred on y 104.
  if (start) verticalEnd = CGPoint{start->x, start->y + (up ? -kVerticalLeg : kVerticalLeg)};

  const int horizontal = args.alignment & 0xF0;
  const bool left = horizontal == 0x10 || horizontal == 0x40;
  const bool right = horizontal == 0x20 || horizontal == 0x80;
  std::optional<CGPoint> horizontalEnd;
  if (left || right) {
    CGPoint from;
    // After a vertical leg the line goes on from its end, so 0x40 and 0x80 then draw the same as
    // 0x10 and 0x20. Without one the leg starts beside the spot, 8 or 2 points away.
    if (verticalEnd) {
      from = *verticalEnd;
    } else {
      const double gap = horizontal == 0x10 || horizontal == 0x20 ? 8 : 2;
      from = {left ? cx - hw - gap : cx + hw + gap, cy};
      start = from;
    }
    horizontalEnd = CGPoint{from.x + (left ? -kHorizontalLeg : kHorizontalLeg), from.y};
  }

  // Where the text goes: beyond the last leg, or on the spot without any.
  CGRect label;
  const double w = textSize.width, h = textSize.height;
  if (horizontalEnd) {
    // A text on the left has to end before the line, so its own width is taken off along with the
    // gap.
    const double x = left ? horizontalEnd->x - kTextGap - w : horizontalEnd->x + kTextGap;
    label = CGRect::make(x, horizontalEnd->y - h / 2, w, h);
  } else if (verticalEnd) {
    const double y = up ? verticalEnd->y - kTextGap - h : verticalEnd->y + kTextGap;
    label = CGRect::make(cx - w / 2, y, w, h);
  } else {
    label = CGRect::make(cx - w / 2, cy - h / 2, w, h);
  }

  // start is set whenever there is a leg, so without legs neither dot nor line is drawn. Both legs
  // form one path, beginning in the middle of the dot.
  if (start) {
    c.setFillColor(UIColor::whiteColor());
    c.fillEllipseInRect(CGRect::make(start->x - 2, start->y - 2, 4, 4));
    c.setStrokeColor(UIColor::whiteColor());
    c.setLineWidth(1);
    c.beginPath();
    c.moveToPoint(*start);
    if (verticalEnd) c.addLineToPoint(*verticalEnd);
    if (horizontalEnd) c.addLineToPoint(*horizontalEnd);
    c.strokePath();
  }
  if (text) drawText(c, *text, label);
}

void drawPointer(CGContext& c, const HintArgs& args, const platform::UIWindow& window) {
  std::shared_ptr<UIView> keep;
  UIView* target = liveTarget(args, keep);
  // Without a live target the anchor is the centre of the window.
  const CGPoint a = target ? target->superview()->convertPointToView(target->center(), &window)
                           : window.bounds().center();
  auto picture = args.imageName ? platform::UIImage::imageNamed(*args.imageName) : nullptr;
  const auto text = nonEmpty(args.text);
  const CGSize t = text ? platform::measureText(*text, hintFont(), window.bounds().size) : CGSize{};

  // This place holds when there is no picture: the text sits centred on the anchor itself.
  CGRect label = CGRect::make(a.x - t.width / 2, a.y - t.height / 2, t.width, t.height);
  if (picture) {
    const double iw = picture->size().width, ih = picture->size().height;
    CGPoint origin;
    // The whole value is compared here, not its nibbles as for a spotlight. With a 60 by 40
    // picture and the anchor at (100, 300), 1 puts the picture at (70, 260) and the bottom of the
    // text at y 252.
    switch (args.alignment) {
      case 1:
        origin = {a.x - iw / 2, a.y - ih};
        label = CGRect::make(a.x - t.width / 2, origin.y - kTextGap - t.height, t.width, t.height);
        break;
      case 2:
        origin = {a.x - iw / 2, a.y};
        label = CGRect::make(a.x - t.width / 2, origin.y + ih + kTextGap, t.width, t.height);
        break;
      case 16:
        origin = {a.x - iw, a.y - ih / 2};
        label = CGRect::make(origin.x - kTextGap - t.width, a.y - t.height / 2, t.width, t.height);
        break;
      case 32:
        origin = {a.x, a.y - ih / 2};
        label = CGRect::make(origin.x + iw + kTextGap, a.y - t.height / 2, t.width, t.height);
        break;
      // Other values centre the picture on the anchor and put the text below it.
      default:
        origin = {a.x - iw / 2, a.y - ih / 2};
        label = CGRect::make(a.x - t.width / 2, origin.y + ih + kTextGap, t.width, t.height);
        break;
    }
    c.drawImage(CGRect::make(origin.x, origin.y, iw, ih), *picture);
  }
  if (text) drawText(c, *text, label);
}

// The canvas the size of the window, and the image view that ends up showing it.
struct Canvas {
  // The false keeps the canvas see-through, which the holes depend on, and the scale of 0 stands
  // for that of the screen. Begin and end are tied to the object's life, so the context is closed
  // on each way out of a factory.
  explicit Canvas(const CGRect& bounds) { platform::UIGraphicsBeginImageContextWithOptions(bounds.size, false, 0); }
  ~Canvas() { platform::UIGraphicsEndImageContext(); }
  CGContext& context() { return *platform::UIGraphicsGetCurrentContext(); }
  // Has to run while the canvas lives, since it reads the current image context.
  std::shared_ptr<platform::UIImageView> finish(const CGRect& bounds) {
    auto view = std::make_shared<platform::UIImageView>(bounds);
    view->setImage(platform::UIGraphicsGetImageFromCurrentImageContext());
    return view;
  }
};
}  // namespace

std::shared_ptr<HintView> HintView::makeWithHintArgs(std::vector<HintArgs> args) {
  auto window = lastWindow();
  if (args.empty() || !window) return nullptr;
  const CGRect bounds = window->bounds();
  Canvas canvas(bounds);
  auto& c = canvas.context();
  // Strong references, held for as long as the raw pointers in hidden are in use.
  std::vector<std::shared_ptr<UIView>> targets;
  std::vector<UIView*> hidden;
  for (auto& record : args) {
    if (auto target = record.targetView.lock()) {
      hidden.push_back(target.get());
      targets.push_back(std::move(target));
    }
  }
  // One snapshot serves all records, with their targets hidden together. Taken once per record, it
  // would cover what earlier records had drawn.
  drawDarkScreen(c, bounds, hidden);
  // Records are painted in their order, so a later hole also erases earlier lines or texts that
  // cross it.
  for (auto& record : args) {
    if (record.kind == HintKindSpotlight) {
      drawSpotlight(c, record, *window);
    } else if (record.kind == HintKindPointer) {
      drawPointer(c, record, *window);
    }
  }
  // The null picks the overload that takes a finished view, which uses neither its first nor its
  // last argument.
  return makeHintForView(nullptr, canvas.finish(bounds), 0x10);
}

// An alignment other than 2 and 16 gives the sharp view on the dark screen, without bracket,
// bubble or text.
std::shared_ptr<HintView> HintView::makeHintForView(UIView& view, const std::string& content, std::int32_t alignment) {
  auto window = lastWindow();
  if (!view.superview() || !window) return nullptr;
  const CGRect bounds = window->bounds();
  const CGPoint p = view.superview()->convertPointToView(view.frame().origin, window.get());
  const CGSize size = view.bounds().size;
  const CGRect spot = CGRect::make(p.x, p.y, size.width, size.height);

  // The bubble: the text with 8 points round it on white.
  const CGSize fit = platform::measureText(content, hintFont(), {bounds.width() - 32, 99999});
  const CGSize b{fit.width + 16, fit.height + 16};
  // Takes the top left corner of the bubble; its size is already fixed by the measured text.
  auto drawBubble = [&](CGContext& c, CGPoint origin) {
    platform::CGPath shape;
    shape.addRoundedRect(CGRect::make(origin.x, origin.y, b.width, b.height), 8);
    c.setFillColor(UIColor::whiteColor());
    c.beginPath();
    c.addPath(shape);
    c.fillPath();
    platform::TextDrawingOptions options;
    options.alignment = platform::NSTextAlignment::Center;
    options.defaultFont = hintFont();
    options.defaultColor = ColorTool::colorFromHex(kBubbleTextColor);
    c.drawText(platform::NSAttributedString(content, platform::TextAttributes{}.withFont(hintFont()).withForegroundColor(
                                                         options.defaultColor)),
               CGRect::make(origin.x + 8, origin.y + 8, fit.width, fit.height), options);
  };

  Canvas canvas(bounds);
  auto& c = canvas.context();
  drawDarkScreen(c, bounds, {&view});
  drawSharp(c, view, spot);

  auto bracket = [&c] {
    c.setStrokeColor(UIColor::whiteColor());
    c.setLineWidth(2);
    c.setLineCap(platform::CGLineCap::Butt);
  };
  constexpr double pi = std::numbers::pi;
  if (alignment == 2) {
    // At most half the width, so that the two corner arcs do not overlap under a narrow view.
    const double r = std::min(8.0, size.width / 2);
    const double bottom = spot.maxY();
    bracket();
    // The path runs from the lower left corner through a quarter circle, along under the view and
    // up to the lower right corner; a tick then leads down from the middle. With r 8 and the
    // view's bottom at 100, the bar lies at 108 and the tick ends at 148, where the bubble starts.
    c.beginPath();
    c.moveToPoint({spot.minX(), bottom});
    c.addArc({spot.minX() + r, bottom}, r, pi, pi / 2, 1);
    c.addLineToPoint({spot.maxX() - r, bottom + r});
    c.addArc({spot.maxX() - r, bottom}, r, pi / 2, 0, 1);
    c.moveToPoint({spot.midX(), bottom + r});
    c.addLineToPoint({spot.midX(), bottom + 6 * r});
    c.strokePath();
    // Centred under the view, but moved right where needed to keep 8 points from the window's left
    // edge.
    drawBubble(c, {std::max(8.0, spot.midX() - b.width / 2), bottom + 6 * r});
  } else if (alignment == 16) {
    const double r = std::min(8.0, size.height / 2);
    const double x = spot.minX();
    bracket();
    // The same bracket turned to the left side, with a shorter tick: with r 8 and the view's left
    // edge at 200, the bar stands at 192 and the tick reaches 168.
    c.beginPath();
    c.moveToPoint({x, spot.minY()});
    c.addArc({x, spot.minY() + r}, r, -pi / 2, -pi, 1);
    c.addLineToPoint({x - r, spot.maxY() - r});
    c.addArc({x, spot.maxY() - r}, r, pi, pi / 2, 1);
    c.moveToPoint({x - r, spot.midY()});
    c.addLineToPoint({x - 4 * r, spot.midY()});
    c.strokePath();
    // The bubble ends at the tick, vertically centred on it.
    drawBubble(c, {std::max(8.0, x - 4 * r - b.width), spot.midY() - b.height / 2});
  }
  return makeHintForView(&view, canvas.finish(bounds), alignment);
}

std::shared_ptr<HintView> HintView::makeHintForView(UIView*, std::shared_ptr<UIView> customView, std::int32_t) {
  auto hint = std::make_shared<HintView>(std::move(customView));
  // Without a view the hint is still returned, but its show and dismiss do nothing.
  if (!hint->contentView_) return hint;
  std::weak_ptr<HintView> weak = hint;
  // The hint holds the view, so a strong capture in the view's own tap handler would close a ring
  // and keep both alive.
  UIDataGestureRecognizer::addGestureForView(*hint->contentView_, weak, [weak](UIDataGestureRecognizer&) {
    if (auto held = weak.lock()) held->dismiss();
  });
  return hint;
}

void HintView::show() {
  auto shown = overlayOnScreen().lock();
  // An overlay that lives but lies in no window does not block. This hint's own overlay does, even
  // while it fades out, so another show is ignored until it has been removed.
  if (shown && shown->window()) return;
  auto window = lastWindow();
  if (!contentView_ || !window) return;
  // Set before the view enters the window, so that it does not appear at full strength ahead of
  // the fade.
  contentView_->setAlpha(0);
  window->addSubview(contentView_);
  overlayOnScreen() = contentView_;
  auto overlay = contentView_;
  // The captured copy keeps the view alive for the animation even if the hint is let go.
  UIView::animateWithDuration(kFadeDuration, [overlay] { overlay->setAlpha(1); });
}

void HintView::dismiss() {
  if (!contentView_) return;
  auto overlay = contentView_;
  UIView::animateWithDuration(
      kFadeDuration, [overlay] { overlay->setAlpha(0); },
      [overlay](bool) {
        // A hint that is not on screen can be dismissed too, and it must not clear the record of
        // another one that is.
        if (overlayOnScreen().lock() == overlay) overlayOnScreen().reset();
        // The hint still holds its view after this, so it can be shown again.
        overlay->removeFromSuperview();
      });
}

}  // namespace zelvo
