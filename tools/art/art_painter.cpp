/*
 * Paints a picture, described as a list of JSON steps, into an image at a given scale. The steps
 * run in order, each over what the earlier ones left, and the keys of a step decide what it draws.
 * Colours are looked up in the palette and glyphs in the icon font. The first step that fails one
 * of the checks ends the painting with a reason in error and no image, so a half-painted picture
 * is not handed out.
 */
#include "tools/art/art_painter.h"

#include <cairo.h>

#include "platform/graphics/cairo_context.h"

namespace zelvo::tools {

namespace {

using nlohmann::json;
using platform::CGPoint;
using platform::CGRect;

// Takes exactly four numbers, x, y, width and height. A key that was left out arrives as null and
// gives nullopt, just like a malformed value.
std::optional<CGRect> rectOf(const json& value) {
  if (!value.is_array() || value.size() != 4) return std::nullopt;
  for (auto& v : value) {
    if (!v.is_number()) return std::nullopt;
  }
  return CGRect::make(value[0].get<double>(), value[1].get<double>(), value[2].get<double>(), value[3].get<double>());
}

// Null means that the key was left out and gives the fallback. A value that is there but malformed
// gives nullopt, so that a mistyped point is reported and not quietly replaced.
std::optional<CGPoint> pointOf(const json& value, CGPoint fallback) {
  if (value.is_null()) return fallback;
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) return std::nullopt;
  return CGPoint{value[0].get<double>(), value[1].get<double>()};
}

}  // namespace

// Steps use the units of picture.size, and scale turns them into pixels: at scale 2, x = 10 lands
// on pixel 20. error is written only when null is returned.
std::shared_ptr<const platform::UIImage> ArtPainter::paint(const ArtPicture& picture, int scale,
                                                           std::string& error) const {
  platform::CairoContext context(picture.size, false, scale);
  if (!context.isValid()) {
    error = picture.name + ": no pixels at this size";
    return nullptr;
  }
  const double width = picture.size.width, height = picture.size.height;
  for (const auto& step : picture.steps) {
    // Names the picture and prints the whole step, so that the faulty entry can be found in the
    // description.
    auto fail = [&](const std::string& why) {
      error = picture.name + ": " + why + " in " + step.dump();
      return nullptr;
    };
    // Looked up once for all kinds of step. A missing colour is no error yet, since fill and
    // gradient do without it; the branches that need it check it themselves.
    auto colour = palette_.colour(step.value("colour", json()));
    if (step.contains("fill")) {
      auto fill = palette_.colour(step["fill"]);
      if (!fill) return fail("an unknown colour");
      context.setFillColor(*fill);
      context.fillRect(CGRect::make(0, 0, width, height));
    } else if (step.contains("gradient")) {
      const auto& stops = step["gradient"];
      platform::CGGradient gradient;
      for (const auto& stop : stops) {
        auto c = palette_.colour(stop);
        if (!c) return fail("an unknown colour");
        gradient.colors.push_back(*c);
      }
      // Without points of its own the gradient runs from the top edge straight down to the bottom
      // edge.
      auto from = pointOf(step.value("from", json()), {0, 0});
      auto to = pointOf(step.value("to", json()), {0, height});
      if (gradient.colors.size() < 2 || !from || !to) return fail("a gradient needs two colours and two points");
      // The two flags carry the end colours on beyond the points, so the picture is covered even
      // where both points lie inside it.
      context.drawLinearGradient(gradient, *from, *to,
                                 platform::kCGGradientDrawsBeforeStartLocation | platform::kCGGradientDrawsAfterEndLocation);
    } else if (step.contains("circle")) {
      const auto& c = step["circle"];
      if (!colour || !c.is_array() || c.size() != 3) return fail("a circle needs a centre, a radius and a colour");
      const double r = c[2].get<double>();
      context.setFillColor(*colour);
      // Turns centre and radius into the box around the circle: [50, 40, 10] becomes a box at 40,
      // 30 that is 20 wide and 20 high.
      context.fillEllipseInRect(CGRect::make(c[0].get<double>() - r, c[1].get<double>() - r, 2 * r, 2 * r));
    } else if (step.contains("rect") && !step.contains("glyph") && !step.contains("text")) {
      // Glyph and text steps also carry a rect, as their frame, so the condition above has to rule
      // them out or they would end up here as plain boxes.
      auto rect = rectOf(step["rect"]);
      if (!rect || !colour) return fail("a rectangle needs a frame and a colour");
      platform::CGPath path;
      path.addRoundedRect(*rect, step.value("radius", 0.0));
      context.setFillColor(*colour);
      context.beginPath();
      context.addPath(path);
      context.fillPath();
    } else if (step.contains("glyph")) {
      auto rect = rectOf(step.value("rect", json()));
      if (!rect || !colour || !step["glyph"].is_string()) return fail("a glyph needs a name, a frame and a colour");
      cairo_t* cr = context.cairo();
      cairo_save(cr);
      // Drops whatever matrix the context has set and keeps the scale alone, so the icon font
      // draws from the top left with y running down. The save and restore around it give later
      // steps their old matrix back, even when the glyph is not found.
      cairo_identity_matrix(cr);
      cairo_scale(cr, scale, scale);
      // Any fit other than "ink", or none, means the em box.
      const bool drawn = icons_.draw(cr, step["glyph"].get<std::string>(), *rect, *colour,
                                     step.value("fit", "em") == "ink" ? IconFont::Fit::Ink : IconFont::Fit::Em);
      cairo_restore(cr);
      if (!drawn) return fail("a glyph the icon font does not have");
    } else if (step.contains("text")) {
      auto rect = rectOf(step.value("rect", json()));
      if (!rect || !colour || !step["text"].is_string()) return fail("a text needs words, a frame and a colour");
      const double size = step.value("font", 17.0);
      platform::TextDrawingOptions options;
      options.alignment = platform::NSTextAlignment::Center;
      options.defaultFont = step.value("bold", false) ? platform::UIFont::boldSystemFontOfSize(size)
                                                      : platform::UIFont::systemFontOfSize(size);
      options.defaultColor = *colour;
      context.drawText(platform::NSAttributedString(step["text"].get<std::string>()), *rect, options);
    } else if (step.contains("grid")) {
      const double spacing = step.value("grid", 0.0);
      // With a spacing of zero or less, the loops below would not get any nearer to the far edge.
      if (spacing <= 0 || !colour) return fail("a grid needs a spacing and a colour");
      context.setStrokeColor(*colour);
      context.setLineWidth(step.value("line", 1.0));
      context.beginPath();
      // Starts one spacing in and stops short of the edge, so the border gets no line: width 100
      // with spacing 25 gives lines at 25, 50 and 75.
      for (double x = spacing; x < width; x += spacing) {
        context.moveToPoint({x, 0});
        context.addLineToPoint({x, height});
      }
      for (double y = spacing; y < height; y += spacing) {
        context.moveToPoint({0, y});
        context.addLineToPoint({width, y});
      }
      // All lines form one path that is stroked once, so a translucent colour does not get darker
      // where they cross.
      context.strokePath();
    } else {
      // A misspelt key is reported here and not skipped.
      return fail("an unknown step");
    }
  }
  return context.makeImage();
}

}  // namespace zelvo::tools
