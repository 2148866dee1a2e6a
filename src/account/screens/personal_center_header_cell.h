#pragma once

#include <memory>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"
#include "src/controls/cell_protocol.h"

namespace zelvo {

// The personal centre's first row: the round avatar with the nickname and the user code under
// it, over the backdrop that shows through the clear list.
class PersonalCenterHeaderCell : public platform::UITableViewCell, public CellProtocol {
 public:
  static constexpr double kHeight = 200;
  static constexpr double kAvatarSide = 94;

  explicit PersonalCenterHeaderCell(platform::UITableViewCellStyle style = platform::UITableViewCellStyle::Default,
                                    std::string reuseIdentifier = reuseID<PersonalCenterHeaderCell>());

  std::shared_ptr<platform::UIImageView> avatar() const { return avatar_.lock(); }
  std::shared_ptr<platform::UILabel> nickName() const { return nickName_.lock(); }
  std::shared_ptr<platform::UILabel> identity() const { return identity_.lock(); }

  double getCellHeight() const override { return kHeight; }
  void layoutSubviews() override;

 private:
  std::weak_ptr<platform::UIImageView> avatar_;
  std::weak_ptr<platform::UILabel> nickName_;
  std::weak_ptr<platform::UILabel> identity_;
};

}  // namespace zelvo
