// sample_figures <pictures folder>
//
// Draws the figures the sample items refer to ("如图") as "<item id>.png", black on white at twice
// the width the items show them at, as a textbook draws them. Run it again when a figure
// changes; the pictures are kept with the content.
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kScale = 2;  // pixels a point
constexpr double kLine = 1.2;
constexpr const char* kFont = "DejaVu Serif, WenQuanYi Micro Hei";

struct Point {
  double x;
  double y;
};

// A canvas in points with the usual textbook pens.
class Figure {
 public:
  Figure(int width, int height)
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(width * kScale),
                                            static_cast<int>(height * kScale))),
        cr_(cairo_create(surface_)) {
    cairo_scale(cr_, kScale, kScale);
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_paint(cr_);
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_set_line_width(cr_, kLine);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  }
  ~Figure() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  Figure(const Figure&) = delete;
  Figure& operator=(const Figure&) = delete;

  void line(Point from, Point to, bool dashed = false) {
    if (dashed) {
      const double dash[] = {4, 3};
      cairo_set_dash(cr_, dash, 2, 0);
    }
    cairo_move_to(cr_, from.x, from.y);
    cairo_line_to(cr_, to.x, to.y);
    cairo_stroke(cr_);
    cairo_set_dash(cr_, nullptr, 0, 0);
  }

  void polyline(const std::vector<Point>& points) {
    cairo_move_to(cr_, points.front().x, points.front().y);
    for (const Point& point : points) cairo_line_to(cr_, point.x, point.y);
    cairo_stroke(cr_);
  }

  // A line ending in a filled arrow head at `to`.
  void arrow(Point from, Point to, double width = kLine) {
    const double angle = std::atan2(to.y - from.y, to.x - from.x);
    const double head = 4 + 2 * width;
    const Point base = {to.x - head * std::cos(angle), to.y - head * std::sin(angle)};
    cairo_set_line_width(cr_, width);
    line(from, base);
    cairo_set_line_width(cr_, kLine);
    cairo_move_to(cr_, to.x, to.y);
    cairo_line_to(cr_, base.x + head * 0.4 * std::sin(angle), base.y - head * 0.4 * std::cos(angle));
    cairo_line_to(cr_, base.x - head * 0.4 * std::sin(angle), base.y + head * 0.4 * std::cos(angle));
    cairo_close_path(cr_);
    cairo_fill(cr_);
  }

  void rectangle(double x, double y, double width, double height, bool filled = false) {
    cairo_rectangle(cr_, x, y, width, height);
    if (filled) {
      cairo_set_source_rgb(cr_, 0.88, 0.88, 0.88);
      cairo_fill_preserve(cr_);
      cairo_set_source_rgb(cr_, 0, 0, 0);
    }
    cairo_stroke(cr_);
  }

  void circle(Point centre, double radius, bool filled = false) {
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, centre.x, centre.y, radius, 0, 2 * kPi);
    if (filled) {
      cairo_fill(cr_);
    } else {
      cairo_stroke(cr_);
    }
  }

  // The graph of f over [from, to] in figure coordinates given by place.
  void curve(const std::function<double(double)>& f, double from, double to,
             const std::function<Point(double, double)>& place) {
    const int steps = 200;
    for (int i = 0; i <= steps; ++i) {
      const double x = from + (to - from) * i / steps;
      const Point point = place(x, f(x));
      if (i == 0) {
        cairo_move_to(cr_, point.x, point.y);
      } else {
        cairo_line_to(cr_, point.x, point.y);
      }
    }
    cairo_stroke(cr_);
  }

  // Pango markup centred on the point; italic with <i> as the items write letters.
  void text(Point centre, const std::string& markup, double size = 12) {
    PangoLayout* layout = pango_cairo_create_layout(cr_);
    PangoFontDescription* font = pango_font_description_from_string(kFont);
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_markup(layout, markup.c_str(), -1);
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    cairo_move_to(cr_, centre.x - width / 2.0, centre.y - height / 2.0);
    pango_cairo_show_layout(cr_, layout);
    pango_font_description_free(font);
    g_object_unref(layout);
  }

  // Short strokes under a horizontal line, the ground or a support.
  void hatch(double fromX, double toX, double y) {
    line({fromX, y}, {toX, y});
    cairo_set_line_width(cr_, 0.8);
    for (double x = fromX + 4; x <= toX; x += 8) line({x, y}, {x - 6, y + 6});
    cairo_set_line_width(cr_, kLine);
  }

  bool save(const std::filesystem::path& path) {
    cairo_surface_flush(surface_);
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
  }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// A block on the ground pulled to the right by F.
void pulledBlock(Figure& figure) {
  figure.hatch(20, 220, 92);
  figure.rectangle(70, 54, 56, 38, true);
  figure.text({98, 73}, "<i>m</i>", 13);
  figure.arrow({126, 73}, {196, 73}, 1.6);
  figure.text({190, 60}, "<i>F</i>", 13);
}

