#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/table_view.h"

namespace zelvo::testkit {

// The cell the table shows at a row, as the kind of cell a test expects there; null when the row
// is not on screen or holds another kind.
template <class Cell = platform::UITableViewCell>
std::shared_ptr<Cell> cellAtRow(platform::UITableView& table, std::int64_t row, std::int64_t section = 0) {
  return std::dynamic_pointer_cast<Cell>(table.cellForRowAtIndexPath({section, row}));
}

}  // namespace zelvo::testkit
