// Text measurement and screen rendering on one core. Goals (bench/goals): a label's height within
// 1.2x of a bare PangoLayout on the same font map, under 1 µs once measured, and a full
// 375 × 667 screen at scale 2 through the view tree under 8 ms (the 120 Hz frame budget).
#include <benchmark/benchmark.h>
#include <pango/pango.h>
#include <time.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/foundation/run_loop.h"
#include "platform/graphics/cairo_context.h"
#include "platform/graphics/font_system.h"
#include "platform/graphics/pango_text_measurer.h"
#include "platform/graphics/text_layout.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/renderer.h"
#include "platform/ui/window.h"

namespace zelvo::platform {
namespace {

// Label texts as the app's lists show them: Chinese with some Latin and digits, from 2 to
// `maxCharacters` characters long (uniformly), so titles and two-line row texts both appear.
std::vector<std::string> labelTexts(int count, int maxCharacters) {
  static const char* const kCharacters[] = {"数", "学", "语", "文", "英", "物", "理", "化", "生",
                                            "地", "历", "史", "第", "章", "节", "练", "习", "错",
                                            "题", "收", "藏", "高", "考", "还", "有", "天", "，",
                                            "。", "的", "和", "是", "在", "了", "一"};
  static const char* const kLatin[] = {"Chapter", "2026", "A", "pH", "DNA"};
  constexpr unsigned kCharacterCount = sizeof(kCharacters) / sizeof(kCharacters[0]);
  std::vector<std::string> texts;
  unsigned seed = 12345;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (int i = 0; i < count; ++i) {
    const int length = 2 + static_cast<int>(next() % (maxCharacters - 1));
    std::string text;
    for (int n = 0; n < length;) {
      if (next() % 10 == 0) {
        const std::string word = kLatin[next() % 5];
        text += word;
        n += static_cast<int>(word.size());
      } else {
        text += kCharacters[next() % kCharacterCount];
        ++n;
      }
    }
    texts.push_back(text);
  }
  return texts;
}

constexpr int kLabels = 1000;

TextLayoutOptions labelOptions() {
  TextLayoutOptions options;
  options.constraint.width = 300;
  options.defaultFont = UIFont::systemFontOfSize(16);
  return options;
}

// This thread's CPU time in seconds: what a busy machine takes from the program is left out.
double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The baseline of a cold measurement: a bare PangoLayout on the same font map and context, with
// the same font, width and wrapping, asked for its height.
class BarePango {
 public:
  BarePango() : font_(FontSystem::shared().newDescription(labelOptions().defaultFont)) {}
  ~BarePango() { pango_font_description_free(font_); }

