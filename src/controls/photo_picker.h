#pragma once

#include <memory>

#include "platform/ui/image_picker_controller.h"

namespace zelvo {

// The picker the Q&A forms attach a photo with: the source's photos, cropped by the user; the
// camera takes stills.
std::shared_ptr<platform::UIImagePickerController> makePhotoPicker(platform::UIImagePickerControllerSourceType source);

}  // namespace zelvo
