#pragma once

#include <memory>

#include "platform/ui/scroll_view.h"

namespace zelvo::platform {

class UICollectionView;

// The geometry of a collection view's items, and where a released drag of the view comes to
// rest. The view it lays out is a back-pointer the view sets and clears.
class UICollectionViewFlowLayout {
 public:
  virtual ~UICollectionViewFlowLayout() = default;

  CGSize itemSize() const { return itemSize_; }
  void setItemSize(CGSize size) { itemSize_ = size; }
  double minimumInteritemSpacing() const { return minimumInteritemSpacing_; }
  void setMinimumInteritemSpacing(double spacing) { minimumInteritemSpacing_ = spacing; }
  double minimumLineSpacing() const { return minimumLineSpacing_; }
  void setMinimumLineSpacing(double spacing) { minimumLineSpacing_ = spacing; }
  UICollectionView* collectionView() const { return collectionView_; }

  // Asked when a drag is released, with the offset the view would rest at and the release's
  // velocity in points per millisecond; the proposed offset by default.
  virtual CGPoint targetContentOffsetForProposedContentOffset(CGPoint proposedContentOffset, CGPoint velocity) {
    return proposedContentOffset;
  }

 private:
  friend class UICollectionView;
  CGSize itemSize_{50, 50};
  double minimumInteritemSpacing_ = 10;
  double minimumLineSpacing_ = 10;
  UICollectionView* collectionView_ = nullptr;
};

// A scroll view laid out by a flow layout, which decides where a released drag comes to rest.
class UICollectionView : public UIScrollView {
 public:
  UICollectionView(const CGRect& frame, std::shared_ptr<UICollectionViewFlowLayout> layout);
  ~UICollectionView() override;

  const std::shared_ptr<UICollectionViewFlowLayout>& collectionViewLayout() const { return layout_; }
  void setCollectionViewLayout(std::shared_ptr<UICollectionViewFlowLayout> layout);

 protected:
  CGPoint targetContentOffsetForDragEnd(CGPoint proposed, CGPoint velocity) override;

 private:
  std::shared_ptr<UICollectionViewFlowLayout> layout_;
};

}  // namespace zelvo::platform
