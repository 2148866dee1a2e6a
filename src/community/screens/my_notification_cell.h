#pragma once

#include <memory>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "src/controls/zv_table_view_cell.h"
#include "src/qa/screens/qa_list_content_view.h"

namespace zelvo {

// A Q&A message's row: the other user's round avatar, name and the time on the first line, the
// message's text block below. The list fills the outlets.
class MyNotificationCell : public ZVTableViewCell {
 public:
  // Above and below the content block.
  static constexpr double kTop = 48;
  static constexpr double kBottom = 12;
  static constexpr double kAvatarSide = 24;

  explicit MyNotificationCell(platform::UITableViewCellStyle style = platform::UITableViewCellStyle::Default,
                              std::string reuseIdentifier = reuseID<MyNotificationCell>());

  std::shared_ptr<platform::UIImageView> avatarImage() const { return avatarImage_.lock(); }
  std::shared_ptr<platform::UILabel> userNameLabel() const { return userNameLabel_.lock(); }
  std::shared_ptr<platform::UILabel> timestampLabel() const { return timestampLabel_.lock(); }
  std::shared_ptr<QAListContentView> listContentView() const { return listContentView_.lock(); }

  // The content block's height and the rest of the row.
  double getCellHeight() const override;
  void layoutSubviews() override;

 private:
  std::weak_ptr<platform::UIImageView> avatarImage_;
  std::weak_ptr<platform::UILabel> userNameLabel_;
  std::weak_ptr<platform::UILabel> timestampLabel_;
  std::weak_ptr<QAListContentView> listContentView_;
};

}  // namespace zelvo
