/*
 * Presents an image picker over a root controller and checks which images it hands to its
 * delegate, from the photo album or from a supplied camera image. Tests that need pictures call
 * fillAlbum() before present(), then pick by tapping a cell or by index. The delegate records the
 * outcome and dismisses the picker, so a test can check both the result and that the screen is
 * free again.
 */
#include "platform/ui/image_picker_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/photo_album.h"
#include "platform/ui/scroll_view.h"
#include "tests/support/ui/ui_driver.h"
#include "tests/support/ui/window_test.h"

namespace zelvo::platform {
namespace {

using Source = UIImagePickerControllerSourceType;

// Records what the picker reports. Both callbacks dismiss the picker without animation, so that
// right after a tap the root has no presented controller and no time has to pass first.
class PickingDelegate : public UIImagePickerControllerDelegate {
 public:
  void imagePickerControllerDidFinishPickingMediaWithInfo(UIImagePickerController& picker,
                                                          const UIImagePickerMediaInfo& info) override {
    picked.push_back(info);
    picker.dismissViewControllerAnimated(false);
  }
  void imagePickerControllerDidCancel(UIImagePickerController& picker) override {
    ++cancelled;
    picker.dismissViewControllerAnimated(false);
  }
  std::vector<UIImagePickerMediaInfo> picked;
  int cancelled = 0;
};

class ImagePickerTest : public testkit::WindowTest {
 protected:
  // Two pictures in the album, 30 × 20 and then 40 × 10 points.
  void fillAlbum() {
    // The order of saving fixes the indexes used later: 0 is the 30 × 20 picture and 1 the 40 × 10
    // one. Their different sizes are how the tests tell them apart.
    UIImageWriteToSavedPhotosAlbum(std::make_shared<UIImage>(CGSize{30, 20}), {}, nullptr);
    UIImageWriteToSavedPhotosAlbum(std::make_shared<UIImage>(CGSize{40, 10}), {}, nullptr);
    // Lets the work queued on the loop run, so the pictures are in the album before a picker is
    // shown.
    loop().runPending();
  }
  // Sets the source, editing and delegate before presenting, then lets a second pass so that the
  // picker's views are in place when the test searches or taps them.
  std::shared_ptr<UIImagePickerController> present(Source source, bool allowsEditing) {
    auto picker = std::make_shared<UIImagePickerController>();
    picker->setSourceType(source);
    picker->setAllowsEditing(allowsEditing);
    picker->setDelegate(delegate);
    root->presentViewController(picker, false);
    loop().advance(1.0);
    return picker;
  }
  // The picture cells of the grid, in the order shown.
  static std::vector<std::shared_ptr<UIView>> cells(UIImagePickerController& picker) {
    // The grid is the first scroll view directly under the picker's view, and its subviews are
    // taken as the cells. A picker without one gives an empty list, as the camera does.
    for (const auto& child : picker.view()->subviews()) {
      if (std::dynamic_pointer_cast<UIScrollView>(child)) return child->subviews();
    }
    return {};
  }
  // Finds the button by its visible title, the Chinese word for cancel, and returns null if there
  // is none. A change of that title has to be made here too.
  static std::shared_ptr<UIButton> cancelButton(UIImagePickerController& picker) {
    for (const auto& child : picker.view()->subviews()) {
      auto button = std::dynamic_pointer_cast<UIButton>(child);
      if (button && button->titleForState(UIControlStateNormal) == "取消") return button;
    }
    return nullptr;
  }

  void SetUp() override { showRoot(root); }

  std::shared_ptr<UIViewController> root = std::make_shared<UIViewController>();
  std::shared_ptr<PickingDelegate> delegate = std::make_shared<PickingDelegate>();
};

TEST_F(ImagePickerTest, TheAlbumIsAlwaysThereAndTheCameraOnlyOnceATestSuppliesOne) {
  EXPECT_TRUE(UIImagePickerController::isSourceTypeAvailable(Source::PhotoLibrary));
  EXPECT_TRUE(UIImagePickerController::isSourceTypeAvailable(Source::SavedPhotosAlbum));
  EXPECT_FALSE(UIImagePickerController::isSourceTypeAvailable(Source::Camera));
  EXPECT_TRUE(UIImagePickerController::availableMediaTypesForSourceType(Source::Camera).empty());
  // Presenting a source that is not available is allowed: the picker has no cells, picking returns
  // false and the delegate hears nothing.
  auto picker = present(Source::Camera, true);
  EXPECT_TRUE(cells(*picker).empty());
  EXPECT_FALSE(picker->pickImageAtIndex(0));
  EXPECT_TRUE(delegate->picked.empty());

  // The image is set on the class, not on one picker, so the picker already on screen can use it
  // and the pick below succeeds.
  UIImagePickerController::setCameraImage(std::make_shared<UIImage>(CGSize{64, 48}));
  EXPECT_TRUE(UIImagePickerController::isSourceTypeAvailable(Source::Camera));
  EXPECT_EQ(UIImagePickerController::availableMediaTypesForSourceType(Source::Camera),
            std::vector<std::string>{kUTTypeImage});
  EXPECT_TRUE(picker->pickImageAtIndex(0));
  ASSERT_EQ(delegate->picked.size(), 1u);
  EXPECT_EQ(delegate->picked[0].originalImage->size(), (CGSize{64, 48}));
}

TEST_F(ImagePickerTest, ATapOnAPictureOfTheAlbumPicksItAndEditingHandsTheSamePictureOn) {
  fillAlbum();
  auto picker = present(Source::PhotoLibrary, true);
  auto grid = cells(*picker);
  ASSERT_EQ(grid.size(), 2u);
  EXPECT_LT(grid[0]->frame().minX(), grid[1]->frame().minX());
  // Taps the second cell, so the 40 × 10 picture must arrive; a picker that ignored the position
  // would hand over the first.
  testkit::tap(*grid[1]);
  ASSERT_EQ(delegate->picked.size(), 1u);
  // Refers to an element of the vector, so it must not be used after the next pick, which may move
  // the elements.
  const auto& info = delegate->picked[0];
  EXPECT_EQ(info.mediaType, kUTTypeImage);
  EXPECT_EQ(info.originalImage->size(), (CGSize{40, 10}));
  // Compares pointers: no cropping took place, so the edited picture is the very same object as
  // the original.
  EXPECT_EQ(info.editedImage, info.originalImage);
  EXPECT_EQ(root->presentedViewController(), nullptr);

  // Without editing there is no edited picture; an index past the album picks nothing.
  auto plain = present(Source::SavedPhotosAlbum, false);
  // The album has indexes 0 and 1. A refused index leaves the picker up and usable, so index 0 can
  // be picked straight after.
  EXPECT_FALSE(plain->pickImageAtIndex(2));
  EXPECT_TRUE(plain->pickImageAtIndex(0));
  EXPECT_EQ(delegate->picked.back().originalImage->size(), (CGSize{30, 20}));
  EXPECT_EQ(delegate->picked.back().editedImage, nullptr);
}

TEST_F(ImagePickerTest, TheCancelButtonTellsTheDelegate) {
  fillAlbum();
  auto picker = present(Source::PhotoLibrary, true);
  auto cancel = cancelButton(*picker);
  ASSERT_TRUE(cancel);
  // Cancelling takes a path of its own through the delegate: the counter goes up, nothing is
  // picked and the picker is dismissed.
  testkit::tap(*cancel);
  EXPECT_EQ(delegate->cancelled, 1);
  EXPECT_TRUE(delegate->picked.empty());
  EXPECT_EQ(root->presentedViewController(), nullptr);
}

}  // namespace
}  // namespace zelvo::platform
