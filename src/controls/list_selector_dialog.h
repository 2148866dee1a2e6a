#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/view.h"
#include "src/controls/control_container.h"

namespace zelvo {

class ListSelectorDialog;

class ListSelectorDialogDelegate {
 public:
  virtual ~ListSelectorDialogDelegate() = default;
  // A row was chosen; the dialog stays until the delegate dismisses it.
  virtual void listSelectorDialog(ListSelectorDialog& dialog, std::int32_t position) {}
};

// A modal single-choice list over a blurred, darkened picture of the screen: 44-point white rows,
// 250 wide with rounded corners, centred on the last window, the current entry checked. A list
// taller than six rows shows six and a half and scrolls. A tap outside the list closes it; a
// choice does not. Only the row pressed first can report a choice.
class ListSelectorDialog : public platform::UIView, public ControlContainerDelegate {
 public:
  static constexpr double kWidth = 250;
  static constexpr double kRowHeight = 44;
  static constexpr double kMaxListHeight = 264;
  static constexpr double kScrollingWindowHeight = 286;

  static std::shared_ptr<ListSelectorDialog> dialogWithItems(const std::vector<std::string>& items,
                                                             std::int32_t selectedIndex = -1);
  // An empty list builds neither rows nor the outside tap: callers open no dialog for one.
  ListSelectorDialog(const std::vector<std::string>& items, std::int32_t selectedIndex);

  // Over the application's last window, at once.
  void show();
  void dismiss() { removeFromSuperview(); }
  void backgroundClick() { dismiss(); }

  const std::vector<std::string>& items() const { return itemTitles_; }
  // Read by callers only: the rows took the mark when they were built.
  std::int32_t selectedIndex() const { return selectedIndex_; }
  void setSelectedIndex(std::int32_t index) { selectedIndex_ = index; }
  const std::shared_ptr<const platform::UIImage>& selectedImage() const { return selectedImage_; }
  void setSelectedImage(std::shared_ptr<const platform::UIImage> image) { selectedImage_ = std::move(image); }
  std::shared_ptr<ListSelectorDialogDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<ListSelectorDialogDelegate> delegate) { delegate_ = std::move(delegate); }

  const std::vector<std::shared_ptr<ControlContainer>>& itemContainers() const { return itemContainers_; }
  const std::vector<std::shared_ptr<platform::UILabel>>& itemLabels() const { return itemLabels_; }
  const std::vector<std::shared_ptr<platform::UIImageView>>& itemIndicators() const { return itemIndicators_; }
  const std::shared_ptr<platform::UIImageView>& backgroundView() const { return backgroundView_; }
  const std::shared_ptr<platform::UIView>& backgroundCover() const { return backgroundCover_; }
  const std::shared_ptr<platform::UIView>& contentView() const { return contentView_; }
  const std::shared_ptr<platform::UIScrollView>& contentWrapperScrollView() const { return contentWrapperScrollView_; }
  std::int32_t itemLockedPosition() const { return itemLockedPosition_; }

  void controlContainerWillClick(ControlContainer& item) override;
  void controlContainerDidClick(ControlContainer& item) override;
  void controlContainerCancelClick(ControlContainer& item) override;

 private:
  void buildRows();

  std::shared_ptr<ControlContainerRelay> relay_ = std::make_shared<ControlContainerRelay>(*this);
  std::vector<std::string> itemTitles_;
  std::int32_t selectedIndex_ = -1;
  std::shared_ptr<const platform::UIImage> selectedImage_;
  std::weak_ptr<ListSelectorDialogDelegate> delegate_;
  std::vector<std::shared_ptr<ControlContainer>> itemContainers_;
  std::vector<std::shared_ptr<platform::UILabel>> itemLabels_;
  std::vector<std::shared_ptr<platform::UIImageView>> itemIndicators_;
  std::shared_ptr<platform::UIImageView> backgroundView_;
  std::shared_ptr<platform::UIView> backgroundCover_;
  std::shared_ptr<platform::UIView> contentView_;
  std::shared_ptr<platform::UIScrollView> contentWrapperScrollView_;
  bool itemClickLock_ = false;
  std::int32_t itemLockedPosition_ = -1;
};

}  // namespace zelvo
