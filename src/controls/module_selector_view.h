#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/animation.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/view.h"
#include "src/controls/control_container.h"

namespace zelvo {

class ModuleSelectorView;

// Every call is optional.
class ModuleSelectorDelegate {
 public:
  virtual ~ModuleSelectorDelegate() = default;
  virtual void moduleSelector(ModuleSelectorView& selector, std::int32_t position) {}
  virtual void moduleSelectorWillDismiss(ModuleSelectorView& selector) {}
  virtual void moduleSelectorDidDismiss(ModuleSelectorView& selector) {}
  virtual void moduleSelectorWillShow(ModuleSelectorView& selector) {}
  // When the last tile has spun in.
  virtual void moduleSelectorDidShow(ModuleSelectorView& selector) {}
};

// The study-mode chooser: a title over a column of round icon tiles, each with a text under it,
// over the blurred, darkened screen. The tiles spin in one after another and a mark sits on the
// chosen one; a tap on a tile reports it and leaves the chooser open, a tap on the dark area
// closes it. The chosen position survives a dismissal.
class ModuleSelectorView : public platform::UIView, public ControlContainerDelegate {
 public:
  // Keys of a content entry: the path of the tile's image file and the text under the tile.
  static constexpr const char* kIconImageNameKey = "module_selector_view_icon_image_name";
  static constexpr const char* kItemTitleKey = "module_selector_view_item_title";
  static constexpr double kColumnWidth = 88;
  static constexpr double kEntryStep = 146;
  static constexpr double kMarkSide = 20;
  static constexpr double kFadeDuration = 0.3;
  static constexpr double kStagger = 0.1;

  // Without a title or entries (an array of objects) no column is built: showing puts only the
  // dark background on the screen.
  ModuleSelectorView(const std::optional<std::string>& title, const nlohmann::json& contents);

  void setSelectedPosition(std::int32_t position);
  void show();
  void showAtYCoor(double y);
  void dismiss();
  void backgroundClick() { dismiss(); }

  // The mark's grow-in (overshooting) and shrink-away (held at 0).
  static std::shared_ptr<platform::CABasicAnimation> createSelectedShowAnimation();
  static std::shared_ptr<platform::CABasicAnimation> createSelectedHideAnimation();

  void controlContainerDidClick(ControlContainer& tile) override;

  std::shared_ptr<ModuleSelectorDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<ModuleSelectorDelegate> delegate) { delegate_ = std::move(delegate); }

  bool dismissLock() const { return dismissLock_; }
  bool isShow() const { return isShow_; }
  std::int32_t cacheSelectedPosition() const { return cacheSelectedPosition_; }
  const std::shared_ptr<platform::UIView>& backgroundCover() const { return backgroundCover_; }
  const std::shared_ptr<platform::UIImageView>& backgroundView() const { return backgroundView_; }
  const std::shared_ptr<platform::UIView>& contentView() const { return contentView_; }
  const std::shared_ptr<platform::UILabel>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<platform::UIImageView>& selectedView() const { return selectedView_; }
  const std::vector<std::shared_ptr<platform::UILabel>>& allTitleViews() const { return allTitleViews_; }
  const std::vector<std::shared_ptr<ControlContainer>>& allIconViews() const { return allIconViews_; }
  const std::vector<platform::CGRect>& cachedBounds() const { return cachedBounds_; }

 private:
  bool hasTiles() const;
  platform::CGRect markFrame(std::int32_t position) const;
  void placeNewMark(std::int32_t position);
  // Runs the block after the delay while the selector lives.
  void after(double seconds, std::function<void()> block);
  void tell(void (ModuleSelectorDelegate::*call)(ModuleSelectorView&));

  std::shared_ptr<ControlContainerRelay> relay_ = std::make_shared<ControlContainerRelay>(*this);
  std::weak_ptr<ModuleSelectorDelegate> delegate_;
  std::shared_ptr<platform::UIView> backgroundCover_;
  std::shared_ptr<platform::UIImageView> backgroundView_;
  std::shared_ptr<platform::UIView> contentView_;
  std::shared_ptr<platform::UILabel> titleLabel_;
  std::shared_ptr<platform::UIImageView> selectedView_;
  std::vector<std::shared_ptr<platform::UILabel>> allTitleViews_;
  std::vector<std::shared_ptr<ControlContainer>> allIconViews_;
  std::vector<platform::CGRect> cachedBounds_;
  bool dismissLock_ = false;
  std::int32_t cacheSelectedPosition_ = -1;
  bool isShow_ = false;
};

}  // namespace zelvo
