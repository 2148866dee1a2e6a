/*
 * Checks screen snapshots, saving them to the photo album, and the lookup of the launch image for
 * a device and screen. The fixture shows a red square in a white window, and the tests lay more
 * coloured boxes over it, so that the colour of a pixel tells which view or window was drawn
 * there. Saving reports on a later turn, so those tests run the loop before they look at the
 * target or at the album folder.
 */
#include "src/core/ui/screen_tool.h"

#include <gtest/gtest.h>

#include "platform/foundation/device_profile.h"
#include "platform/foundation/file_locations.h"
#include "platform/graphics/image_data.h"
#include "platform/graphics/screen_metrics_override.h"
#include "platform/ui/photo_album.h"
#include "platform/ui/window.h"
#include "tests/platform/graphics/pixels.h"
#include "tests/support/ui/render_test.h"

namespace zelvo {
namespace {

using namespace platform;

std::shared_ptr<UIView> box(const CGRect& frame, const UIColor& color) {
  auto view = std::make_shared<UIView>(frame);
  view->setBackgroundColor(color);
  return view;
}

class ScreenToolTest : public testkit::RenderTest {
 protected:
  // The square covers (0, 0) to (200, 200) in points and the rest of the window is white; the
  // colour checks count on both.
  ScreenToolTest() {
    window().setBackgroundColor(UIColor::whiteColor());
    show(box(CGRect::make(0, 0, 200, 200), red()));
  }
};

TEST_F(ScreenToolTest, SnapshotDrawsEveryWindowBackToFrontAtTheKeyWindowsSize) {
  auto alert = std::make_shared<UIWindow>();
  alert->setWindowLevel(UIWindowLevelAlert);
  alert->addSubview(box(CGRect::make(0, 0, 100, 100), blue()));
  alert->setHidden(false);
  // This window is never unhidden. Its green box is as large as the screen, so drawing it by
  // mistake would change the colours checked below.
  auto hidden = std::make_shared<UIWindow>();
  hidden->addSubview(box(CGRect::make(0, 0, 375, 667), green()));

  const auto shot = ScreenTool::snapshotAndReturn();
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->size(), (CGSize{375, 667}));
  EXPECT_EQ(shot->scale(), 2);
  // Pixels are counted at scale 2: pixel 100 is point 50, inside the 100 point alert box; pixel
  // 300 is point 150, inside the red square; pixel 600 is point 300, beyond both.
  EXPECT_TRUE(isNear(pixelOf(shot, 100, 100), kBlue));  // the alert window over the key window
  EXPECT_TRUE(isNear(pixelOf(shot, 300, 300), kRed));   // the key window where the alert is clear
  EXPECT_TRUE(isNear(pixelOf(shot, 600, 600), kWhite));
  alert->setHidden(true);

  window().setHidden(true);
  EXPECT_EQ(ScreenTool::snapshotAndReturn(), nullptr);
}

TEST_F(ScreenToolTest, SnapshotOfAViewLeavesOutItsInsets) {
  auto panel = box(CGRect::make(50, 300, 100, 60), green());
  panel->addSubview(box(CGRect::make(20, 10, 10, 10), blue()));
  show(panel);
  // The insets are top, left, bottom, right. The width left is 100 - 20 - 30 = 50 and the height
  // 60 - 10 - 0 = 50.
  const auto shot = ScreenTool::snapshotForView(panel, UIEdgeInsets{10, 20, 0, 30});
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->size(), (CGSize{50, 50}));
  EXPECT_TRUE(isNear(pixelOf(shot, 5, 5), kBlue));  // the corner at (20, 10) of the view
  EXPECT_TRUE(isNear(pixelOf(shot, 40, 40), kGreen));
  EXPECT_EQ(ScreenTool::snapshotForView(nullptr, {}), nullptr);
  // Top and bottom take 30 + 30 of the 60 points, so no height is left to draw and the result is
  // null.
  EXPECT_EQ(ScreenTool::snapshotForView(panel, UIEdgeInsets{30, 0, 30, 0}), nullptr);
}

