#pragma once

#include <memory>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"
#include "src/controls/cell_protocol.h"

namespace zelvo {

// A Q&A message's row of the first design: avatar, name and time, and one label holding a blue
// title and the content. Registered by the list, which shows MyNotificationCell instead.
class QANotificationCell : public platform::UITableViewCell, public CellProtocol {
 public:
  static constexpr double kHeight = 70;
  static constexpr std::uint32_t kTitleColor = 0xFF0099FE;

  explicit QANotificationCell(platform::UITableViewCellStyle style = platform::UITableViewCellStyle::Default,
                              std::string reuseIdentifier = reuseID<QANotificationCell>());

  std::shared_ptr<platform::UIImageView> avatar() const { return avatar_.lock(); }
  std::shared_ptr<platform::UILabel> timestamp() const { return timestamp_.lock(); }
  std::shared_ptr<platform::UILabel> nickname() const { return nickname_.lock(); }
  std::shared_ptr<platform::UILabel> content() const { return content_.lock(); }

  // "title content" in the content label, the title blue; the cell grows or shrinks by what the
  // text's height differs from the label's.
  void relayoutContentWithTitle(const std::string& title, const std::string& content);

  double getCellHeight() const override { return frame().height(); }
  void layoutSubviews() override;

 private:
  std::weak_ptr<platform::UIImageView> avatar_;
  std::weak_ptr<platform::UILabel> timestamp_;
  std::weak_ptr<platform::UILabel> nickname_;
  std::weak_ptr<platform::UILabel> content_;
};

}  // namespace zelvo
