#pragma once

#include <memory>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"
#include "src/controls/cell_protocol.h"

namespace zelvo {

// One subject of the left menu: its icon, its name and, on the current subject, a sign at the
// right end.
class HomeControllerMenuSubjectCell : public platform::UITableViewCell, public CellProtocol {
 public:
  // The menu gives its rows 60 points; this height is the cell's own answer, which it does not ask.
  static constexpr double kHeight = 74;

  explicit HomeControllerMenuSubjectCell(
      platform::UITableViewCellStyle style = platform::UITableViewCellStyle::Default,
      std::string reuseIdentifier = reuseID<HomeControllerMenuSubjectCell>());

  std::shared_ptr<platform::UIImageView> icon() const { return icon_.lock(); }
  std::shared_ptr<platform::UILabel> title() const { return title_.lock(); }
  std::shared_ptr<platform::UIImageView> currentSign() const { return currentSign_.lock(); }

  double getCellHeight() const override { return kHeight; }
  void layoutSubviews() override;

 private:
  std::weak_ptr<platform::UIImageView> icon_;
  std::weak_ptr<platform::UILabel> title_;
  std::weak_ptr<platform::UIImageView> currentSign_;
};

}  // namespace zelvo