// A responder that also takes the saving completion. A plain UIResponder lacks that second
// interface and is refused below.
class SavingScreen : public UIResponder, public UIImageSavingTarget {
 public:
  void image(const std::shared_ptr<const UIImage>& image, const std::optional<NSError>& error,
             void* contextInfo) override {
    ++calls;
    saved = image;
    failed = error.has_value();
  }
  int calls = 0;
  std::shared_ptr<const UIImage> saved;
  bool failed = false;
};

TEST_F(ScreenToolTest, SavesTheKeyWindowToTheAlbumForATargetThatTakesTheCompletion) {
  auto screen = std::make_shared<SavingScreen>();
  ASSERT_TRUE(ScreenTool::snapshotAndSaveForTarget(screen));
  EXPECT_EQ(screen->calls, 0);  // told on a later turn
  loop().runPending();
  ASSERT_EQ(screen->calls, 1);
  EXPECT_FALSE(screen->failed);
  EXPECT_EQ(screen->saved->size(), (CGSize{375, 667}));
  const auto file = readFile(photoAlbumDirectory() / "IMG_0001.png");
  ASSERT_TRUE(file);
  // The scale is handed in when the file is read, and 2 brings the stored pixels back to the size
  // in points of the screen.
  const auto stored = imageWithData(*file, 2);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->size(), (CGSize{375, 667}));
  EXPECT_TRUE(isNear(pixelOf(stored, 100, 100), kRed));

  EXPECT_TRUE(ScreenTool::snapshotAndSaveForTarget(screen));
  loop().runPending();
  EXPECT_TRUE(std::filesystem::exists(photoAlbumDirectory() / "IMG_0002.png"));

  EXPECT_FALSE(ScreenTool::snapshotAndSaveForTarget(std::make_shared<UIResponder>()));
  EXPECT_FALSE(ScreenTool::snapshotAndSaveForTarget(nullptr));
  window().setHidden(true);
  EXPECT_FALSE(ScreenTool::snapshotAndSaveForTarget(screen));
  loop().runPending();
  // The two accepted saves reported once each. The refused ones made neither a call nor a third
  // file, even after the loop ran.
  EXPECT_EQ(screen->calls, 2);
  EXPECT_FALSE(std::filesystem::exists(photoAlbumDirectory() / "IMG_0003.png"));
}

TEST_F(ScreenToolTest, StatusBarHeightAndLaunchImageByDeviceAndScreen) {
  EXPECT_EQ(ScreenTool::getStatusBarHeight(), 20);
  struct Case {
    UIUserInterfaceIdiom idiom;
    double height;
    double scale;
    std::optional<std::string> name;
  } cases[] = {
      {UIUserInterfaceIdiom::Phone, 480, 2, "LaunchImage-700@2x.png"},
      {UIUserInterfaceIdiom::Phone, 568, 2, "LaunchImage-700-568h@2x.png"},
      {UIUserInterfaceIdiom::Phone, 667, 2, "LaunchImage-800-667h@2x.png"},
      {UIUserInterfaceIdiom::Phone, 736, 3, "LaunchImage-800-Portrait-736h@3x.png"},
      {UIUserInterfaceIdiom::Phone, 812, 3, std::nullopt},
      {UIUserInterfaceIdiom::Unspecified, 568, 2, "LaunchImage-700-568h@2x.png"},
      {UIUserInterfaceIdiom::Pad, 1024, 1, "LaunchImage-700-Portrait~ipad.png"},
      {UIUserInterfaceIdiom::Pad, 1024, 2, "LaunchImage-700-Portrait@2x~ipad.png"},
      {UIUserInterfaceIdiom::Pad, 667, 3, std::nullopt},
  };
  // The width stays 320 throughout, so the name follows from idiom, height and scale. At height
  // 568 Unspecified gets the same name as Phone, and a pair without an image, such as 812 at 3,
  // gives no name.
  for (const auto& c : cases) {
    DeviceProfile::current().setInterfaceIdiom(c.idiom);
    setMainScreenMetrics({320, c.height}, c.scale, 20);
    EXPECT_EQ(ScreenTool::getLaunchImageName(), c.name) << c.height << " at " << c.scale;
  }
  // Puts back the 375 x 667 screen at scale 2 that the snapshot tests measure against.
  setMainScreenMetrics({375, 667}, 2, 20);
}

}  // namespace
}  // namespace zelvo
