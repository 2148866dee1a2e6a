/*
 * Declares a fixed-height row whose subviews are reached through weak pointers, with a badge width
 * the user of the cell can set.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"
#include "src/controls/cell_protocol.h"

namespace zelvo {

// An icon-and-label row with an unread badge at its right end.
class PersonalCenterCommonCell : public platform::UITableViewCell, public CellProtocol {
 public:
  static constexpr double kHeight = 44;

  explicit PersonalCenterCommonCell(platform::UITableViewCellStyle style = platform::UITableViewCellStyle::Default,
                                    std::string reuseIdentifier = reuseID<PersonalCenterCommonCell>());

  // Returns null once the view has been destroyed. The content view keeps it alive, so removing it
  // from there can end its life.
  std::shared_ptr<platform::UIImageView> icon() const { return icon_.lock(); }
  std::shared_ptr<platform::UILabel> label() const { return label_.lock(); }
  std::shared_ptr<platform::UILabel> badgeCount() const { return badgeCount_.lock(); }
  double badgeCountWidthConstraint() const { return badgeCountWidthConstraint_; }
  void setBadgeCountWidthConstraint(double width);

  double getCellHeight() const override { return kHeight; }
  void layoutSubviews() override;

 private:
  std::weak_ptr<platform::UIImageView> icon_;
  std::weak_ptr<platform::UILabel> label_;
  std::weak_ptr<platform::UILabel> badgeCount_;
  // Equal to the badge's height, so a short count sits in a circle. A longer one needs a larger
  // width through the setter, which also asks for the layout.
  double badgeCountWidthConstraint_ = 18;
};

}  // namespace zelvo
