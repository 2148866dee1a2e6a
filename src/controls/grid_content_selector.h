#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/ui/label.h"
#include "platform/ui/view.h"
#include "src/controls/control_container.h"

namespace zelvo {

class GridContentSelector;

class GridContentSelectorDelegate {
 public:
  virtual ~GridContentSelectorDelegate() = default;
  virtual void gridContentSelector(GridContentSelector& grid, std::int32_t position) = 0;
};

// Short titles in a grid of six columns, every cell the size of the first title, one title
// highlighted as the current choice. A tap anywhere is mapped to a cell by its position, the
// boundaries lying halfway through the gaps; the highlight moves there and the delegate hears
// the current position. The grid takes the height of its rows, one empty row more when the
// titles fill the last.
class GridContentSelector : public platform::UIView, public ControlContainerDelegate {
 public:
  static constexpr int kColumns = 6;
  static constexpr double kFontSize = 15;
  static constexpr double kMargin = 12;
  static constexpr std::uint32_t kHighlightColor = 0xFF00BFFF;
  static constexpr std::uint32_t kNormalColor = 0xFFA0A0A0;

  // Without titles, a plain empty view of the frame.
  GridContentSelector(const std::optional<std::vector<std::string>>& titles,
                      const std::optional<std::string>& currentSelectedTitle, const platform::CGRect& frame);

  // Positions outside the titles are refused.
  void setCurrentSelectedPosition(std::int32_t position);
  std::int32_t currentSelectedPosition() const { return currentSelectedPosition_; }
  std::optional<std::string> currentSelectedTitle() const;
  const platform::UIColor& highlightColor() const { return highlightColor_; }
  void setHighlightColor(const platform::UIColor& color);
  const platform::UIColor& normalColor() const { return normalColor_; }
  void setNormalColor(const platform::UIColor& color);
  std::shared_ptr<GridContentSelectorDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<GridContentSelectorDelegate> delegate) { delegate_ = std::move(delegate); }

  void controlContainerDidClick(ControlContainer& container) override;

  const std::vector<std::shared_ptr<platform::UILabel>>& labels() const { return labels_; }
  platform::CGSize singleBound() const { return singleBound_; }
  std::int32_t rowSpace() const { return rowSpace_; }
  std::int32_t totalLine() const { return totalLine_; }
  const std::shared_ptr<ControlContainer>& selectorContainer() const { return selectorContainer_; }

 private:
  bool isLabel(std::int32_t position) const {
    return static_cast<std::uint32_t>(position) < static_cast<std::uint32_t>(labels_.size());
  }

  std::shared_ptr<ControlContainerRelay> relay_ = std::make_shared<ControlContainerRelay>(*this);
  std::vector<std::string> titles_;
  std::vector<std::shared_ptr<platform::UILabel>> labels_;
  platform::CGSize singleBound_;
  std::int32_t rowSpace_ = 0;
  std::int32_t totalLine_ = 0;
  std::int32_t currentSelectedPosition_ = 0;
  platform::UIColor highlightColor_;
  platform::UIColor normalColor_;
  std::shared_ptr<ControlContainer> selectorContainer_;
  std::weak_ptr<GridContentSelectorDelegate> delegate_;
};

}  // namespace zelvo
