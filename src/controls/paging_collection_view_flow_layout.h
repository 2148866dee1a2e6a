#pragma once

#include "platform/ui/collection_view.h"

namespace zelvo {

// A horizontal flow layout whose released drags settle on a page boundary, a page being one item
// and its spacing: the nearest after a slow release, the next one the flick goes towards after a
// fast one.
class PagingCollectionViewFlowLayout : public platform::UICollectionViewFlowLayout {
 public:
  double pageWidth() const { return itemSize().width + minimumInteritemSpacing(); }
  // Points per millisecond.
  double flickVelocity() const { return 0.3; }

  // Measured from the view's current offset, not the proposed one; the proposed y stays.
  platform::CGPoint targetContentOffsetForProposedContentOffset(platform::CGPoint proposedContentOffset,
                                                                platform::CGPoint velocity) override;
};

}  // namespace zelvo
