/*
 * Picks the page on which a released horizontal drag comes to rest, from the current offset and
 * the release speed.
 */
#include "src/controls/paging_collection_view_flow_layout.h"

#include <cmath>

namespace zelvo {

using platform::CGPoint;

CGPoint PagingCollectionViewFlowLayout::targetContentOffsetForProposedContentOffset(CGPoint proposedContentOffset,
                                                                                    CGPoint velocity) {
  const double page = pageWidth();
  if (page <= 0) return proposedContentOffset;
  const double offset = collectionView() ? collectionView()->contentOffset().x : 0;
  const double p = offset / page;
  const double v = velocity.x;
  const double a = v > 0 ? std::floor(p) : std::ceil(p);
  const double b = v > 0 ? std::ceil(p) : std::floor(p);
  // With a page of 100, offset 130 and velocity 0.5, p is 1.3, a is 1 and b is 2; |1 + 1 - 1.3| =
  // 0.7 passes, so the target is 200.
  const bool flick = std::fabs(a + 1 - p) > 0.5 && std::fabs(v) > flickVelocity();
  const double target = flick ? b : std::round(p);
  return {target * page, proposedContentOffset.y};
}

}  // namespace zelvo
