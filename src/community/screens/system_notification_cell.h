/*
 * Declares a fixed-height table row made of an image and a label, which whoever supplies the cell
 * fills through the two accessors.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"
#include "src/controls/cell_protocol.h"

namespace zelvo {

// A system message's row: the unread dot at the left, then the message's title.
class SystemNotificationCell : public platform::UITableViewCell, public CellProtocol {
 public:
  static constexpr double kHeight = 44;

  explicit SystemNotificationCell(platform::UITableViewCellStyle style = platform::UITableViewCellStyle::Default,
                                  std::string reuseIdentifier = reuseID<SystemNotificationCell>());

  // Locks a weak reference: the subview lives as long as something else, such as the content view,
  // holds it, and the result is null after that.
  std::shared_ptr<platform::UIImageView> badge() const { return badge_.lock(); }
  std::shared_ptr<platform::UILabel> label() const { return label_.lock(); }

  double getCellHeight() const override { return kHeight; }
  void layoutSubviews() override;

 private:
  std::weak_ptr<platform::UIImageView> badge_;
  std::weak_ptr<platform::UILabel> label_;
};

}  // namespace zelvo
