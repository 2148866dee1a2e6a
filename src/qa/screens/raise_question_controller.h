/*
 * Collects a question from its views and hands it to the server in one of two ways. The submit
 * button checks title and text and builds the parameters; without a photo they go straight to
 * send, with one they pass through uploadPhotoThenSend, which adds the picture's address and then
 * calls send itself. The photo menu, the picker callbacks and showPhoto share cacheSelectedImage_,
 * whose presence decides the route. The subject posted is the text shown in currentCategoryLabel_.
 * Dialog, picker and network callbacks hold the form weakly, so a reply that comes after it is
 * gone does nothing.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/image_picker_controller.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text_field.h"
#include "platform/ui/text_view.h"
#include "src/controls/control_container.h"
#include "src/controls/grid_content_selector.h"
#include "src/controls/list_dialog_view.h"
#include "src/controls/placeholder_text_view.h"
#include "src/controls/round_button_bar.h"
#include "src/controls/single_line_view.h"
#include "src/frame/base/base_themable_controller.h"

namespace zelvo {

// The form for a free question to the community, tied to no exam item: a title of at least 10
// characters, a supplementary text of at most 800, an optional photo (uploaded first) and a
// subject. It posts to "/wenda/exp-problems" and closes once the server takes the question.
class RaiseQuestionController : public BaseThemableController,
                                public platform::UITextViewDelegate,
                                public ControlContainerDelegate,
                                public GridContentSelectorDelegate,
                                public RoundButtonBarDelegate,
                                public ListDialogViewDelegate,
                                public platform::UIImagePickerControllerDelegate {
 public:
  // Compared with the title's length in UTF-16 units, without trimming: ten Chinese characters
  // pass, and so do five emoji that take two units each.
  static constexpr std::size_t kMinTitleLength = 10;
  // The submit step tests only for empty text, so this limit rests on the text view callbacks.
  static constexpr std::size_t kMaxContentLength = 800;
  static constexpr const char* kDefaultTag = "数学";

  // The subject titles of the grid, in order.
  static const std::vector<std::string>& categoryTitles();
  static std::shared_ptr<RaiseQuestionController> newInstance();
  // For openers that cannot see the class: {"tag": the subject to preselect}.
  static std::shared_ptr<RaiseQuestionController> newInstanceWithParams(const nlohmann::json& params);

  const std::optional<std::string>& tag() const { return tag_; }
  // Stores the value and nothing more: it does not touch the category label, whose text is what
  // gets posted.
  void setTag(std::optional<std::string> tag) { tag_ = std::move(tag); }
  const std::shared_ptr<const platform::UIImage>& cacheSelectedImage() const { return cacheSelectedImage_; }

  const std::shared_ptr<platform::UIScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<platform::UIView>& inputContentContainer() const { return inputContentContainer_; }
  const std::shared_ptr<platform::UITextField>& titleInputField() const { return titleInputField_; }
  const std::shared_ptr<PlaceholderTextView>& contentInputTextView() const { return contentInputTextView_; }
  const std::shared_ptr<platform::UILabel>& inputTextCounter() const { return inputTextCounter_; }
  const std::shared_ptr<ControlContainer>& imageSelectButtonContainer() const { return imageSelectButtonContainer_; }
  const std::shared_ptr<platform::UIImageView>& imageSelectButton() const { return imageSelectButton_; }
  const std::shared_ptr<platform::UIView>& categoriesSelectorContainer() const { return categoriesSelectorContainer_; }
  const std::shared_ptr<platform::UILabel>& currentCategoryLabel() const { return currentCategoryLabel_; }
  const std::shared_ptr<GridContentSelector>& categoriesSelector() const { return categoriesSelector_; }
  const std::shared_ptr<RoundButtonBar>& bottomBarConfirm() const { return bottomBarConfirm_; }
  // The title, text, categories and bottom bar lines.
  std::vector<std::shared_ptr<SingleLineView>> separators() const;

  void loadView() override;
  void reloadThemableResource(ThemeRes& res) override;

  // The submit button.
  void roundButtonBar(RoundButtonBar& bar, std::int64_t position) override;
  // The photo button opens the photo menu.
  void controlContainerDidClick(ControlContainer& container) override;
  // The position is an index into the items the photo menu was built with: library, camera and,
  // when a photo is held, removal.
  void listDialog(ListDialogView& dialog, std::int64_t position) override;
  void listDialogDidClickTitleButton(ListDialogView& dialog) override;
  // Goes together with listDialogDidClickTitleButton above; drop or add the two as a pair.
  bool implementsListDialogDidClickTitleButton() const override { return true; }
  // Closes the picker and keeps the edited image, replacing a photo chosen before.
  void imagePickerControllerDidFinishPickingMediaWithInfo(platform::UIImagePickerController& picker,
                                                          const platform::UIImagePickerMediaInfo& info) override;
  // Closes the picker and leaves a photo chosen before in place.
  void imagePickerControllerDidCancel(platform::UIImagePickerController& picker) override;
  void gridContentSelector(GridContentSelector& grid, std::int32_t position) override;
  // The counter, and the 800 limit in UTF-16 units.
  bool textViewShouldChangeTextInRange(platform::UITextView& textView, platform::NSRange range,
                                       const std::string& text) override;
  void textViewDidChange(platform::UITextView& textView) override;
  // Scrolling the form puts the keyboard away.
  void scrollViewDidScroll(platform::UIScrollView& scrollView) override;

 private:
  void buildInputBlock(double width);
  void buildCategoryBlock(double width, double top);
  void buildBottomBar(double top);
  // Keeps the held photo and the button's picture in step; null removes the photo and brings the
  // camera icon back. The image view has to exist before this is called.
  void showPhoto(std::shared_ptr<const platform::UIImage> photo);
  // Does nothing when the form is outside a navigation controller, since that is what presents the
  // picker.
  void openPicker(platform::UIImagePickerControllerSourceType source);
  // Needs a held photo, because it dereferences cacheSelectedImage_ unchecked. The parameters come
  // by value since they must outlive the call until the upload answers.
  void uploadPhotoThenSend(nlohmann::json params);
  // The last step of both routes. It expects the progress bar to be up already and replaces it
  // with success or failure.
  void send(const nlohmann::json& params);

  std::optional<std::string> tag_;
  // Null means no photo: the menu then offers no removal and submitting skips the upload. Change
  // it through showPhoto, or the button will show something else than what is sent.
  std::shared_ptr<const platform::UIImage> cacheSelectedImage_;
  std::shared_ptr<platform::UIScrollView> scrollView_;
  std::shared_ptr<platform::UIView> inputContentContainer_;
  std::shared_ptr<platform::UITextField> titleInputField_;
  std::shared_ptr<SingleLineView> titleSeparator_;
  std::shared_ptr<PlaceholderTextView> contentInputTextView_;
  std::shared_ptr<platform::UILabel> inputTextCounter_;
  std::shared_ptr<SingleLineView> contentSeparator_;
  std::shared_ptr<ControlContainer> imageSelectButtonContainer_;
  std::shared_ptr<platform::UIImageView> imageSelectButton_;
  std::shared_ptr<platform::UIView> categoriesSelectorContainer_;
  std::shared_ptr<platform::UILabel> categoriesTitleLabel_;
  // More than decoration: its text is read on submit as the "tag" parameter, and a missing text is
  // sent as an empty string.
  std::shared_ptr<platform::UILabel> currentCategoryLabel_;
  std::shared_ptr<platform::UIView> currentCategoryIndicator_;
  std::shared_ptr<GridContentSelector> categoriesSelector_;
  std::shared_ptr<SingleLineView> categoriesSeparator_;
  std::shared_ptr<RoundButtonBar> bottomBarConfirm_;
  std::shared_ptr<SingleLineView> bottomBarSeparator_;
};

}  // namespace zelvo
