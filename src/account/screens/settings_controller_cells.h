/*
 * Declares the two settings rows and the constants they share with their callers. Both keep weak
 * pointers to subviews that the content view holds, and give out shared pointers through their
 * getters. A caller fills the views through those getters and, for the arrow row, picks with
 * switchStyle which of them shows.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"
#include "src/controls/cell_protocol.h"
#include "src/controls/control_container.h"
#include "src/controls/zv_switch.h"

namespace zelvo {

// A settings row: the title at the left and, by style, a switch, a subtitle or an arrow at the
// right end.
class SettingsControllerArrowCell : public platform::UITableViewCell, public CellProtocol {
 public:
  // Used for the first frame and returned by getCellHeight, so the cell and the table work with
  // the same height.
  static constexpr double kHeight = 44;
  static constexpr std::uint32_t kGreySubtitle = 0xFF788179;
  static constexpr std::uint32_t kBlueSubtitle = 0xFF0099FE;

  explicit SettingsControllerArrowCell(platform::UITableViewCellStyle style = platform::UITableViewCellStyle::Default,
                                       std::string reuseIdentifier = reuseID<SettingsControllerArrowCell>());

  // Locking gives null once the label has been destroyed. switchStyle and layoutSubviews use these
  // getters without a check, so the subviews have to stay in the content view as long as the cell
  // is in use.
  std::shared_ptr<platform::UILabel> cellTitle() const { return cellTitle_.lock(); }
  std::shared_ptr<platform::UILabel> cellSubTitle() const { return cellSubTitle_.lock(); }
  std::shared_ptr<ZVSwitch> cellSwitch() const { return cellSwitch_.lock(); }
  std::shared_ptr<platform::UIImageView> cellArrow() const { return cellArrow_.lock(); }
  // Starts as the number of the table cell style given to the constructor; after that it is the
  // last value switchStyle accepted.
  std::int64_t currentStyle() const { return currentStyle_; }

  // 0 arrow, 1 grey subtitle, 2 switch, 3 blue subtitle, 4 the title alone; another value
  // changes nothing.
  void switchStyle(std::int64_t style);

  double getCellHeight() const override { return kHeight; }
  void layoutSubviews() override;

 private:
  // Weak, because the content view already holds the subviews and the cell needs only to find them
  // again.
  std::weak_ptr<platform::UILabel> cellTitle_;
  std::weak_ptr<platform::UILabel> cellSubTitle_;
  std::weak_ptr<ZVSwitch> cellSwitch_;
  std::weak_ptr<platform::UIImageView> cellArrow_;
  std::int64_t currentStyle_ = 0;
};

// The settings' last row: a red pill that logs out.
class SettingsControllerLogOutCell : public platform::UITableViewCell, public CellProtocol {
 public:
  // Leaves 8 points above and below the 37 point button.
  static constexpr double kHeight = 53;
  static constexpr std::uint32_t kButtonColor = 0xFFFF7373;

  explicit SettingsControllerLogOutCell(platform::UITableViewCellStyle style = platform::UITableViewCellStyle::Default,
                                        std::string reuseIdentifier = reuseID<SettingsControllerLogOutCell>());

  std::shared_ptr<platform::UILabel> logoutButton() const { return logoutButton_.lock(); }
  std::shared_ptr<ControlContainer> logoutButtonContainer() const { return logoutButtonContainer_.lock(); }

  double getCellHeight() const override { return kHeight; }
  void layoutSubviews() override;

 private:
  std::weak_ptr<platform::UILabel> logoutButton_;
  std::weak_ptr<ControlContainer> logoutButtonContainer_;
};

}  // namespace zelvo
