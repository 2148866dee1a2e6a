#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"
#include "src/controls/cell_protocol.h"
#include "src/controls/zv_table_view_cell.h"

namespace zelvo {

// The load-more footer of the themable table screen: one centred label.
class LoadingMoreCell : public ZVTableViewCell {
 public:
  explicit LoadingMoreCell(platform::UITableViewCellStyle style = platform::UITableViewCellStyle::Default,
                           std::string reuseIdentifier = reuseID<LoadingMoreCell>());

  // 0 "全部加载完成", 1 "点击重试", 2 "加载更多", 3 "正在加载..."; any other state leaves the text.
  void changeLoadingMoreCellState(std::int32_t state);
  const std::shared_ptr<platform::UILabel>& label() const { return label_; }

 private:
  std::shared_ptr<platform::UILabel> label_;
};

// A choice row: a text and a check mark the user of the cell shows or hides.
class ListSelectorCommonCell : public platform::UITableViewCell, public CellProtocol {
 public:
  explicit ListSelectorCommonCell(platform::UITableViewCellStyle style = platform::UITableViewCellStyle::Default,
                                  std::string reuseIdentifier = reuseID<ListSelectorCommonCell>());

  std::shared_ptr<platform::UILabel> contentLabel() const { return contentLabel_.lock(); }
  std::shared_ptr<platform::UIImageView> check() const { return check_.lock(); }
  double getCellHeight() const override { return 44; }
  void layoutSubviews() override;

 private:
  std::weak_ptr<platform::UILabel> contentLabel_;
  std::weak_ptr<platform::UIImageView> check_;
};

// A row of multi-line text whose height follows the text.
class CommonTextCell : public platform::UITableViewCell, public CellProtocol {
 public:
  static constexpr double kSideRoom = 12;

  explicit CommonTextCell(platform::UITableViewCellStyle style = platform::UITableViewCellStyle::Default,
                          std::string reuseIdentifier = reuseID<CommonTextCell>());

  std::shared_ptr<platform::UILabel> label() const { return label_.lock(); }
  // The text's whole-point height at the cell's width less 24, plus 15; 25 for an empty text or
  // one less than a point high.
  double getCellHeight() const override;
  platform::CGSize sizeThatFits(platform::CGSize size) const override;
  void layoutSubviews() override;

 private:
  std::weak_ptr<platform::UILabel> label_;
};

}  // namespace zelvo
