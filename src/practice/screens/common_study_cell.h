/*
 * Declares a table cell whose subviews are reached from outside through accessors and whose
 * settings are kept as plain values. The name column's width, the separator's height, two optional
 * colours and a cached level can be set for a row. The colour and level setters only store what
 * they get, so calling one does not by itself repaint the row. The overrides for highlighting,
 * height and layout are the points where the table drives the cell.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/graphics/color.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/view.h"
#include "src/controls/control_container.h"
#include "src/controls/zv_table_view_cell.h"

namespace zelvo {

// A row of the study tree: an expand icon (a group) or a dot (a leaf) joined to its neighbours
// by thin lines, the node's name, and the exercise icon on the right under the group's
// exercise button. Its height follows the name's lines.
class CommonStudyCell : public ZVTableViewCell {
 public:
  static constexpr double kMinimumHeight = 50;
  static constexpr double kIconSide = 20;
  static constexpr double kDotSide = 8;
  static constexpr double kTextLeft = 45;

  explicit CommonStudyCell(platform::UITableViewCellStyle style = platform::UITableViewCellStyle::Default,
                           std::string reuseIdentifier = reuseID<CommonStudyCell>());

  // These accessors lock weak pointers, so the result is null if the view was never set or is
  // already destroyed. Test it before use; while held, it keeps the view alive.
  std::shared_ptr<platform::UILabel> contentLabel() const { return contentLabel_.lock(); }
  std::shared_ptr<platform::UIImageView> expandIcon() const { return expandIcon_.lock(); }
  std::shared_ptr<platform::UIView> expandMark() const { return expandMark_.lock(); }
  std::shared_ptr<platform::UIImageView> exerIcon() const { return exerIcon_.lock(); }
  std::shared_ptr<ControlContainer> exerIconMark() const { return exerIconMark_.lock(); }
  std::shared_ptr<platform::UIView> separator() const { return separator_.lock(); }
  std::shared_ptr<platform::UIView> topSingleLine() const { return topSingleLine_.lock(); }
  std::shared_ptr<platform::UIView> bottomSingleLine() const { return bottomSingleLine_.lock(); }

  // The width of the name's column, from the row's left edge.
  double contentWidthConstraint() const { return contentWidthConstraint_; }
  void setContentWidthConstraint(double width);
  double separatorHeightConstraint() const { return separatorHeightConstraint_; }
  void setSeparatorHeightConstraint(double height);
  const std::optional<platform::UIColor>& normalColor() const { return normalColor_; }
  void setNormalColor(std::optional<platform::UIColor> color) { normalColor_ = std::move(color); }
  const std::optional<platform::UIColor>& highlightColor() const { return highlightColor_; }
  void setHighlightColor(std::optional<platform::UIColor> color) { highlightColor_ = std::move(color); }
  std::int32_t cachedLevel() const { return cachedLevel_; }
  void setCachedLevel(std::int32_t level) { cachedLevel_ = level; }

  void setHighlighted(bool highlighted, bool animated = false) override;
  double getCellHeight() const override;
  void layoutSubviews() override;

 private:
  // Room left for the name once the left inset is taken off: a column 300 wide leaves 300 - 45 =
  // 255. Below 45 the result is negative, and it is -45 while the width still has its initial 0.
  double textWidth() const { return contentWidthConstraint_ - kTextLeft; }

  std::weak_ptr<platform::UILabel> contentLabel_;
  std::weak_ptr<platform::UIImageView> expandIcon_;
  std::weak_ptr<platform::UIView> expandMark_;
  std::weak_ptr<platform::UIImageView> exerIcon_;
  std::weak_ptr<ControlContainer> exerIconMark_;
  std::weak_ptr<platform::UIView> separator_;
  std::weak_ptr<platform::UIView> topSingleLine_;
  std::weak_ptr<platform::UIView> bottomSingleLine_;
  double contentWidthConstraint_ = 0;
  double separatorHeightConstraint_ = 1;
  std::optional<platform::UIColor> normalColor_;
  std::optional<platform::UIColor> highlightColor_;
  // Starts below zero, so the initial state differs from a level of 0 or more.
  std::int32_t cachedLevel_ = -1;
};

}  // namespace zelvo
