#pragma once

#include <memory>
#include <string>

#include "src/controls/zv_table_view_cell.h"
#include "src/qa/screens/qa_subcomment_view.h"

namespace zelvo {

// The row of one comment under an answer: its view indented under the answer's content, as
// wide as the table less 60.
class QASubcommentCell : public ZVTableViewCell {
 public:
  static constexpr double kLeft = 48;
  static constexpr double kRight = 12;

  explicit QASubcommentCell(platform::UITableViewCellStyle style = platform::UITableViewCellStyle::Default,
                            std::string reuseIdentifier = reuseID<QASubcommentCell>());

  const std::shared_ptr<QASubcommentView>& subcommentView() const { return subcommentView_; }
  double getCellHeight() const override { return subcommentView_->intrinsicContentSize().height; }
  void layoutSubviews() override;

 private:
  std::shared_ptr<QASubcommentView> subcommentView_;
};

}  // namespace zelvo
