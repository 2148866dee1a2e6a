/*
 * Takes screenshots of built-up windows and checks three things: the image written to disk, the
 * record of where texts and images were drawn, and the contrast check that runs along with a
 * screenshot. Frames in the record are in screen points, while the file has two pixels to a point.
 * Contrast failures are expected in some tests, so they are caught and compared as a list instead
 * of failing the test.
 */
#include "platform/ui/screenshot.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/foundation/file_locations.h"
#include "platform/graphics/image_codec.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "tests/platform/graphics/pixels.h"
#include "tests/support/ui/screenshot_test.h"
#include "tests/support/ui/text_contrast.h"

namespace zelvo::platform {
namespace {

using testkit::ScreenshotTest;

std::shared_ptr<UIView> colouredBox(const CGRect& frame, const UIColor& color) {
  auto view = std::make_shared<UIView>(frame);
  view->setBackgroundColor(color);
  return view;
}

TEST_F(ScreenshotTest, WritesTheScreenWithItsStatusBarAndTellsWhereTextsAndImagesWent) {
  window().setBackgroundColor(UIColor::whiteColor());
  auto panel = colouredBox(CGRect::make(0, 64, 375, 100), blue());
  auto label = std::make_shared<UILabel>(CGRect::make(20, 30, 200, 40));
  label->setText("今天学习");
  label->setFont(UIFont::systemFontOfSize(24));
  label->setTextColor(UIColor::whiteColor());
  label->setTextAlignment(NSTextAlignment::Center);
  panel->addSubview(label);
  auto icon = std::make_shared<UIImageView>(UIImage::imageNamed("navigation_share_button"));
  icon->setFrame(CGRect::make(300, 20, 22, 22));
  panel->addSubview(icon);
  // A label scrolled out of a clipping view is not on the screen.
  auto clipper = colouredBox(CGRect::make(0, 300, 375, 50), UIColor::whiteColor());
  clipper->setClipsToBounds(true);
  // The label starts at y = 60 in a clipper only 50 high, so no part of it is drawn.
  auto outside = std::make_shared<UILabel>(CGRect::make(0, 60, 200, 30));
  outside->setText("看不见");
  clipper->addSubview(outside);
  show(panel);
  show(clipper);

  const auto shot = screenshot();
  const auto file = readFile(shot.file());
  ASSERT_TRUE(file);
  const auto png = image_codec::decode(*file);
  ASSERT_TRUE(png);
  // 375 by 667 points at two pixels each way.
  EXPECT_EQ(png->width(), 750);
  EXPECT_EQ(png->height(), 1334);

  const auto text = shot.text("今天学习");
  ASSERT_TRUE(text);
  // Centred in the label, whose centre is at (120, 114) on the screen.
  EXPECT_NEAR(text->frame.midX(), 120, 0.5);
  EXPECT_NEAR(text->frame.midY(), 114, 1);
  // Four characters at 24 points take about 96 points. The recorded frame is thus that of the
  // drawn text and not of the label, which is 200 wide.
  EXPECT_GT(text->frame.width(), 80);
  EXPECT_LT(text->frame.width(), 110);
  EXPECT_EQ(text->color, UIColor::whiteColor());
  // Samples every half point, which is once per pixel. Red must be high as well as blue, or the
  // panel behind the text would count as white.
  int white = 0;
  for (double y = text->frame.minY(); y < text->frame.maxY(); y += 0.5) {
    for (double x = text->frame.minX(); x < text->frame.maxX(); x += 0.5) {
      const auto pixel = shot.pixelAt({x, y});
      white += pixel.r > 200 && pixel.b > 200;
    }
  }
  EXPECT_GT(white, 100);
  EXPECT_TRUE(isNear(shot.pixelAt({10, 70}), kBlue));

  const auto image = shot.image("navigation_share_button");
  ASSERT_TRUE(image);
  // The icon's y of 20 inside the panel plus the panel's own 64 gives 84.
  EXPECT_EQ(image->frame, CGRect::make(300, 84, 22, 22));

  const auto time = shot.text("10:00");  // the status bar's
  ASSERT_TRUE(time);
  EXPECT_LE(time->frame.maxY(), 20);
  EXPECT_FALSE(shot.text("看不见"));
}

TEST(TextContrast, RatiosAreTheWcagOnes) {
  struct Case {
    UIColor one, other;
    double ratio;
  } cases[] = {
      {UIColor::blackColor(), UIColor::whiteColor(), 21},
      {UIColor::whiteColor(), UIColor::whiteColor(), 1},
      {UIColor::colorWithWhite(0x99 / 255.0, 1), UIColor::whiteColor(), 2.85},
      {UIColor::colorWithWhite(0x7E / 255.0, 1), UIColor::colorWithWhite(0x2B / 255.0, 1), 3.48},
      {UIColor::colorWithRGBA(0, 0x99 / 255.0, 0xFE / 255.0, 1), UIColor::whiteColor(), 3.0},
  };
  for (const auto& c : cases) {
    // Both orders are tried because the ratio must not depend on which colour is the text and
    // which the ground.
    EXPECT_NEAR(testkit::contrastRatio(c.one, c.other), c.ratio, 0.01);
    EXPECT_NEAR(testkit::contrastRatio(c.other, c.one), c.ratio, 0.01);
  }
}

// Look checks fail on a text that reads under 4.5:1 (3:1 from 18 points), unless its colour is
// one the look check keeps, and leave alone texts that something covers.
class ContrastCheckTest : public ScreenshotTest {
 protected:
  // Shows the label at once, so the order of calls is the stacking order: a box shown later lies
  // over the labels made before it.
  std::shared_ptr<UILabel> label(const std::string& text, double y, double size, const UIColor& color) {
    auto made = std::make_shared<UILabel>(CGRect::make(20, y, 300, 30));
    made->setText(text);
    made->setFont(UIFont::systemFontOfSize(size));
    made->setTextColor(color);
    show(made);
    return made;
  }
  // The texts of the failures the screenshot reported.
  std::vector<std::string> failingTexts() {
    ::testing::TestPartResultArray failures;
    {
      ::testing::ScopedFakeTestPartResultReporter reporter(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
      // Taking the screenshot is what runs the check, so it has to happen while the reporter above
      // is in place; outside this block a failure would count against the test itself. The list
      // has the image's name with another ending, as shot.png would give shot.contrast.txt.
      auto listing = std::filesystem::path(screenshot().file()).replace_extension(".contrast.txt");
      // A list that can't be read becomes an empty string, which also clears what an earlier
      // screenshot left here.
      listed = readFile(listing).value_or("");
    }
    std::vector<std::string> texts;
    for (int i = 0; i < failures.size(); ++i) {
      const std::string message = failures.GetTestPartResult(i).message();
      // Takes what stands between the first two quotes, the text that failed. In a message without
      // quotes `open` is npos, open + 1 wraps to 0 and the whole message is returned, so an
      // unrelated failure still shows up in the comparison.
      const auto open = message.find('"');
      texts.push_back(message.substr(open + 1, message.find('"', open + 1) - open - 1));
    }
    return texts;
  }
  // The list the last screenshot wrote beside itself.
  std::string listed;
};

TEST_F(ContrastCheckTest, FailsOnTextsOfOursThatReadBadly) {
  window().setBackgroundColor(UIColor::whiteColor());
  const auto grey = UIColor::colorWithWhite(0x99 / 255.0, 1);
  label("灰色的字", 80, 14, grey);
  // This grey reads about 6.7:1 on white and passes at any size.
  label("深灰的字", 120, 14, UIColor::colorWithWhite(0x5C / 255.0, 1));
  // About 3.0:1 on white: enough at 18 points, where 3:1 is asked, but it would fail at 14.
  label("浅灰大字", 160, 18, UIColor::colorWithWhite(0x94 / 255.0, 1));
  // Black at 0.3 over white looks like a light grey of about 2.1:1. Judged without its alpha it
  // would read 21:1 and pass.
  label("淡淡的字", 200, 14, UIColor::blackColor().colorWithAlphaComponent(0.3));
  // Covered by an opaque panel: not on show, not checked.
  label("盖住的字", 400, 14, UIColor::colorWithWhite(0.95, 1));
  show(colouredBox(CGRect::make(0, 390, 375, 60), blue()));
  // Under a curtain that darkens it: its strokes no longer have its colour, so it is not checked.
  label("幕下的字", 480, 15, UIColor::colorWithWhite(0x5C / 255.0, 1));
  show(colouredBox(CGRect::make(0, 470, 375, 60), UIColor::blackColor().colorWithAlphaComponent(0.6)));
  EXPECT_EQ(failingTexts(), (std::vector<std::string>{"灰色的字", "淡淡的字"}));
  EXPECT_NE(listed.find("\"灰色的字\" in #999999 on #FFFFFF reads 2.85:1 of 4.5:1"), std::string::npos) << listed;

  // Keeping the grey excuses the first label; the translucent one has another colour and still
  // fails.
  keepFixedColours({grey});
  EXPECT_EQ(failingTexts(), (std::vector<std::string>{"淡淡的字"}));
}

}  // namespace
}  // namespace zelvo::platform
