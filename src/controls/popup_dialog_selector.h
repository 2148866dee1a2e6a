#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "src/controls/popup_view.h"
#include "src/controls/single_line_view.h"

namespace zelvo {

class PopupDialogSelector;

// Both calls may be left out.
class PopupDialogSelectorDelegate {
 public:
  virtual ~PopupDialogSelectorDelegate() = default;
  // An entry was tapped; its mark has moved already.
  virtual void popupDialogSelectorDidSelectItemAtPosition(PopupDialogSelector& dialog, std::int32_t position) {}
  virtual void popupDialogSelectorDidClickButtonAtPosition(PopupDialogSelector& dialog, std::int32_t position) {}
};

// The single-choice dialog: a bold title, 43-high entries of which the chosen one carries a dot,
// and a row of buttons, in a 230-wide card. Entries and buttons share one touch lock, told apart
// by their signs. The choice stays with the dialog across shows.
class PopupDialogSelector : public PopupView {
 public:
  static constexpr double kRowHeight = 43;
  static constexpr const char* kItemSign = "item";
  static constexpr const char* kButtonSign = "button";

  PopupDialogSelector(const std::optional<std::string>& title, const std::vector<std::string>& items,
                      const std::vector<std::string>& buttonTitles);

  std::shared_ptr<PopupDialogSelectorDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<PopupDialogSelectorDelegate> delegate) { delegate_ = std::move(delegate); }
  // -1 and nothing while no entry is chosen.
  std::int32_t currentSelectedItemPosition() const { return lastItemSelection_; }
  std::optional<std::string> currentSelectedTitle() const;
  const nlohmann::json& extraData() const { return extraData_; }
  void setExtraData(nlohmann::json data) { extraData_ = std::move(data); }
  const std::optional<std::string>& itemLockSign() const { return itemLockSign_; }

  const std::vector<std::shared_ptr<ControlContainer>>& buttonContainers() const { return buttonContainers_; }
  const std::vector<std::shared_ptr<platform::UILabel>>& buttons() const { return buttons_; }
  const std::shared_ptr<SingleLineView>& horizontalSeparator() const { return horizontalSeparator_; }
  const std::shared_ptr<platform::UILabel>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<platform::UIView>& titleContainer() const { return titleContainer_; }
  const std::vector<std::shared_ptr<ControlContainer>>& listItemContainers() const { return listItemContainers_; }
  const std::vector<std::shared_ptr<platform::UILabel>>& listItems() const { return listItems_; }
  const std::vector<std::shared_ptr<platform::UIImageView>>& listItemIcons() const { return listItemIcons_; }

  void controlContainerWillClick(ControlContainer& item) override;
  void controlContainerDidClick(ControlContainer& item) override;
  void controlContainerCancelClick(ControlContainer& item) override;

 private:
  void freeLock();

  std::weak_ptr<PopupDialogSelectorDelegate> delegate_;
  nlohmann::json extraData_;
  std::vector<std::shared_ptr<ControlContainer>> buttonContainers_;
  std::vector<std::shared_ptr<platform::UILabel>> buttons_;
  std::shared_ptr<SingleLineView> horizontalSeparator_;
  std::shared_ptr<platform::UILabel> titleLabel_;
  std::shared_ptr<platform::UIView> titleContainer_;
  std::vector<std::shared_ptr<ControlContainer>> listItemContainers_;
  std::vector<std::shared_ptr<platform::UILabel>> listItems_;
  std::vector<std::shared_ptr<platform::UIImageView>> listItemIcons_;
  std::optional<std::string> itemLockSign_;
  std::int32_t lastItemSelection_ = -1;
  std::vector<std::string> itemTitles_;
  std::vector<std::string> buttonTitles_;
};

}  // namespace zelvo
