/*
 * Turns the current screen into a PNG on disk and a searchable record of what was drawn, then
 * fails the test for texts that are too faint. screenshot() runs the whole path: it takes the
 * shot, names the file after the running test, writes it, wraps both in a ScreenCapture and passes
 * that to checkLegibleTexts. The text measurer is shared by the process, so the fixture installs
 * it on construction and clears it on destruction.
 */
#include "tests/support/ui/screenshot_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>

#include "platform/foundation/file_locations.h"
#include "platform/graphics/font_system.h"
#include "platform/graphics/image_codec.h"
#include "platform/graphics/pango_text_measurer.h"
#include "platform/graphics/text_measurer.h"
#include "platform/ui/screen.h"
#include "zelvo/build_paths.h"

namespace zelvo::testkit {

namespace {

// <Suite>.<Test>, with the slashes of parameterised names made file-safe as "~", which the
// gallery reads as the start of a parameter.
std::string currentTestName() {
  // There is no test info outside a running test, hence the fallback name. Sizes/FeedTest.Row/2
  // becomes Sizes~FeedTest.Row~2, which stays one file name instead of nested folders.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "screenshot";
  std::replace(name.begin(), name.end(), '/', '~');
  return name;
}

std::string hexOf(const platform::UIColor& color) {
  char text[8];
  // The buffer holds exactly "#", six digits and the terminator, which fits channels from 0 to 1;
  // 0.5 gives 127.5, rounds to 128 and prints as 80.
  std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<int>(std::lround(color.red() * 255)),
                static_cast<int>(std::lround(color.green() * 255)), static_cast<int>(std::lround(color.blue() * 255)));
  return text;
}

}  // namespace

ScreenCapture::ScreenCapture(platform::Screenshot shot, std::filesystem::path file)
    : shot_(std::move(shot)), file_(std::move(file)) {
  // Without a recorded drawing both lists stay empty, so text() and image() find nothing.
  if (shot_.drawing) {
    texts_ = shot_.drawing->drawnTexts();
    images_ = shot_.drawing->drawnImages();
  }
}

std::optional<platform::DrawnText> ScreenCapture::text(const std::string& text) const {
  for (const auto& drawn : texts_) {
    if (drawn.text == text) return drawn;
  }
  return std::nullopt;
}

bool ScreenCapture::textInside(const std::string& text, const platform::CGRect& rect) const {
  auto drawn = this->text(text);
  // Touching edges count as inside. Only the first drawing of the text is looked at, even if a
  // later one lies within the rectangle.
  return drawn && drawn->frame.minX() >= rect.minX() && drawn->frame.maxX() <= rect.maxX() &&
         drawn->frame.minY() >= rect.minY() && drawn->frame.maxY() <= rect.maxY();
}

std::optional<platform::DrawnImage> ScreenCapture::image(const std::string& name) const {
  for (const auto& drawn : images_) {
    if (drawn.image && drawn.image->name() == name) return drawn;
  }
  return std::nullopt;
}

platform::RGBA8 ScreenCapture::pixelAt(platform::CGPoint point) const {
  if (!shot_.bitmap) return {};
  const double scale = platform::UIScreen::mainScreen().scale();
  // Points become pixels by rounding down: at scale 2, x = 10.3 gives 20.6 and so pixel 20.
  return shot_.bitmap->pixelAt(static_cast<int>(std::floor(point.x * scale)),
                               static_cast<int>(std::floor(point.y * scale)));
}

std::optional<TextContrast> ScreenCapture::contrastOf(const platform::DrawnText& text) const {
  if (!shot_.bitmap) return std::nullopt;
  return measureContrast(text, *shot_.bitmap, platform::UIScreen::mainScreen().scale());
}

ScreenshotTest::ScreenshotTest() {
  platform::FontSystem::shared();
  platform::setTextMeasurer(std::make_shared<platform::PangoTextMeasurer>());
}

ScreenshotTest::~ScreenshotTest() { platform::setTextMeasurer(nullptr); }

