/*
 * Presents a picture-picking screen fed either by the files in the photo album folder or by the
 * one picture held for the camera. loadView makes a button for each picture offeredImages returns,
 * and a tap passes that button's index to pickImageAtIndex, which asks for the pictures again and
 * gives the one at that place to the delegate. The source type must be set before the view loads,
 * because the title and grid are built from it there. Picking and cancelling only tell the
 * delegate; neither closes the screen.
 */
#include "platform/ui/image_picker_controller.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/foundation/shared_instance.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/photo_album.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_view.h"

namespace zelvo::platform {

namespace {

struct Camera {
  std::shared_ptr<const UIImage> image;
};

Camera& camera() {
  static SharedInstance<Camera> instance;
  return instance.get();
}

// Judges by name alone: the extension is lowercased first, so "A.JPG" passes as ".jpg". The lambda
// takes unsigned char because tolower is undefined for negative values, which a plain char can
// hold.
bool isPicture(const std::filesystem::path& path) {
  auto extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
  return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}

std::vector<std::shared_ptr<const UIImage>> albumImages() {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  // With the error code, a folder that cannot be opened yields no entries instead of throwing.
  for (const auto& entry : std::filesystem::directory_iterator(photoAlbumDirectory(), error)) {
    if (entry.is_regular_file(error) && isPicture(entry.path())) files.push_back(entry.path());
  }
  // Directory order is unspecified, so sorting is what lets an index from the grid mean the same
  // picture when pickImageAtIndex lists the folder again.
  std::sort(files.begin(), files.end());
  std::vector<std::shared_ptr<const UIImage>> images;
  for (const auto& file : files) {
    // A file that does not decode is left out, so indexes count decoded pictures, not files.
    if (auto image = UIImage::imageWithContentsOfFile(file)) images.push_back(std::move(image));
  }
  return images;
}

constexpr double kBarHeight = 44;
constexpr int kColumns = 4;
constexpr double kGap = 2;

}  // namespace

UIImagePickerController::UIImagePickerController() = default;

bool UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType sourceType) {
  if (sourceType == UIImagePickerControllerSourceType::Camera) return camera().image != nullptr;
  return true;
}

std::vector<std::string> UIImagePickerController::availableMediaTypesForSourceType(
    UIImagePickerControllerSourceType sourceType) {
  if (!isSourceTypeAvailable(sourceType)) return {};
  return {kUTTypeImage};
}

void UIImagePickerController::setCameraImage(std::shared_ptr<const UIImage> image) { camera().image = std::move(image); }

std::vector<std::shared_ptr<const UIImage>> UIImagePickerController::offeredImages() const {
  if (!isSourceTypeAvailable(sourceType_)) return {};
  // The availability check above has already ruled out a null camera picture.
  if (sourceType_ == UIImagePickerControllerSourceType::Camera) return {camera().image};
  return albumImages();
}

bool UIImagePickerController::pickImageAtIndex(std::size_t index) {
  const auto images = offeredImages();
  if (index >= images.size()) return false;
  UIImagePickerMediaInfo info{kUTTypeImage, images[index], allowsEditing_ ? images[index] : nullptr};
  // The delegate is held weakly; when it is gone the pick still returns true, as the result only
  // tells whether the index was valid.
  if (auto delegate = delegate_.lock()) delegate->imagePickerControllerDidFinishPickingMediaWithInfo(*this, info);
  return true;
}

void UIImagePickerController::cancel() {
  if (auto delegate = delegate_.lock()) delegate->imagePickerControllerDidCancel(*this);
}

void UIImagePickerController::loadView() {
  const auto bounds = UIScreen::mainScreen().bounds();
  const double top = UIScreen::mainScreen().statusBarHeight();
  auto view = std::make_shared<UIView>(bounds);
  view->setBackgroundColor(UIColor::whiteColor());

  auto title = std::make_shared<UILabel>(CGRect::make(0, top, bounds.width(), kBarHeight));
  title->setText(sourceType_ == UIImagePickerControllerSourceType::Camera ? "拍照" : "照片");
  title->setFont(UIFont::boldSystemFontOfSize(17));
  title->setTextAlignment(NSTextAlignment::Center);
  view->addSubview(title);

  auto cancelButton = UIButton::buttonWithType(UIButtonType::System);
  cancelButton->setFrame(CGRect::make(bounds.width() - 64, top, 56, kBarHeight));
  cancelButton->setTitle("取消", UIControlStateNormal);
  cancelButton->addTarget(weak_from_this(), [this](UIControl&, UIEvent*) { cancel(); }, UIControlEventTouchUpInside);
  view->addSubview(cancelButton);

  const double gridTop = top + kBarHeight;
  auto grid = std::make_shared<UIScrollView>(CGRect::make(0, gridTop, bounds.width(), bounds.height() - gridTop));
  // Four columns need five gaps, counting both edges: at 320 wide a side is (320 - 2 * 5) / 4 =
  // 77.5, and the last cell ends at 318.
  const double side = (bounds.width() - kGap * (kColumns + 1)) / kColumns;
  const auto images = offeredImages();
  for (std::size_t i = 0; i < images.size(); ++i) {
    const double x = kGap + (side + kGap) * static_cast<double>(i % kColumns);
    const double y = kGap + (side + kGap) * static_cast<double>(i / kColumns);
    auto cell = UIButton::buttonWithType(UIButtonType::Custom);
    cell->setFrame(CGRect::make(x, y, side, side));
    // Aspect fill lets a picture that is not square spill past its cell, so the cell cuts it off.
    cell->setClipsToBounds(true);
    auto picture = std::make_shared<UIImageView>(CGRect::make(0, 0, side, side));
    picture->setImage(images[i]);
    picture->setContentMode(UIViewContentMode::ScaleAspectFill);
    // Leaves the tap to the button underneath the picture.
    picture->setUserInteractionEnabled(false);
    cell->addSubview(picture);
    cell->addTarget(weak_from_this(), [this, i](UIControl&, UIEvent*) { pickImageAtIndex(i); },
                    UIControlEventTouchUpInside);
    grid->addSubview(cell);
  }
  // Rounds up to whole rows: 5 pictures give (5 + 3) / 4 = 2, and none give 0, leaving a content
  // height of one gap.
  const auto rows = static_cast<double>((images.size() + kColumns - 1) / kColumns);
  grid->setContentSize(CGSize{bounds.width(), kGap + rows * (side + kGap)});
  view->addSubview(grid);
  setView(view);
}

}  // namespace zelvo::platform
