#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/image.h"
#include "platform/ui/view_controller.h"

namespace zelvo::platform {

enum class UIImagePickerControllerSourceType { PhotoLibrary = 0, Camera = 1, SavedPhotosAlbum = 2 };
enum class UIImagePickerControllerCameraCaptureMode { Photo = 0, Video = 1 };

// The media type of a picture.
inline constexpr const char* kUTTypeImage = "public.image";

// What the picker hands over: the picture, and the same picture as the edited one when
// editing was allowed (there is no editor here to change it).
struct UIImagePickerMediaInfo {
  std::string mediaType;
  std::shared_ptr<const UIImage> originalImage;
  std::shared_ptr<const UIImage> editedImage;
};

class UIImagePickerController;

// Every operation is optional; the picker stays on screen until its presenter dismisses it.
class UIImagePickerControllerDelegate {
 public:
  virtual ~UIImagePickerControllerDelegate() = default;
  virtual void imagePickerControllerDidFinishPickingMediaWithInfo(UIImagePickerController& picker,
                                                                  const UIImagePickerMediaInfo& info) {}
  virtual void imagePickerControllerDidCancel(UIImagePickerController& picker) {}
};

// The platform's photo picker. The photo library and the saved-photos album are the album
// folder of the data root (photo_album.h), its pictures offered in the order of their names;
// the camera exists only once a test supplies what it would take (setCameraImage), and then
// offers that one picture. A source that is not available offers nothing to pick. The screen
// shows the pictures in a grid to tap, with a cancel button above.
class UIImagePickerController : public UIViewController {
 public:
  UIImagePickerController();

  static bool isSourceTypeAvailable(UIImagePickerControllerSourceType sourceType);
  static std::vector<std::string> availableMediaTypesForSourceType(UIImagePickerControllerSourceType sourceType);
  // The picture the device's camera takes; nothing: the device has no camera.
  static void setCameraImage(std::shared_ptr<const UIImage> image);

  UIImagePickerControllerSourceType sourceType() const { return sourceType_; }
  void setSourceType(UIImagePickerControllerSourceType type) { sourceType_ = type; }
  const std::vector<std::string>& mediaTypes() const { return mediaTypes_; }
  void setMediaTypes(std::vector<std::string> types) { mediaTypes_ = std::move(types); }
  bool allowsEditing() const { return allowsEditing_; }
  void setAllowsEditing(bool allows) { allowsEditing_ = allows; }
  UIImagePickerControllerCameraCaptureMode cameraCaptureMode() const { return captureMode_; }
  void setCameraCaptureMode(UIImagePickerControllerCameraCaptureMode mode) { captureMode_ = mode; }
  std::weak_ptr<UIImagePickerControllerDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<UIImagePickerControllerDelegate> delegate) { delegate_ = std::move(delegate); }

  // The pictures the source offers now, in the order shown.
  std::vector<std::shared_ptr<const UIImage>> offeredImages() const;
  // A tap on the picture at the index: the delegate gets it. False when there is none there.
  bool pickImageAtIndex(std::size_t index);
  // A tap on the cancel button.
  void cancel();

  void loadView() override;

 private:
  UIImagePickerControllerSourceType sourceType_ = UIImagePickerControllerSourceType::PhotoLibrary;
  std::vector<std::string> mediaTypes_{kUTTypeImage};
  bool allowsEditing_ = false;
  UIImagePickerControllerCameraCaptureMode captureMode_ = UIImagePickerControllerCameraCaptureMode::Photo;
  std::weak_ptr<UIImagePickerControllerDelegate> delegate_;
};

}  // namespace zelvo::platform
