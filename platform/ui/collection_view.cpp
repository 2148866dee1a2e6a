/*
 * Ties a scroll view to a layout that may choose where a released drag comes to rest.
 */
#include "platform/ui/collection_view.h"

namespace zelvo::platform {

UICollectionView::UICollectionView(const CGRect& frame, std::shared_ptr<UICollectionViewFlowLayout> layout)
    : UIScrollView(frame) {
  setCollectionViewLayout(std::move(layout));
}

UICollectionView::~UICollectionView() {
  // The layout is shared and may outlive the view, so its raw back-pointer must be cleared here
  // and whenever the layout is replaced.
  if (layout_) layout_->collectionView_ = nullptr;
}

void UICollectionView::setCollectionViewLayout(std::shared_ptr<UICollectionViewFlowLayout> layout) {
  if (layout_) layout_->collectionView_ = nullptr;
  layout_ = std::move(layout);
  if (layout_) layout_->collectionView_ = this;
}

CGPoint UICollectionView::targetContentOffsetForDragEnd(CGPoint proposed, CGPoint velocity) {
  return layout_ ? layout_->targetContentOffsetForProposedContentOffset(proposed, velocity) : proposed;
}

}  // namespace zelvo::platform
