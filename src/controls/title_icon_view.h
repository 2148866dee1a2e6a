#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/view.h"
#include "src/controls/title_icon.h"

namespace zelvo {

class TitleIconView;

class TitleIconViewDelegate {
 public:
  virtual ~TitleIconViewDelegate() = default;
  virtual void titleIconView(TitleIconView& view, std::int64_t position) {}
};

// A row of equal tappable icons spread evenly over its width, as high as the row: with margins
// at both ends as wide as the gaps, or (ignoreEdge) with the end icons touching the ends. Every
// change of frame, item size, offset or edge mode lays the icons out again.
class TitleIconView : public platform::UIView, public TitleIconDelegate {
 public:
  static constexpr std::int64_t kInitialIconOffset = 6;

  TitleIconView(const std::vector<std::string>& iconNames, const platform::CGRect& frame);

  const std::vector<std::string>& iconNames() const { return iconNames_; }
  const std::vector<std::shared_ptr<TitleIcon>>& icons() const { return icons_; }
  platform::CGSize itemSize() const { return itemSize_; }
  void setItemSize(platform::CGSize size);
  std::int64_t iconOffset() const { return iconOffset_; }
  void setIconOffset(std::int64_t offset);
  bool ignoreEdge() const { return ignoreEdge_; }
  void setIgnoreEdge(bool ignore);
  std::shared_ptr<TitleIconViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<TitleIconViewDelegate> delegate) { delegate_ = std::move(delegate); }

  void setFrame(const platform::CGRect& frame) override;
  void setTintColor(std::optional<platform::UIColor> color) override;
  // Positions outside the names (negative ones too) are ignored.
  void enableButton(bool enabled, std::int64_t position);
  // nullptr outside 0 … count − 1.
  std::shared_ptr<TitleIcon> getTitleIconByIndex(std::int64_t index) const;
  void reconfigFrame();

  void titleIconDidClick(TitleIcon& icon) override;

 private:
  // Icons hold their delegate weakly and are made before anything holds the row.
  struct Relay : TitleIconDelegate {
    explicit Relay(TitleIconView& owner) : owner(owner) {}
    void titleIconDidClick(TitleIcon& icon) override { owner.titleIconDidClick(icon); }
    TitleIconView& owner;
  };

  std::shared_ptr<Relay> relay_ = std::make_shared<Relay>(*this);
  std::vector<std::string> iconNames_;
  std::vector<std::shared_ptr<TitleIcon>> icons_;
  platform::CGSize itemSize_{};
  std::int64_t iconOffset_ = 0;
  bool ignoreEdge_ = false;
  std::weak_ptr<TitleIconViewDelegate> delegate_;
};

}  // namespace zelvo
