#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/foundation/class_name.h"
#include "platform/foundation/log.h"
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

// A new cell of the class, as its registered builder makes it.
template <class Cell>
std::shared_ptr<Cell> newCell() {
  return std::make_shared<Cell>(platform::UITableViewCellStyle::Default, reuseID<Cell>());
}

// Registers the cell class's builder under its reuse identifier, on a table or a tree view.
template <class Cell, class Table>
void registerCell(Table& table) {
  table.registerCellBuilder(reuseID<Cell>(), [] { return newCell<Cell>(); });
}

// A cell of the class for a row, from a table or a tree view: a waiting one, else one from the
// registered builder, else a new one. Should the class's identifier give a cell of another class (a
// builder registered under the wrong name), the slip is logged and the row still gets a new cell of
// the class asked for.
template <class Cell, class Table>
std::shared_ptr<Cell> dequeueCell(Table& table) {
  auto dequeued = table.dequeueReusableCellWithIdentifier(reuseID<Cell>());
  if (auto cell = std::dynamic_pointer_cast<Cell>(dequeued)) return cell;
  if (dequeued) {
    platform::writeLog(platform::LogLevel::Warning, "controls",
                       "the reuse identifier " + reuseID<Cell>() + " gives a cell of another class; a new one is made");
  }
  return newCell<Cell>();
}

// The row height of a cell: its own answer when it has one, else its frame's height.
inline double rowHeightOf(platform::UITableViewCell& cell) {
  if (auto* measured = dynamic_cast<CellProtocol*>(&cell)) return measured->getCellHeight();
  return cell.frame().height();
}

}  // namespace zelvo
