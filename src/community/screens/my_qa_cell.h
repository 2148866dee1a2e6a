#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "src/controls/zv_table_view_cell.h"
#include "src/qa/screens/qa_list_content_view.h"

namespace zelvo {

// The row of one of the user's own problems or answers: the subject tag at the top, the content
// block, and the time and the answer or comment count at the bottom. The list fills the outlets.
class MyQACell : public ZVTableViewCell {
 public:
  static constexpr double kTop = 26;
  static constexpr double kBottom = 24;

  explicit MyQACell(platform::UITableViewCellStyle style = platform::UITableViewCellStyle::Default,
                    std::string reuseIdentifier = reuseID<MyQACell>());

  std::shared_ptr<platform::UIView> tagIndicator() const { return tagIndicator_.lock(); }
  std::shared_ptr<platform::UILabel> tagLabel() const { return tagLabel_.lock(); }
  std::shared_ptr<platform::UILabel> timestampLabel() const { return timestampLabel_.lock(); }
  std::shared_ptr<platform::UILabel> commentCountLabel() const { return commentCountLabel_.lock(); }
  std::shared_ptr<QAListContentView> listContentView() const { return listContentView_.lock(); }
  std::shared_ptr<platform::UIImageView> dateIcon() const { return dateIcon_.lock(); }
  std::shared_ptr<platform::UIImageView> commentIcon() const { return commentIcon_.lock(); }

  // The tag's text and the fill of its marker's layer.
  void setTintColor(std::optional<platform::UIColor> color) override;
  double getCellHeight() const override;
  void layoutSubviews() override;

 private:
  std::weak_ptr<platform::UIView> tagIndicator_;
  std::weak_ptr<platform::UILabel> tagLabel_;
  std::weak_ptr<platform::UILabel> timestampLabel_;
  std::weak_ptr<platform::UILabel> commentCountLabel_;
  std::weak_ptr<QAListContentView> listContentView_;
  std::weak_ptr<platform::UIImageView> dateIcon_;
  std::weak_ptr<platform::UIImageView> commentIcon_;
};

}  // namespace zelvo
