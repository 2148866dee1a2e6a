#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "platform/ui/table_view_cell.h"
#include "src/controls/cell_protocol.h"

namespace zelvo {

// The base of many list cells: a reuse identifier that is the class's name, and a height that
// is the content's fitting size at the cell's width.
class ZVTableViewCell : public platform::UITableViewCell, public ZVCellProtocol {
 public:
  using platform::UITableViewCell::UITableViewCell;

  // A new cell of the class named, with that class's reuse identifier.
  template <class Cell>
  static std::shared_ptr<Cell> cellForDefId() {
    static_assert(std::is_base_of_v<ZVTableViewCell, Cell>);
    return newCell<Cell>();
  }

  double getCellHeight() const override;
  // Automatic row heights ask getCellHeight.
  platform::CGSize sizeThatFits(platform::CGSize size) const override;
};

}  // namespace zelvo
