// The raise form's photo menu and picker, and the submission with the photo uploaded first.
#include "src/qa/screens/raise_question_controller.h"

#include "platform/foundation/deployment_settings.h"
#include "platform/foundation/utf16_text.h"
#include "platform/graphics/image_data.h"
#include "platform/ui/navigation_controller.h"
#include "src/controls/photo_picker.h"
#include "src/core/net/upload_proxy.h"
#include "src/curriculum/stage.h"
#include "src/qa/qa_records.h"
#include "src/qa/qa_requests.h"

namespace zelvo {

using nlohmann::json;

namespace {
// These three follow the order in which controlContainerDidClick fills the menu, so reordering the
// items means renumbering here.
constexpr std::int64_t kRaiseQuestionPostingLibraryPosition = 0;
constexpr std::int64_t kRaiseQuestionPostingCameraPosition = 1;
// Can only be chosen while a photo is held, because the menu has no third item otherwise.
constexpr std::int64_t kRemovePosition = 2;
constexpr const char* kCameraIcon = "icon_community_raise_question_camera";
}  // namespace

// The container is not looked at, so another one given this form as its delegate would open the
// same menu.
void RaiseQuestionController::controlContainerDidClick(ControlContainer&) {
  std::vector<std::string> items = {"相册", "拍照"};
  // Added at the end so that library and camera keep positions 0 and 1 whether or not a photo is
  // held.
  if (cacheSelectedImage_) items.push_back("删除图片");
  auto dialog = std::make_shared<ListDialogView>(items, "上传图片");
  dialog->setDelegate(weakAs<ListDialogViewDelegate>());
  dialog->show();
}

void RaiseQuestionController::listDialogDidClickTitleButton(ListDialogView& dialog) { dialog.dismiss(); }

void RaiseQuestionController::listDialog(ListDialogView& dialog, std::int64_t position) {
  // The menu goes away first, before a picker is presented over the form.
  dialog.dismiss();
  switch (position) {
    case kRaiseQuestionPostingLibraryPosition: openPicker(platform::UIImagePickerControllerSourceType::PhotoLibrary); break;
    case kRaiseQuestionPostingCameraPosition: openPicker(platform::UIImagePickerControllerSourceType::Camera); break;
    case kRemovePosition: showPhoto(nullptr); break;
    default: break;
  }
}

void RaiseQuestionController::openPicker(platform::UIImagePickerControllerSourceType source) {
  auto* navigation = navigationController();
  // A device without a camera offers nothing.
  if (!navigation || !platform::UIImagePickerController::isSourceTypeAvailable(source)) return;
  auto picker = makePhotoPicker(source);
  picker->setDelegate(weakAs<platform::UIImagePickerControllerDelegate>());
  navigation->presentViewController(picker, true);
}

void RaiseQuestionController::imagePickerControllerDidFinishPickingMediaWithInfo(
    platform::UIImagePickerController& picker, const platform::UIImagePickerMediaInfo& info) {
  picker.dismissViewControllerAnimated(true);
  showPhoto(info.editedImage);
}

void RaiseQuestionController::imagePickerControllerDidCancel(platform::UIImagePickerController& picker) {
  picker.dismissViewControllerAnimated(true);
}

// The argument is moved into the field, so the next line must test the field and not the emptied
// parameter.
void RaiseQuestionController::showPhoto(std::shared_ptr<const platform::UIImage> photo) {
  cacheSelectedImage_ = std::move(photo);
  imageSelectButton_->setImage(cacheSelectedImage_ ? cacheSelectedImage_ : platform::UIImage::imageNamed(kCameraIcon));
}

// The checks run in order and stop at the first failure, so one message is shown at a time and no
// request starts with a short title or an empty text.
void RaiseQuestionController::roundButtonBar(RoundButtonBar&, std::int64_t) {
  const std::string title = titleInputField_->text();
  if (platform::utf16Length(title) < kMinTitleLength) {
    showNegativeToastWithMessage("标题不能少于10个字哦");
    return;
  }
  const std::string content = contentInputTextView_->text();
  if (content.empty()) {
    showNegativeToastWithMessage("需要填写问题补充哦");
    return;
  }
  json params = {{"title", title}, {"content", content}, {"tag", currentCategoryLabel_->text().value_or("")}};
  // Without a current stage the key is left out altogether instead of being sent empty.
  if (auto stage = Stage::defaultStage().getCurrentStageString()) params["stage"] = *stage;
  if (cacheSelectedImage_) {
    uploadPhotoThenSend(std::move(params));
    return;
  }
  showHUDProgressingBarWithTitle("正在提问");
  send(params);
}

void RaiseQuestionController::uploadPhotoThenSend(json params) {
  showHUDProgressingBarWithTitle("正在上传图片");
  // Quality 1.0 asks for the least compression; the encoding can still fail, which ends the
  // attempt before a request is made.
  const auto jpeg = platform::UIImageJPEGRepresentation(*cacheSelectedImage_, 1.0);
  if (!jpeg) {
    dismissHUDProgressingBarWithFailure("图片上传失败");
    return;
  }
  // If the form is gone by the time the upload ends, the question is not posted at all, since
  // posting starts from this callback.
  auto weakSelf = weakAs<RaiseQuestionController>();
  UploadProxy::proxy()->uploadFileWithParams(
      {{"file_data", json::binary(std::vector<std::uint8_t>(jpeg->begin(), jpeg->end()))}},
      [weakSelf, params](const std::optional<std::string>&, std::int64_t state, const json& reply, double) {
        auto self = weakSelf.lock();
        if (!self) return;
        const std::string key = textOf(reply, "key");
        // A successful upload without a key counts as failed, because no picture address could be
        // built from it. States other than success and failure match neither branch and leave the
        // progress bar up.
        if (state == UploadFailed || (state == UploadSucceeded && key.empty())) {
          self->dismissHUDProgressingBarWithFailure("图片上传失败");
        } else if (state == UploadSucceeded) {
          // The captured parameters are const inside the lambda, so the address is added to a
          // copy. A key "a.jpg" gives the picture host followed by "/a.jpg".
          json withPicture = params;
          withPicture["img_url"] = platform::DeploymentSettings::current().pictureHost() + "/" + key;
          self->showHUDProgressingBarWithTitle("正在提问");
          self->send(withPicture);
        }
      });
}

void RaiseQuestionController::send(const json& params) {
  auto weakSelf = weakAs<RaiseQuestionController>();
  raiseQuestion(params, [weakSelf](bool raised) {
    auto self = weakSelf.lock();
    // The request is already out at this point, so a form that has gone misses only the message
    // and the closing.
    if (!self) return;
    if (!raised) {
      // Everything stays for another try.
      self->dismissHUDProgressingBarWithFailure("提问失败");
      return;
    }
    // Success is reported before the form closes; on failure it stays open with its fields and
    // photo untouched.
    self->dismissHUDProgressingBarWithSuccess("提问成功");
    self->dismiss(true);
  });
}

}  // namespace zelvo