// v−t graph: up to 4 m/s in 2 s, 2 s steady, down to rest in 2 s.
void speedGraph(Figure& figure) {
  const Point origin = {40, 170};
  const double perSecond = 34;
  const double perMetre = 30;
  auto at = [&](double t, double v) { return Point{origin.x + t * perSecond, origin.y - v * perMetre}; };
  figure.arrow({origin.x - 8, origin.y}, {origin.x + 7.2 * perSecond, origin.y});
  figure.arrow({origin.x, origin.y + 8}, {origin.x, origin.y - 5.2 * perMetre});
  figure.text({origin.x - 10, origin.y + 10}, "<i>O</i>");
  figure.text({origin.x + 7.2 * perSecond - 6, origin.y + 14}, "<i>t</i>/s");
  figure.text({origin.x + 40, origin.y - 5.3 * perMetre}, "<i>v</i>/(m·s⁻¹)");
  figure.polyline({at(0, 0), at(2, 4), at(4, 4), at(6, 0)});
  figure.line(at(0, 4), at(2, 4), true);
  figure.line(at(2, 0), at(2, 4), true);
  figure.line(at(4, 0), at(4, 4), true);
  figure.text({origin.x - 10, at(0, 4).y}, "4");
  for (int t : {2, 4, 6}) figure.text({at(t, 0).x, origin.y + 11}, std::to_string(t));
}

// One loop: the cell E, r on the left, the switch S on top, R on the right, the ammeter below.
void closedCircuit(Figure& figure) {
  const double left = 70;
  const double right = 230;
  const double top = 40;
  const double bottom = 150;
  const double middle = (top + bottom) / 2;
  // The cell: a long thin plate and a short thick one across the left wire.
  figure.line({left, top}, {left, middle - 6});
  figure.line({left, middle + 6}, {left, bottom});
  figure.line({left - 14, middle - 6}, {left + 14, middle - 6});
  figure.rectangle(left - 7, middle + 4, 14, 3, false);
  figure.text({left - 30, middle}, "<i>E</i>，<i>r</i>");
  // The switch: a lever tilted away from its contact.
  figure.line({left, top}, {130, top});
  figure.circle({130, top}, 2, true);
  figure.line({130, top}, {160, top - 14});
  figure.circle({166, top}, 2, true);
  figure.line({166, top}, {right, top});
  figure.text({148, top - 22}, "S");
  // The resistor.
  figure.line({right, top}, {right, middle - 20});
  figure.rectangle(right - 8, middle - 20, 16, 40);
  figure.line({right, middle + 20}, {right, bottom});
  figure.text({right + 20, middle}, "<i>R</i>");
  // The ammeter.
  figure.line({right, bottom}, {162, bottom});
  figure.circle({150, bottom}, 12);
  figure.text({150, bottom}, "A", 12);
  figure.line({138, bottom}, {left, bottom});
}

// Three views of a cylinder as wide as it is high.
void cylinderViews(Figure& figure) {
  const double side = 80;
  auto dimension = [&](Point from, Point to, Point label) {
    figure.line(from, to, true);
    figure.text(label, "2");
  };
  figure.rectangle(40, 30, side, side);
  figure.text({40 + side / 2, 30 + side + 36}, "正视图");
  dimension({40, 30 + side + 8}, {40 + side, 30 + side + 8}, {40 + side / 2, 30 + side + 18});
  dimension({32, 30}, {32, 30 + side}, {24, 30 + side / 2});
  figure.rectangle(170, 30, side, side);
  figure.text({170 + side / 2, 30 + side + 36}, "侧视图");
  figure.circle({40 + side / 2, 180 + side / 2}, side / 2);
  figure.circle({40 + side / 2, 180 + side / 2}, 1.5, true);
  figure.text({40 + side / 2, 180 + side + 18}, "俯视图");
}

// Part of the graph of y = 2sin(2x + π/3): from the rising zero at −π/6 past the low point.
void sineGraph(Figure& figure) {
  const Point origin = {84, 110};
  const double perUnit = 72;  // points a unit of x
  const double perY = 36;
  auto place = [&](double x, double y) { return Point{origin.x + x * perUnit, origin.y - y * perY}; };
  figure.arrow({20, origin.y}, {290, origin.y});
  figure.arrow({origin.x, 196}, {origin.x, 20});
  figure.text({283, origin.y + 12}, "<i>x</i>");
  figure.text({origin.x - 10, 24}, "<i>y</i>");
  figure.text({origin.x - 9, origin.y + 11}, "<i>O</i>");
  figure.curve([](double x) { return 2 * std::sin(2 * x + kPi / 3); }, -kPi / 6 - 0.08, 5 * kPi / 6 + 0.04, place);
  const Point high = place(kPi / 12, 2);
  figure.line({origin.x, high.y}, high, true);
  figure.line(high, {high.x, origin.y}, true);
  figure.text({origin.x - 10, high.y}, "2");
  figure.text({high.x + 6, origin.y + 14}, "π/12");
  // Left of its zero the curve runs below the axis, so the mark goes above.
  figure.text({place(-kPi / 6, 0).x - 16, origin.y - 10}, "−π/6");
}

struct Drawing {
  const char* name;
  int width;
  int height;
  void (*draw)(Figure&);
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sample_figures <pictures folder>\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const Drawing drawings[] = {{"gz-wl-2003", 240, 120, pulledBlock},
                              {"gz-wl-2009", 300, 200, speedGraph},
                              {"gz-wl-2035", 260, 180, closedCircuit},
                              {"gz-sx-1016", 300, 300, cylinderViews},
                              {"gz-sx-1043", 300, 210, sineGraph}};
  for (const Drawing& drawing : drawings) {
    Figure figure(drawing.width, drawing.height);
    drawing.draw(figure);
    const auto path = folder / (std::string(drawing.name) + ".png");
    if (!figure.save(path)) {
      std::fprintf(stderr, "sample_figures: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
