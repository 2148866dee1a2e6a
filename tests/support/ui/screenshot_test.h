#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/geometry.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/recording_context.h"
#include "platform/ui/screenshot.h"
#include "tests/support/ui/text_contrast.h"
#include "tests/support/ui/window_test.h"

namespace zelvo::testkit {

// A PNG of one colour (0xAARRGGBB), for a picture a screen loads.
std::string solidPng(int width, int height, std::uint32_t argb);

// A screenshot taken for a look check: the PNG it was written to, and what it shows where.
// Frames and points are in screen points.
class ScreenCapture {
 public:
  ScreenCapture(platform::Screenshot shot, std::filesystem::path file);

  const std::filesystem::path& file() const { return file_; }
  const std::vector<platform::DrawnText>& texts() const { return texts_; }
  const std::vector<platform::DrawnImage>& images() const { return images_; }
  // The first text drawn that is exactly `text`; nothing when there is none.
  std::optional<platform::DrawnText> text(const std::string& text) const;
  // Whether the text was drawn, wholly inside the rectangle.
  bool textInside(const std::string& text, const platform::CGRect& rect) const;
  // The first image drawn of the resource name (as UIImage::imageNamed found it).
  std::optional<platform::DrawnImage> image(const std::string& name) const;
  platform::RGBA8 pixelAt(platform::CGPoint point) const;
  // How the text reads against what is under it (text_contrast.h); nothing for a text that does
  // not show.
  std::optional<TextContrast> contrastOf(const platform::DrawnText& text) const;

 private:
  platform::Screenshot shot_;
  std::filesystem::path file_;
  std::vector<platform::DrawnText> texts_;
  std::vector<platform::DrawnImage> images_;
};

// WindowTest for look checks. Text is measured and drawn with Pango in the pinned font, as on
// screen; pictures the views draw stay recordings, so the texts in them can be found, and
// become pixels when the screenshot is taken.
class ScreenshotTest : public WindowTest {
 protected:
  ScreenshotTest();
  ~ScreenshotTest() override;

  // Takes a screenshot of the screen (platform::takeScreenshot) and writes it as
  // <build>/test-output/screenshots/<Suite>.<Test>[-<name>][-<theme>].png, where the slash of a
  // parameterised name becomes "~" and a name that ends in the theme takes it only once. A test
  // fails when the file cannot be written.
  ScreenCapture screenshot(const std::string& name = "");

  // The theme the screen shows, "day" or "night"; empty for views that have no theme.
  virtual std::string themeName() const { return ""; }

  // Every screenshot checks that each text it shows stands out from the colour under it by
  // 4.5:1, or 3:1 from 18 points, lists those that do not in <png>.contrast.txt beside it (the
  // gallery shows the list under the picture) and fails on them. Texts drawn in a colour given
  // to keepFixedColours keep it however they read: a look check gives the colours the design
  // fixes for the screen's texts before it takes the screenshot.
  // fixedTextColours() adds its own (the theme's text colours, where a fixture has a theme) to
  // those.
  void keepFixedColours(std::vector<platform::UIColor> colours);
  virtual std::vector<platform::UIColor> fixedTextColours() const { return {}; }

 private:
  void checkLegibleTexts(const ScreenCapture& shot) const;

  std::vector<platform::UIColor> keptColours_;
};

}  // namespace zelvo::testkit
