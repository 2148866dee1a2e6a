/*
 * Configures an image picker for one source, with the user's editing step switched on.
 */
#include "src/controls/photo_picker.h"

namespace zelvo {

std::shared_ptr<platform::UIImagePickerController> makePhotoPicker(platform::UIImagePickerControllerSourceType source) {
  auto picker = std::make_shared<platform::UIImagePickerController>();
  picker->setSourceType(source);
  // The camera is set to still photos; another source offers the media types the platform lists
  // for it.
  if (source == platform::UIImagePickerControllerSourceType::Camera) {
    picker->setCameraCaptureMode(platform::UIImagePickerControllerCameraCaptureMode::Photo);
  } else {
    picker->setMediaTypes(platform::UIImagePickerController::availableMediaTypesForSourceType(source));
  }
  picker->setAllowsEditing(true);
  return picker;
}

}  // namespace zelvo
