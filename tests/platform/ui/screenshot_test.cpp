#include "platform/ui/screenshot.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/foundation/file_locations.h"
#include "platform/graphics/image_codec.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "tests/platform/graphics/pixels.h"
#include "tests/support/ui/screenshot_test.h"

namespace zelvo::platform {
namespace {

using testing::ScreenshotTest;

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
  EXPECT_EQ(png->width(), 750);
  EXPECT_EQ(png->height(), 1334);

  const auto text = shot.text("今天学习");
  ASSERT_TRUE(text);
  // Centred in the label, whose centre is at (120, 114) on the screen.
  EXPECT_NEAR(text->frame.midX(), 120, 0.5);
  EXPECT_NEAR(text->frame.midY(), 114, 1);
  EXPECT_GT(text->frame.width(), 80);
  EXPECT_LT(text->frame.width(), 110);
  EXPECT_EQ(text->color, UIColor::whiteColor());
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
  EXPECT_EQ(image->frame, CGRect::make(300, 84, 22, 22));

  const auto time = shot.text("10:00");  // the status bar's
  ASSERT_TRUE(time);
  EXPECT_LE(time->frame.maxY(), 20);
  EXPECT_FALSE(shot.text("看不见"));
}

}  // namespace
}  // namespace zelvo::platform
