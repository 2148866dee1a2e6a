/*
 * Declares the avatar row, whose constructor builds the subviews and whose layoutSubviews places
 * them each time the bounds change.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"
#include "src/controls/cell_protocol.h"

namespace zelvo {

// The 67-point avatar row of the profile: a title on the left, the round avatar on the right
// before an arrow.
class ProfileControllerImageCell : public platform::UITableViewCell, public CellProtocol {
 public:
  static constexpr double kHeight = 67;
  // The corner radius is derived from this side: 50 / 2 = 25 makes the square a circle.
  static constexpr double kImageSide = 50;
  static constexpr std::uint32_t kImageBorderColor = 0xFFDDDDDD;

  explicit ProfileControllerImageCell(
      platform::UITableViewCellStyle style = platform::UITableViewCellStyle::Default,
      std::string reuseIdentifier = reuseID<ProfileControllerImageCell>());

  std::shared_ptr<platform::UILabel> titleLabel() const { return titleLabel_.lock(); }
  std::shared_ptr<platform::UIImageView> image() const { return image_.lock(); }
  std::shared_ptr<platform::UIImageView> arrowImage() const { return arrowImage_.lock(); }
  // This is the constant and not the frame's height, so a row that was resized still reports 67.
  double getCellHeight() const override { return kHeight; }
  void layoutSubviews() override;

 private:
  // The content view holds the strong references; an accessor returns null once its subview is
  // gone.
  std::weak_ptr<platform::UILabel> titleLabel_;
  std::weak_ptr<platform::UIImageView> image_;
  std::weak_ptr<platform::UIImageView> arrowImage_;
};

}  // namespace zelvo
