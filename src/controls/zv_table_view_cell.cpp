/*
 * Sizes a cell by asking its content view for the fitting height at the cell's current width.
 */
#include "src/controls/zv_table_view_cell.h"

namespace zelvo {

double ZVTableViewCell::getCellHeight() const {
  return contentView()->sizeThatFits({bounds().width(), 0}).height;
}

platform::CGSize ZVTableViewCell::sizeThatFits(platform::CGSize size) const {
  return {size.width, getCellHeight()};
}

}  // namespace zelvo
