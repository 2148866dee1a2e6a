#pragma once

#include <memory>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"
#include "src/controls/cell_protocol.h"
#include "src/controls/single_line_view.h"
#include "src/controls/zv_table_view_cell.h"

namespace zelvo {

// The answers' title row of the problem screen: a gap above, "回答（n）", a line below.
class QASolutionTitleCell : public ZVTableViewCell {
 public:
  static constexpr double kHeight = 50;
  static constexpr double kGapHeight = 10;

  explicit QASolutionTitleCell(platform::UITableViewCellStyle style = platform::UITableViewCellStyle::Default,
                               std::string reuseIdentifier = reuseID<QASolutionTitleCell>());

  std::shared_ptr<platform::UILabel> solutionCountLabel() const { return solutionCountLabel_.lock(); }
  std::shared_ptr<SingleLineView> separatorView() const { return separatorView_.lock(); }
  std::shared_ptr<platform::UIView> gapView() const { return gapView_.lock(); }
  double getCellHeight() const override { return kHeight; }
  void layoutSubviews() override;

 private:
  std::weak_ptr<platform::UILabel> solutionCountLabel_;
  std::weak_ptr<SingleLineView> separatorView_;
  std::weak_ptr<platform::UIView> gapView_;
};

// The row that opens and closes the item's page: a gap above, then "查看原题" or "收回原题" with a
// plus or minus icon.
class ProblemDetailIndicatorCell : public platform::UITableViewCell, public CellProtocol {
 public:
  static constexpr double kHeight = 51;

  explicit ProblemDetailIndicatorCell(platform::UITableViewCellStyle style = platform::UITableViewCellStyle::Default,
                                      std::string reuseIdentifier = reuseID<ProblemDetailIndicatorCell>());

  std::shared_ptr<platform::UILabel> indicatorLabel() const { return indicatorLabel_.lock(); }
  std::shared_ptr<platform::UIImageView> icon() const { return icon_.lock(); }
  std::shared_ptr<platform::UIView> gapView() const { return gapView_.lock(); }
  bool arrowUp() const { return arrowUp_; }
  // YES offers opening (plus), NO closing (minus); a flag that matches the state changes nothing.
  void flip(bool flag, const std::string& label);
  void setHighlighted(bool highlighted, bool animated = false) override;
  double getCellHeight() const override { return kHeight; }
  void layoutSubviews() override;

 private:
  std::weak_ptr<platform::UILabel> indicatorLabel_;
  std::weak_ptr<platform::UIImageView> icon_;
  std::weak_ptr<platform::UIView> gapView_;
  bool arrowUp_ = false;
};

}  // namespace zelvo
