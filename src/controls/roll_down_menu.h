#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/view.h"
#include "src/controls/roll_down_menu_item_view.h"
#include "src/controls/roll_item.h"

namespace zelvo {

class RollDownMenu;

class RollDownMenuDelegate {
 public:
  virtual ~RollDownMenuDelegate() = default;
  virtual void rollDownMenu(RollDownMenu& menu, std::int64_t position) {}
};

// Rows of entries, one or two columns of them, each row its entry's icon and label. Row i is
// subview i; the menu keeps no other list. A tapped row is reported by its position. Entries held
// by a tree are passed as their contents.
class RollDownMenu : public platform::UIView {
 public:
  // Without entries the frame stays as given; otherwise its height becomes the rows' height.
  RollDownMenu(const std::vector<RollItem>& items, const platform::CGRect& frame, double itemHeight,
               std::int32_t itemStyle = RollDownMenuItemStylePlain, bool singleRow = false);

  // Marks the row at the position and unmarks all others; a negative position unmarks all.
  void setSelected(bool selected, std::int32_t forItem);

  std::shared_ptr<RollDownMenuDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<RollDownMenuDelegate> delegate) { delegate_ = std::move(delegate); }

  RollDownMenuItemView& row(std::size_t i) const { return static_cast<RollDownMenuItemView&>(*subviews().at(i)); }

 private:
  // Rows hold their delegate weakly and are made before anything holds the menu.
  struct Relay : RollDownMenuItemViewDelegate {
    explicit Relay(RollDownMenu& owner) : owner(owner) {}
    void rollDownMenuItemViewDidClick(RollDownMenuItemView& row) override { owner.rollDownMenuItemViewDidClick(row); }
    RollDownMenu& owner;
  };
  void rollDownMenuItemViewDidClick(RollDownMenuItemView& row);

  std::shared_ptr<Relay> relay_ = std::make_shared<Relay>(*this);
  std::weak_ptr<RollDownMenuDelegate> delegate_;
};

}  // namespace zelvo
