/*
 * Paints signal, time and battery in one colour that is worked out afresh at each draw. No timer
 * runs here: setStyle and setHidden record the state left behind and a start time, and
 * fadeFraction turns the time since then into a mix of old and new. The style and the visibility
 * share that one record, so each setter fills in both halves of it. The owner can compare
 * drawnState between frames to learn whether a redraw is due.
 */
#include "platform/ui/status_bar.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/foundation/clock.h"
#include "platform/foundation/date_format.h"
#include "platform/ui/animation.h"

namespace zelvo::platform {

namespace {

UIColor styleColor(UIStatusBarStyle style) {
  return style == UIStatusBarStyle::LightContent ? UIColor::whiteColor() : UIColor::blackColor();
}

void drawSignal(CGContext& context, double x, double midY) {
  // Dots repeat every 7 points: from x = 6 the last ends at 39.5 and the fan's point is at 49.
  constexpr double kDot = 5.5, kGap = 1.5;
  for (int i = 0; i < 5; ++i) context.fillEllipseInRect(CGRect::make(x + i * (kDot + kGap), midY - kDot / 2, kDot, kDot));
  // A Wi-Fi fan after the dots: three arcs opening upwards round one point.
  const CGPoint base{x + 5 * (kDot + kGap) + 8, midY + 4};
  context.saveGState();
  context.setLineWidth(1.5);
  for (int i = 1; i <= 3; ++i) {
    context.beginPath();
    // A quarter circle from upper left to upper right, y growing downwards, at radii 2.6, 5.2 and
    // 7.8.
    context.addArc(base, 2.6 * i, -std::numbers::pi * 3 / 4, -std::numbers::pi / 4, 0);
    context.strokePath();
  }
  context.restoreGState();
}

void drawBattery(CGContext& context, double right, double midY) {
  // The body ends 3 points short of right, leaving room for the terminal, which spans right - 2 to
  // right - 0.5.
  const CGRect body = CGRect::make(right - 27, midY - 5.5, 24, 11);
  CGPath outline;
  outline.addRoundedRect(body, 2.5);
  context.saveGState();
  context.setLineWidth(1);
  context.beginPath();
  context.addPath(outline);
  context.strokePath();
  CGPath level;
  level.addRoundedRect(body.insetBy(2, 2), 1);
  context.beginPath();
  context.addPath(level);
  context.fillPath();
  context.fillRect(CGRect::make(body.maxX() + 1, midY - 2, 1.5, 4));
  context.restoreGState();
}

}  // namespace

void StatusBar::setStyle(UIStatusBarStyle style, bool animated) {
  if (style == style_) return;
  fromStyle_ = animated ? style_ : style;
  // Visibility starts and ends the same here, so only the colour moves during a style fade.
  fromHidden_ = hidden_;
  fadeStart_ = animated ? CACurrentMediaTime() : -1;
  style_ = style;
}

void StatusBar::setHidden(bool hidden, bool animated) {
  // Asking for the present state leaves a running fade untouched.
  if (hidden == hidden_) return;
  fromStyle_ = style_;
  fromHidden_ = animated ? hidden_ : hidden;
  fadeStart_ = animated ? CACurrentMediaTime() : -1;
  hidden_ = hidden;
}

double StatusBar::fadeFraction() const {
  // A negative start means no fade, so the new state counts in full. Otherwise 0.075 s after the
  // start gives 0.25.
  if (fadeStart_ < 0) return 1;
  return std::clamp((CACurrentMediaTime() - fadeStart_) / kFadeDuration, 0.0, 1.0);
}

bool StatusBar::isFading() const { return fadeFraction() < 1; }

UIColor StatusBar::colorNow(double f) const {
  const UIColor a = styleColor(fromStyle_), b = styleColor(style_);
  // Visibility is carried by alpha alone: a quarter of the way through hiding it is 0.75.
  const double fromAlpha = fromHidden_ ? 0 : 1, toAlpha = hidden_ ? 0 : 1;
  auto mix = [f](double x, double y) { return x + (y - x) * f; };
  return UIColor::colorWithRGBA(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()),
                                mix(fromAlpha, toAlpha));
}

UIColor StatusBar::contentColor() const { return colorNow(fadeFraction()); }

std::string StatusBar::timeText() const { return formatDate(clock().wallNow(), "HH:mm"); }

void StatusBar::draw(CGContext& context, const CGRect& rect) const {
  const UIColor color = contentColor();
  if (color.alpha() <= 0 || rect.height() <= 0) return;
  const double midY = rect.midY();
  context.saveGState();
  // Both colours are needed: the dots and battery level are filled, the fan and battery outline
  // stroked.
  context.setFillColor(color);
  context.setStrokeColor(color);
  drawSignal(context, rect.minX() + 6, midY);
  drawBattery(context, rect.maxX() - 5, midY);
  TextDrawingOptions options;
  options.alignment = NSTextAlignment::Center;
  options.numberOfLines = 1;
  options.lineBreakMode = NSLineBreakMode::ByClipping;
  const UIFont bold = UIFont::boldSystemFontOfSize(12);
  options.defaultFont = bold;
  options.defaultColor = color;
  const double textHeight = 15;
  const CGRect textRect = CGRect::make(rect.minX(), midY - textHeight / 2, rect.width(), textHeight);
  context.drawText(NSAttributedString(timeText(), TextAttributes{}.withFont(bold).withForegroundColor(color)), textRect,
                   options);
  const UIFont regular = UIFont::systemFontOfSize(12);
  options.alignment = NSTextAlignment::Right;
  options.defaultFont = regular;
  // The text ends 36 points from the right edge and the battery body starts 32 from it, which
  // leaves a gap of 4.
  context.drawText(NSAttributedString("100%", TextAttributes{}.withFont(regular).withForegroundColor(color)),
                   CGRect::make(rect.maxX() - 100, midY - textHeight / 2, 100 - 36, textHeight), options);
  context.restoreGState();
}

std::string StatusBar::drawnState() const {
  // Red stands for green and blue too, since black, white and their mixes have equal components.
  const UIColor c = contentColor();
  return timeText() + " " + std::to_string(c.red()) + " " + std::to_string(c.alpha());
}

}  // namespace zelvo::platform
