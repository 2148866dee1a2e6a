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

namespace zelvo {

class PopupListSelector;

class PopupListSelectorDelegate {
 public:
  virtual ~PopupListSelectorDelegate() = default;
  // A row was tapped; 0 is the top row.
  virtual void popupList(PopupListSelector& selector, std::int32_t position) = 0;
};

// A popup menu of 48-high rows, each a title with an optional small icon, in a 230-wide card. A
// tap reports its row and leaves the menu open; the delegate dismisses it.
class PopupListSelector : public PopupView {
 public:
  static constexpr double kRowHeight = 48;

  // Icons only when there are as many names as titles; no titles, no card.
  PopupListSelector(const std::vector<std::string>& titles, const std::optional<std::vector<std::string>>& icons);

  std::shared_ptr<PopupListSelectorDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<PopupListSelectorDelegate> delegate) { delegate_ = std::move(delegate); }
  // Kept by value: callers pass constants.
  const std::string& sign() const { return sign_; }
  void setSign(std::string sign) { sign_ = std::move(sign); }
  const nlohmann::json& extraData() const { return extraData_; }
  void setExtraData(nlohmann::json data) { extraData_ = std::move(data); }

  const std::vector<std::shared_ptr<ControlContainer>>& controlContainers() const { return controlContainers_; }
  const std::vector<std::shared_ptr<platform::UIImageView>>& icons() const { return icons_; }
  const std::vector<std::shared_ptr<platform::UILabel>>& titleLabels() const { return titleLabels_; }

 protected:
  bool reportPress(std::int32_t position) override;

 private:
  std::weak_ptr<PopupListSelectorDelegate> delegate_;
  std::string sign_;
  nlohmann::json extraData_;
  std::vector<std::shared_ptr<ControlContainer>> controlContainers_;
  std::vector<std::shared_ptr<platform::UIImageView>> icons_;
  std::vector<std::shared_ptr<platform::UILabel>> titleLabels_;
};

}  // namespace zelvo
