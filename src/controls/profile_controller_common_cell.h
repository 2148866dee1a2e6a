/*
 * Declares a table cell that reports a fixed height and gives access to its title, value and
 * arrow, so that the code filling the row can set them directly.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"
#include "src/controls/cell_protocol.h"

namespace zelvo {

// A 48-point setup row: a title on the left, its value on the right before an arrow.
class ProfileControllerCommonCell : public platform::UITableViewCell, public CellProtocol {
 public:
  static constexpr double kHeight = 48;

  // Both arguments have defaults, so a cell can be made with none; the identifier then comes from
  // the cell's own type.
  explicit ProfileControllerCommonCell(
      platform::UITableViewCellStyle style = platform::UITableViewCellStyle::Default,
      std::string reuseIdentifier = reuseID<ProfileControllerCommonCell>());

  std::shared_ptr<platform::UILabel> titleLabel() const { return titleLabel_.lock(); }
  std::shared_ptr<platform::UILabel> subTitleLabel() const { return subTitleLabel_.lock(); }
  std::shared_ptr<platform::UIImageView> arrow() const { return arrow_.lock(); }
  double getCellHeight() const override { return kHeight; }
  void layoutSubviews() override;

 private:
  // The view tree owns these views. Each accessor locks its pointer and returns null once the view
  // is gone, so callers should check the result.
  std::weak_ptr<platform::UILabel> titleLabel_;
  std::weak_ptr<platform::UILabel> subTitleLabel_;
  std::weak_ptr<platform::UIImageView> arrow_;
};

}  // namespace zelvo
