#pragma once

#include <memory>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"
#include "src/controls/cell_protocol.h"
#include "src/curriculum/screens/multi_state_view.h"

namespace zelvo {

// A chapter row: a rounded white band holding the state disc, the chapter's name and an arrow
// (hidden unless the list shows it). The disc sits on the tree's guide line. 56 points high.
class RootTreeCell : public platform::UITableViewCell, public CellProtocol {
 public:
  explicit RootTreeCell(platform::UITableViewCellStyle style = platform::UITableViewCellStyle::Default,
                        std::string reuseIdentifier = reuseID<RootTreeCell>());

  std::shared_ptr<platform::UIView> background() const { return background_.lock(); }
  std::shared_ptr<platform::UILabel> title() const { return title_.lock(); }
  std::shared_ptr<platform::UIImageView> icon() const { return icon_.lock(); }
  std::shared_ptr<MultiStateView> stateView() const { return stateView_.lock(); }

  double getCellHeight() const override { return frame().height(); }

 private:
  std::weak_ptr<platform::UIView> background_;
  std::weak_ptr<platform::UILabel> title_;
  std::weak_ptr<platform::UIImageView> icon_;
  std::weak_ptr<MultiStateView> stateView_;
};

// A deeper row of a chapter tree: a grey dot on the guide line and the node's name, on the
// page's own background. 44 points high.
class SubTreeChildCell : public platform::UITableViewCell, public CellProtocol {
 public:
  explicit SubTreeChildCell(platform::UITableViewCellStyle style = platform::UITableViewCellStyle::Default,
                            std::string reuseIdentifier = reuseID<SubTreeChildCell>());

  std::shared_ptr<platform::UILabel> title() const { return title_.lock(); }
  std::shared_ptr<MultiStateView> stateView() const { return stateView_.lock(); }

  double getCellHeight() const override { return frame().height(); }

 private:
  std::weak_ptr<platform::UILabel> title_;
  std::weak_ptr<MultiStateView> stateView_;
};

// The look a chapter list gives the band of its rows: clipped, corners of half its height, a
// 1-point border in the colour.
void roundChapterBand(platform::UIView& band, std::uint32_t borderArgb);

}  // namespace zelvo
