/*
 * Draws a vertical guide line behind the rows of a tree by placing its own layer at the bottom of
 * the tree's inner table. The constructor finds the table, subscribes to its content size and
 * builds the layer; from then on size changes reach refreshLines, which fits the layer again.
 */
#include "src/curriculum/screens/zv_tree_view.h"

namespace zelvo {

using platform::CGRect;

namespace {
constexpr double kLineTop = 32;
constexpr double kFirstLineX = 35;
constexpr double kLineX = 32.5;
constexpr double kLineWidth = 5;
}  // namespace

ZVTreeView::ZVTreeView(const CGRect& frame) : TreeView(frame) {
  for (const auto& subview : subviews()) {
    if (auto table = std::dynamic_pointer_cast<platform::UITableView>(subview)) {
      table_ = table;
      break;
    }
  }
  // Without a table both pointers stay null, so refreshLines returns at once.
  if (!table_) return;
  // The subscription ends before this view goes, so the callback never outlives it.
  contentSizeObservation_ = platform::observeKey(table_, "contentSize", [this] { refreshLines(); });
  const double offset = table_->contentOffset().y;
  const double length = table_->contentSize().height - offset - kLineTop;
  lineLayer_ = std::make_shared<SublineLayer>();
  lineLayer_->setFrame(CGRect::make(kFirstLineX, kLineTop - offset, kLineWidth, length));
  lineLayer_->setDrawHeight(length);
  table_->layer().insertSublayer(lineLayer_, 0);
  lineLayer_->display();
}

void ZVTreeView::refreshLines() {
  if (!table_ || !lineLayer_) return;
  const double height = table_->contentSize().height;
  lineLayer_->setFrame(CGRect::make(kLineX, kLineTop - table_->contentOffset().y, kLineWidth, height));
  // For a content height of 500 the drawn length is 436, from 32 down to 468.
  lineLayer_->setDrawHeight(height - 2 * kLineTop);
  lineLayer_->display();
}

void ZVTreeView::removeFromSuperview() {
  TreeView::removeFromSuperview();
  // Later size changes no longer redraw the line, even if the view is added again.
  contentSizeObservation_.end();
}

}  // namespace zelvo
