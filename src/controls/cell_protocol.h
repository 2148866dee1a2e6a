#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/foundation/class_name.h"
#include "platform/ui/table_view.h"
#include "platform/ui/table_view_cell.h"

namespace zelvo {

// A cell that knows its own row height for its current content.
class CellProtocol {
 public:
  virtual ~CellProtocol() = default;
  virtual double getCellHeight() const = 0;
};

// A cell's list, asked to measure the cell's row again.
class CellUpdateDelegate {
 public:
  virtual ~CellUpdateDelegate() = default;
  virtual void cellNeedsUpdateForRow(std::int64_t row, std::int64_t section) = 0;
};

// The base cell's name for the same two operations; one interface serves both.
using ZVCellProtocol = CellProtocol;

// The reuse identifier of a cell class: its class name.
template <class Cell>
std::string reuseID() {
  return platform::NSStringFromClass(typeid(Cell));
}

// Registers the cell class's builder under its reuse identifier.
template <class Cell>
void registerCell(platform::UITableView& table) {
  table.registerCellBuilder(reuseID<Cell>(), [] {
    return std::make_shared<Cell>(platform::UITableViewCellStyle::Default, reuseID<Cell>());
  });
}

// A waiting cell of the class from the table, or a new one when none waits.
template <class Cell>
std::shared_ptr<Cell> dequeueCell(platform::UITableView& table) {
  auto cell = std::dynamic_pointer_cast<Cell>(table.dequeueReusableCellWithIdentifier(reuseID<Cell>()));
  return cell ? cell : std::make_shared<Cell>(platform::UITableViewCellStyle::Default, reuseID<Cell>());
}

// The row height of a cell: its own answer when it has one, else its frame's height.
inline double rowHeightOf(platform::UITableViewCell& cell) {
  if (auto* measured = dynamic_cast<CellProtocol*>(&cell)) return measured->getCellHeight();
  return cell.frame().height();
}

}  // namespace zelvo
