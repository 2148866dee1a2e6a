#include "platform/ui/table_view_cell.h"

namespace zelvo::platform {

namespace {
constexpr double kAccessoryWidth = 38;
}

UITableViewCell::UITableViewCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UIView(CGRect::make(0, 0, 320, 44)), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
  setBackgroundColor(UIColor::whiteColor());
  contentView_ = std::make_shared<UIView>(bounds());
  addSubview(contentView_);
}

std::shared_ptr<UILabel> UITableViewCell::textLabel() {
  if (!textLabel_) {
    textLabel_ = std::make_shared<UILabel>();
    textLabel_->setFont(UIFont::systemFontOfSize(17));
    contentView_->addSubview(textLabel_);
    setNeedsLayout();
  }
  return textLabel_;
}

std::shared_ptr<UILabel> UITableViewCell::detailTextLabel() {
  if (style_ == UITableViewCellStyle::Default) return nullptr;
  if (!detailTextLabel_) {
    detailTextLabel_ = std::make_shared<UILabel>();
    detailTextLabel_->setFont(UIFont::systemFontOfSize(style_ == UITableViewCellStyle::Subtitle ? 12 : 17));
    detailTextLabel_->setTextColor(UIColor::colorWithWhite(0.56, 1));
    contentView_->addSubview(detailTextLabel_);
    setNeedsLayout();
  }
  return detailTextLabel_;
}

std::shared_ptr<UIImageView> UITableViewCell::imageView() {
  if (!imageView_) {
    imageView_ = std::make_shared<UIImageView>();
    contentView_->addSubview(imageView_);
    setNeedsLayout();
  }
  return imageView_;
}

void UITableViewCell::setAccessoryView(std::shared_ptr<UIView> view) {
  if (accessoryView_) accessoryView_->removeFromSuperview();
  accessoryView_ = std::move(view);
  if (accessoryView_) addSubview(accessoryView_);
  setNeedsLayout();
}

void UITableViewCell::setBackgroundView(std::shared_ptr<UIView> view) {
  if (backgroundView_) backgroundView_->removeFromSuperview();
  backgroundView_ = std::move(view);
  if (backgroundView_) insertSubview(backgroundView_, 0);
  setNeedsLayout();
}

void UITableViewCell::setSelectedBackgroundView(std::shared_ptr<UIView> view) {
  if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
  selectedBackgroundView_ = std::move(view);
  updateSelectionLook();
}

void UITableViewCell::setSelected(bool selected, bool) {
  selected_ = selected;
  updateSelectionLook();
}

void UITableViewCell::setHighlighted(bool highlighted, bool) {
  highlighted_ = highlighted;
  updateSelectionLook();
}

void UITableViewCell::updateSelectionLook() {
  bool shows = (selected_ || highlighted_) && selectionStyle_ != UITableViewCellSelectionStyle::None;
  if (textLabel_) textLabel_->setHighlighted(shows);
  if (detailTextLabel_) detailTextLabel_->setHighlighted(shows);
  if (imageView_) imageView_->setHighlighted(shows);
  if (!selectedBackgroundView_) return;
  if (shows && !selectedBackgroundView_->superviewPointer()) {
    insertSubviewBelow(selectedBackgroundView_, contentView_.get());
    selectedBackgroundView_->setFrame(bounds());
  } else if (!shows) {
    selectedBackgroundView_->removeFromSuperview();
  }
}

void UITableViewCell::layoutSubviews() {
  CGRect b = bounds();
  bool hasAccessory = accessoryView_ || accessoryType_ != UITableViewCellAccessoryType::None;
  double contentWidth = b.width() - (hasAccessory ? kAccessoryWidth : 0);
  contentView_->setFrame(CGRect::make(0, 0, contentWidth, b.height()));
  if (backgroundView_) backgroundView_->setFrame(b);
  if (selectedBackgroundView_) selectedBackgroundView_->setFrame(b);
  if (accessoryView_) {
    CGSize s = accessoryView_->frame().size;
    accessoryView_->setFrame(CGRect::make(b.width() - 15 - s.width, (b.height() - s.height) / 2, s.width, s.height));
  }
  double x = layoutMargins_.left;
  if (imageView_ && imageView_->image()) {
    CGSize s = imageView_->image()->size();
    imageView_->setFrame(CGRect::make(x, (b.height() - s.height) / 2, s.width, s.height));
    x += s.width + 15;
  }
  double right = contentWidth - layoutMargins_.right;
  if (style_ == UITableViewCellStyle::Subtitle && textLabel_ && detailTextLabel_) {
    CGSize t = textLabel_->sizeThatFits({0, 0}), d = detailTextLabel_->sizeThatFits({0, 0});
    double top = (b.height() - t.height - d.height) / 2;
    textLabel_->setFrame(CGRect::make(x, top, right - x, t.height));
    detailTextLabel_->setFrame(CGRect::make(x, top + t.height, right - x, d.height));
    return;
  }
  if (detailTextLabel_) {
    CGSize d = detailTextLabel_->sizeThatFits({0, 0});
    detailTextLabel_->setFrame(CGRect::make(right - d.width, (b.height() - d.height) / 2, d.width, d.height));
    right -= d.width + 8;
  }
  if (textLabel_) textLabel_->setFrame(CGRect::make(x, 0, std::max(0.0, right - x), b.height()));
}

UITableViewHeaderFooterView::UITableViewHeaderFooterView(std::string reuseIdentifier)
    : UIView(CGRect::make(0, 0, 320, 22)), reuseIdentifier_(std::move(reuseIdentifier)) {
  contentView_ = std::make_shared<UIView>(bounds());
  addSubview(contentView_);
}

std::shared_ptr<UILabel> UITableViewHeaderFooterView::textLabel() {
  if (!textLabel_) {
    textLabel_ = std::make_shared<UILabel>();
    textLabel_->setFont(UIFont::systemFontOfSize(14));
    contentView_->addSubview(textLabel_);
    setNeedsLayout();
  }
  return textLabel_;
}

void UITableViewHeaderFooterView::layoutSubviews() {
  contentView_->setFrame(bounds());
  if (textLabel_) textLabel_->setFrame(CGRect::make(15, 0, std::max(0.0, bounds().width() - 30), bounds().height()));
}

}  // namespace zelvo::platform
