#pragma once

#include <memory>
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"
#include "src/controls/cell_protocol.h"

namespace zelvo {

// An account of the binding list: the channel's icon and name, and the bind button at the end.
class SocialBindControllerCommonCell : public platform::UITableViewCell, public CellProtocol {
 public:
  static constexpr double kHeight = 72;
  // Where the name, and the lines between the accounts, begin.
  static constexpr double kTextLeft = 75;

  explicit SocialBindControllerCommonCell(
      platform::UITableViewCellStyle style = platform::UITableViewCellStyle::Default,
      std::string reuseIdentifier = reuseID<SocialBindControllerCommonCell>());

  std::shared_ptr<platform::UIImageView> icon() const { return icon_.lock(); }
  std::shared_ptr<platform::UILabel> label() const { return label_.lock(); }
  std::shared_ptr<platform::UIButton> bindButton() const { return bindButton_.lock(); }
  double getCellHeight() const override { return kHeight; }
  // "  已绑定  " on the blue, or "  绑定  " in a blue outline.
  void showBound(bool bound);
  void layoutSubviews() override;

 private:
  std::weak_ptr<platform::UIImageView> icon_;
  std::weak_ptr<platform::UILabel> label_;
  std::weak_ptr<platform::UIButton> bindButton_;
};

}  // namespace zelvo
