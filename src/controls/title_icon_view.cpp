/*
 * Creates one icon per name and computes all their frames in reconfigFrame, which the layout
 * setters call after storing their value. A tap travels from the icon through relay_ to
 * titleIconDidClick, which passes on the position given to the icon here.
 */
#include "src/controls/title_icon_view.h"

#include <cmath>

namespace zelvo {

using platform::CGRect;

TitleIconView::TitleIconView(const std::vector<std::string>& iconNames, const CGRect& frame)
    : UIView(frame), iconNames_(iconNames) {
  for (std::size_t i = 0; i < iconNames.size(); ++i) {
    auto icon = std::make_shared<TitleIcon>(iconNames[i], CGRect{});
    icon->setPositionInTitleIconView(static_cast<std::int64_t>(i));
    // The row owns the relay, so the icons' weak link expires together with the row.
    icon->setDelegate(relay_);
    icon->setIconOffset(kInitialIconOffset);
    addSubview(icon);
    icons_.push_back(icon);
  }
}

void TitleIconView::setItemSize(platform::CGSize size) {
  itemSize_ = size;
  reconfigFrame();
}

void TitleIconView::setIconOffset(std::int64_t offset) {
  iconOffset_ = offset;
  reconfigFrame();
}

void TitleIconView::setIgnoreEdge(bool ignore) {
  ignoreEdge_ = ignore;
  reconfigFrame();
}

void TitleIconView::setFrame(const CGRect& frame) {
  UIView::setFrame(frame);
  reconfigFrame();
}

void TitleIconView::setTintColor(std::optional<platform::UIColor> color) {
  UIView::setTintColor(color);
  for (auto& icon : icons_) icon->setTintColor(color);
}

void TitleIconView::enableButton(bool enabled, std::int64_t position) {
  // The cast turns −1 into a huge unsigned number, so one comparison rejects both ends.
  if (static_cast<std::uint64_t>(position) >= iconNames_.size()) return;
  icons_[static_cast<std::size_t>(position)]->setEnabled(enabled);
}

std::shared_ptr<TitleIcon> TitleIconView::getTitleIconByIndex(std::int64_t index) const {
  if (index < 0 || static_cast<std::uint64_t>(index) >= icons_.size()) return nullptr;
  return icons_[static_cast<std::size_t>(index)];
}

void TitleIconView::reconfigFrame() {
  if (icons_.empty()) return;
  auto size = frame().size;
  double n = static_cast<double>(icons_.size());
  double w = itemSize_.width;
  double gap = 0;
  if (!ignoreEdge_) {
    // Three icons 40 wide in 320 leave 200 for four gaps of 50, so they start at 50, 140 and 230.
    gap = std::trunc((size.width - n * w) / (n + 1));
  } else if (icons_.size() > 1) {
    // The same icons share 200 between two gaps and start at 0, 140 and 280. A single icon skips
    // this division by n − 1 and sits at the left end.
    gap = std::trunc((size.width - n * w) / (n - 1));
  }
  double start = ignoreEdge_ ? 0 : gap;
  for (std::size_t i = 0; i < icons_.size(); ++i) {
    icons_[i]->setIconOffset(iconOffset_);
    icons_[i]->setFrame(CGRect::make(start + static_cast<double>(i) * (gap + w), 0, w, size.height));
  }
}

void TitleIconView::titleIconDidClick(TitleIcon& icon) {
  if (auto d = delegate()) d->titleIconView(*this, icon.positionInTitleIconView());
}

}  // namespace zelvo