  double height(const std::string& text) const {
    PangoLayout* layout = pango_layout_new(FontSystem::shared().context());
    pango_layout_set_font_description(layout, font_);
    pango_layout_set_width(layout, 300 * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    int width = 0, height = 0;
    pango_layout_get_size(layout, &width, &height);
    g_object_unref(layout);
    return double(height) / PANGO_SCALE;
  }

 private:
  PangoFontDescription* font_;
};

// 1,000 labels' heights at a row's width, each laid out anew (what the measurer does the first
// time), beside the same done with bare Pango; the argument is the longest label in characters.
// Blocks of labels go through the two in turn, so a busy machine slows both alike; the counters
// are CPU seconds a label, "per_label" ours and "pango_per_label" the baseline.
void BM_MeasureLabelHeightsCold(benchmark::State& state) {
  constexpr std::size_t kBlock = 50;
  const auto texts = labelTexts(kLabels, static_cast<int>(state.range(0)));
  const auto options = labelOptions();
  const BarePango pango;
  benchmark::DoNotOptimize(TextLayout(NSAttributedString("预热"), options).size());  // loads the font
  auto ours = [&](std::size_t from, std::size_t to) {
    for (auto i = from; i < to; ++i) {
      benchmark::DoNotOptimize(TextLayout(NSAttributedString(texts[i]), options).size().height);
    }
  };
  auto bare = [&](std::size_t from, std::size_t to) {
    for (auto i = from; i < to; ++i) benchmark::DoNotOptimize(pango.height(texts[i]));
  };
  double oursSeconds = 0, bareSeconds = 0;
  bool oursFirst = true;
  for (auto _ : state) {
    for (std::size_t from = 0; from < texts.size(); from += kBlock, oursFirst = !oursFirst) {
      const auto to = std::min(from + kBlock, texts.size());
      const double start = threadSeconds();
      oursFirst ? ours(from, to) : bare(from, to);
      const double between = threadSeconds();
      oursFirst ? bare(from, to) : ours(from, to);
      const double end = threadSeconds();
      (oursFirst ? oursSeconds : bareSeconds) += between - start;
      (oursFirst ? bareSeconds : oursSeconds) += end - between;
    }
  }
  const double labels = double(state.iterations()) * kLabels;
  state.counters["per_label"] = oursSeconds / labels;
  state.counters["pango_per_label"] = bareSeconds / labels;
}
BENCHMARK(BM_MeasureLabelHeightsCold)->Arg(30)->Arg(90)->Unit(benchmark::kMillisecond);

// The same labels once the measurer has measured them (a list measured again on reload or
// layout).
void BM_MeasureLabelHeightsWarm(benchmark::State& state) {
  const auto texts = labelTexts(kLabels, static_cast<int>(state.range(0)));
  const auto options = labelOptions();
  PangoTextMeasurer shared;
  for (const auto& text : texts) shared.measure(NSAttributedString(text), options);
  for (auto _ : state) {
    for (const auto& text : texts) {
      benchmark::DoNotOptimize(shared.measure(NSAttributedString(text), options).height);
    }
  }
  state.counters["per_label"] = benchmark::Counter(
      kLabels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MeasureLabelHeightsWarm)->Arg(30)->Unit(benchmark::kMillisecond);

// What a full screen draws, straight through the cairo context (the view-tree renderer adds
// its walk on top): a background, 40 labels of Chinese text, 10 images and 5 rounded, clipped
// panels, at scale 2.
void BM_DrawScreenContent(benchmark::State& state) {
  const auto texts = labelTexts(40, 30);
  CairoContext iconDrawing({40, 40}, false, 2);
  iconDrawing.setFillColor(UIColor::colorWithRGBA(0, 0.6, 1, 1));
  iconDrawing.fillEllipseInRect(CGRect::make(0, 0, 40, 40));
  const auto icon = iconDrawing.makeImage();
  TextDrawingOptions textOptions;
  textOptions.defaultFont = UIFont::systemFontOfSize(15);
  textOptions.defaultColor = UIColor::colorWithWhite(0.2, 1);
  textOptions.numberOfLines = 1;
  textOptions.lineBreakMode = NSLineBreakMode::ByTruncatingTail;
  for (auto _ : state) {
    CairoContext screen({375, 667}, true, 2);
    screen.setFillColor(UIColor::colorWithWhite(0.96, 1));
    screen.fillRect(CGRect::make(0, 0, 375, 667));
    for (int i = 0; i < 5; ++i) {
      const CGRect panel = CGRect::make(10, 10 + i * 130, 355, 120);
      screen.saveGState();
      CGPath rounded;
      rounded.addRoundedRect(panel, 8);
      screen.addPath(rounded);
      screen.clip();
      screen.setFillColor(UIColor::whiteColor());
      screen.fillRect(panel);
      for (int j = 0; j < 2; ++j) {
        screen.drawImage(CGRect::make(panel.minX() + 10, panel.minY() + 10 + j * 55, 40, 40),
                         *icon);
      }
      screen.restoreGState();
    }
    for (int i = 0; i < 40; ++i) {
      screen.drawText(NSAttributedString(texts[i]), CGRect::make(60, 14 + i * 16, 300, 16),
                      textOptions);
    }
    benchmark::DoNotOptimize(screen.takeBitmap());
  }
}
BENCHMARK(BM_DrawScreenContent)->Unit(benchmark::kMillisecond);

// The same screen through the real view tree: a window with 5 rounded panels that clip their
// content, each with 2 image views and 8 labels of Chinese text (40 in all), rendered by the
// renderer into a frame at scale 2. With the argument 1 every label draws its text anew (a
// screen that has just changed); with 0 only the layers are put together (a frame of an
// animation).
void BM_RenderScreen(benchmark::State& state) {
  installGraphicsBackend();
  const bool redrawText = state.range(0) != 0;
  const auto texts = labelTexts(40, 30);
  CairoContext iconDrawing({40, 40}, false, 2);
  iconDrawing.setFillColor(UIColor::colorWithRGBA(0, 0.6, 1, 1));
  iconDrawing.fillEllipseInRect(CGRect::make(0, 0, 40, 40));
  const auto icon = iconDrawing.makeImage();

  auto window = std::make_shared<UIWindow>(CGRect::make(0, 0, 375, 667));
  window->setBackgroundColor(UIColor::colorWithWhite(0.96, 1));
  std::vector<std::shared_ptr<UILabel>> labels;
  for (int i = 0; i < 5; ++i) {
    auto panel = std::make_shared<UIView>(CGRect::make(10, 10 + i * 130, 355, 120));
    panel->setBackgroundColor(UIColor::whiteColor());
    panel->setClipsToBounds(true);
    panel->layer().setCornerRadius(8);
    for (int j = 0; j < 2; ++j) {
      auto image = std::make_shared<UIImageView>(icon);
      image->setFrame(CGRect::make(10, 10 + j * 55, 40, 40));
      panel->addSubview(image);
    }
    for (int j = 0; j < 8; ++j) {
      auto label = std::make_shared<UILabel>(CGRect::make(60, 4 + j * 14, 285, 14));
      label->setText(texts[i * 8 + j]);
      label->setFont(UIFont::systemFontOfSize(12));
      label->setTextColor(UIColor::colorWithWhite(0.2, 1));
      panel->addSubview(label);
      labels.push_back(label);
    }
    window->addSubview(panel);
  }
  window->makeKeyAndVisible();
  ScreenRenderer renderer;
  renderer.renderFrame();
  for (auto _ : state) {
    if (redrawText) {
      for (auto& label : labels) label->setNeedsDisplay();
    }
    benchmark::DoNotOptimize(renderer.renderFrame());
    RunLoop::main().runPending();
  }
  window->setHidden(true);
}
BENCHMARK(BM_RenderScreen)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelvo::platform

BENCHMARK_MAIN();
