#pragma once

#include <memory>

#include "platform/foundation/subscription.h"
#include "platform/ui/tree_view.h"
#include "src/curriculum/screens/subline_layer.h"

namespace zelvo {

// The expandable tree with a dotted guide line behind its rows, 32 points from the top of the
// content down to 32 points above its end, redrawn whenever the content's size changes (a node
// opened or closed). The line does not follow single nodes.
class ZVTreeView : public platform::TreeView {
 public:
  explicit ZVTreeView(const platform::CGRect& frame);

  // Nothing when the tree has no table to draw behind.
  const std::shared_ptr<SublineLayer>& lineLayer() const { return lineLayer_; }

  // Places and draws the line for the content as it is now.
  void refreshLines();
  // Ends watching the table, for good.
  void removeFromSuperview() override;

 private:
  std::shared_ptr<platform::UITableView> table_;
  std::shared_ptr<SublineLayer> lineLayer_;
  platform::Subscription contentSizeObservation_;
};

}  // namespace zelvo
