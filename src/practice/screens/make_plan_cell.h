/*
 * Declares a table cell whose constructor builds the whole view tree and whose accessors hand out
 * its parts, so that the controller can set the texts, colours and switch handler and put the
 * slider in.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/ui/label.h"
#include "platform/ui/switch.h"
#include "platform/ui/table_view_cell.h"
#include "platform/ui/view.h"
#include "src/controls/cell_protocol.h"

namespace zelvo {

// The plan setting's one row: the daily target in large figures over the slider's place, and
// the reminder switch below.
class MakePlanCell : public platform::UITableViewCell, public CellProtocol {
 public:
  explicit MakePlanCell(platform::UITableViewCellStyle style = platform::UITableViewCellStyle::Default,
                        std::string reuseIdentifier = reuseID<MakePlanCell>());

  // Receives the slider.
  std::shared_ptr<platform::UIView> makeLayout() const { return makeLayout_.lock(); }
  std::shared_ptr<platform::UILabel> answerCountLabel() const { return answerCountLabel_.lock(); }
  std::shared_ptr<platform::UISwitch> alarmSwitch() const { return alarmSwitch_.lock(); }
  std::shared_ptr<platform::UIView> upperBackgroundView() const { return upperBackgroundView_.lock(); }
  std::shared_ptr<platform::UIView> lowerBackgroundView() const { return lowerBackgroundView_.lock(); }

  // Reads the frame the constructor set, so 431 unless the cell has been resized since.
  double getCellHeight() const override { return frame().height(); }

 private:
  // Weak because the view tree owns these views; an accessor returns null once its view is gone,
  // so callers that dereference at once need a live tree.
  std::weak_ptr<platform::UIView> makeLayout_;
  std::weak_ptr<platform::UILabel> answerCountLabel_;
  std::weak_ptr<platform::UISwitch> alarmSwitch_;
  std::weak_ptr<platform::UIView> upperBackgroundView_;
  std::weak_ptr<platform::UIView> lowerBackgroundView_;
};

}  // namespace zelvo