ScreenCapture ScreenshotTest::screenshot(const std::string& name) {
  auto shot = platform::takeScreenshot();
  // A name that already ends in the theme keeps it once, so the gallery pairs day and night.
  const auto theme = themeName();
  // The hyphen is required: with theme "night", "list-night" stays as it is, while "midnight"
  // becomes "midnight-night".
  const bool named = !theme.empty() && (name == theme || name.ends_with("-" + theme));
  auto file = std::filesystem::path(ZELVO_TEST_OUTPUT_DIR) / "screenshots" /
              (currentTestName() + (name.empty() ? "" : "-" + name) + (theme.empty() || named ? "" : "-" + theme) +
               ".png");
  // The error is not looked at, because a folder that could not be made shows up as a failed write
  // below.
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  const auto png = shot.png();
  // An expectation rather than an assertion, so the texts are still checked after a failed write.
  EXPECT_TRUE(png && platform::writeFileAtomically(file, *png)) << "cannot write " << file;
  ScreenCapture capture(std::move(shot), std::move(file));
  checkLegibleTexts(capture);
  return capture;
}

void ScreenshotTest::keepFixedColours(std::vector<platform::UIColor> colours) {
  keptColours_.insert(keptColours_.end(), colours.begin(), colours.end());
}

void ScreenshotTest::checkLegibleTexts(const ScreenCapture& shot) const {
  // Standard views look as the phone platform's do: its placeholder grey, its tint and the
  // grey of a tab bar's other items, which the design takes along with such a view.
  std::vector<platform::UIColor> kept = {platform::UIColor::colorWithWhite(0.78, 1),
                                         platform::UIColor::colorWithRGBA(0, 122 / 255.0, 1, 1),
                                         platform::UIColor::colorWithWhite(0.57, 1)};
  // Asked for at each screenshot, so an override can answer for the theme shown at that moment.
  const auto fixed = fixedTextColours();
  kept.insert(kept.end(), fixed.begin(), fixed.end());
  kept.insert(kept.end(), keptColours_.begin(), keptColours_.end());
  const auto isKept = [&](const platform::UIColor& color) {
    const auto opaque = color.colorWithAlphaComponent(1);
    return std::any_of(kept.begin(), kept.end(), [&](const platform::UIColor& keptColour) {
      // The ratio compares luminance and ignores alpha, so alpha is compared separately: keeping
      // opaque white does not excuse white at half alpha.
      return contrastRatio(keptColour, opaque) < 1.02 && std::abs(keptColour.alpha() - color.alpha()) < 0.01;
    });
  };
  // The status bar's texts take the style the screens ask of it.
  const double statusBar = platform::UIScreen::mainScreen().statusBarHeight();
  std::ostringstream report;
  for (const auto& text : shot.texts()) {
    // The half point allows for rounding: under a 20 point status bar, a text ending at 20.5 is
    // skipped and one ending at 21 is checked.
    if (isKept(text.color) || text.frame.maxY() <= statusBar + 0.5) continue;
    const auto contrast = shot.contrastOf(text);
    // No contrast means the text does not show, which is not a failure.
    if (!contrast || contrast->ratio >= neededContrast(text)) continue;
    std::ostringstream line;
    line << "\"" << text.text << "\" in " << hexOf(contrast->color) << " on " << hexOf(contrast->under) << " reads "
         << std::round(contrast->ratio * 100) / 100 << ":1 of " << neededContrast(text) << ":1 at "
         << text.frame.origin.x << "," << text.frame.origin.y << " (" << text.font.pointSize() << " pt)";
    report << line.str() << "\n";
    ADD_FAILURE() << line.str() << " of " << shot.file().filename().string();
  }
  auto listing = shot.file();
  // Only the last extension is replaced, so Feed.Row-day.png gets Feed.Row-day.contrast.txt.
  listing.replace_extension(".contrast.txt");
  std::error_code error;
  // Removed before any new one is written, so a listing from an earlier run does not outlive the
  // problem it reported.
  std::filesystem::remove(listing, error);
  if (!report.str().empty()) platform::writeFileAtomically(listing, report.str());
}

std::string solidPng(int width, int height, std::uint32_t argb) {
  // Widening the width first makes the pixel count a size_t product rather than an int one.
  auto bitmap = platform::Bitmap::make(width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, argb));
  return platform::image_codec::encodePng(*bitmap).value();
}

}  // namespace zelvo::testkit
