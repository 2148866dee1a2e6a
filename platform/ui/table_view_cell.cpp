/*
 * Builds and lays out a table row's cell, and a simpler header or footer view with one label.
 * Labels, image view and buttons are made when first needed, so layout checks them for null. State
 * changes store a flag, then either update the selected look through updateSelectionLook or place
 * the views through layoutForEditing, which can run inside an animation block. layoutSubviews
 * calls layoutForEditing first, because labels and image are fitted to the content width it sets.
 * The two buttons only forward taps to callbacks that the table installs.
 */
#include "platform/ui/table_view_cell.h"

namespace zelvo::platform {

namespace {
constexpr double kAccessoryWidth = 38;
constexpr double kEditingIndent = 38;
constexpr double kEditingControlSize = 22;
constexpr double kDeleteButtonMinimumWidth = 82;
constexpr double kEditingAnimationDuration = 0.3;
const UIColor kDeleteRed = UIColor::colorWithRGBA(1, 59 / 255.0, 48 / 255.0, 1);
}

UITableViewCell::UITableViewCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UIView(CGRect::make(0, 0, 320, 44)), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
  setBackgroundColor(UIColor::whiteColor());
  contentView_ = std::make_shared<UIView>(bounds());
  addSubview(contentView_);
}

// Reading this creates the label, so a caller that only wants to look still adds one; the layout
// request gives it a frame.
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
  // The old view goes first; if the same view is set again, it is simply added back.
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
  // Puts the new view in at once if the cell is already selected or highlighted; otherwise it
  // stays out of the view tree until then.
  updateSelectionLook();
}

// The animated flag is ignored here and in setHighlighted: the look changes at once.
void UITableViewCell::setSelected(bool selected, bool) {
  selected_ = selected;
  updateSelectionLook();
}

void UITableViewCell::setHighlighted(bool highlighted, bool) {
  highlighted_ = highlighted;
  updateSelectionLook();
}

void UITableViewCell::updateSelectionLook() {
  // Selected and highlighted share one look, so clearing one leaves it on while the other still
  // holds.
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

void UITableViewCell::setEditing(bool editing, bool animated) {
  if (editing == editing_) return;
  editing_ = editing;
  if (!editing) showingDeleteConfirmation_ = false;
  // The editing style has to be set before this call, as the table does, since it decides here
  // whether a control is made.
  if (editing && editingStyle_ == UITableViewCellEditingStyle::Delete && !editingControl_) {
    editingControl_ = std::make_shared<UIButton>();
    editingControl_->setBackgroundColor(kDeleteRed);
    editingControl_->layer().setCornerRadius(kEditingControlSize / 2);
    editingControl_->setTitle("−", UIControlStateNormal);
    editingControl_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    // Captures this and not a shared pointer: the cell owns the button, so a shared pointer back
    // would keep the cell alive.
    editingControl_->addTarget([this](UIControl&, UIEvent*) {
      if (onEditingControl_) onEditingControl_();
    }, UIControlEventTouchUpInside);
    UIView::performWithoutAnimation([&] { layoutForEditing(); });
    addSubview(editingControl_);
  }
  setNeedsLayout();
  if (animated) {
    UIView::animateWithDuration(kEditingAnimationDuration, [this] { layoutForEditing(); });
  } else {
    layoutForEditing();
  }
}

void UITableViewCell::setEditingStyle(UITableViewCellEditingStyle style) {
  editingStyle_ = style;
  if (editingControl_) editingControl_->setHidden(style != UITableViewCellEditingStyle::Delete);
  setNeedsLayout();
}

void UITableViewCell::setShowsDeleteConfirmation(bool shows, const std::string& title, bool animated) {
  // Repeating the current state ends here, so a new title is not taken while the button is already
  // showing.
  if (shows == showingDeleteConfirmation_) return;
  showingDeleteConfirmation_ = shows;
  if (shows) {
    if (!deleteButton_) {
      deleteButton_ = std::make_shared<UIButton>();
      deleteButton_->setBackgroundColor(kDeleteRed);
      deleteButton_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
      deleteButton_->addTarget([this](UIControl&, UIEvent*) {
        if (onDeleteConfirmed_) onDeleteConfirmed_();
      }, UIControlEventTouchUpInside);
    }
    deleteButton_->setTitle(title, UIControlStateNormal);
    // It starts just off the right edge and slides in with the content.
    CGRect b = bounds();
    UIView::performWithoutAnimation([&] {
      // The fitted title gets 30 points more, but the result is at least the minimum: a title 40
      // wide gives 70 and takes 82, one 70 wide gives 100.
      double width = std::max(kDeleteButtonMinimumWidth, deleteButton_->sizeThatFits({0, 0}).width + 30);
      deleteButton_->setFrame(CGRect::make(b.width(), 0, width, b.height()));
    });
    addSubview(deleteButton_);
  }
  // The button stays while it slides out and is removed only at the end. By then the cell may be
  // gone, which the life token tells, or the confirmation may be open again, and then the button
  // is kept.
  auto done = [this, life = lifeToken()](bool) {
    if (!life.expired() && !showingDeleteConfirmation_ && deleteButton_) deleteButton_->removeFromSuperview();
  };
  if (animated) {
    UIView::animateWithDuration(kEditingAnimationDuration, [this] { layoutForEditing(); }, done);
  } else {
    layoutForEditing();
    done(true);
  }
}

// Works from the current flags and sizes, so calling it again gives the same result. In a cell 320
// wide with an accessory, editing a Delete row, the content is 320 - 38 - 38 = 244 wide at x 38;
// an 82 wide delete button moves it to x -44 without narrowing it.
void UITableViewCell::layoutForEditing() {
  CGRect b = bounds();
  bool hasAccessory = accessoryView_ || accessoryType_ != UITableViewCellAccessoryType::None;
  double indent = editing_ && editingStyle_ != UITableViewCellEditingStyle::None ? kEditingIndent : 0;
  double shift = showingDeleteConfirmation_ && deleteButton_ ? deleteButton_->frame().width() : 0;
  double contentWidth = b.width() - (hasAccessory ? kAccessoryWidth : 0) - indent;
  contentView_->setFrame(CGRect::make(indent - shift, 0, contentWidth, b.height()));
  if (accessoryView_) {
    CGSize s = accessoryView_->frame().size;
    accessoryView_->setFrame(
        CGRect::make(b.width() - 15 - s.width - shift, (b.height() - s.height) / 2, s.width, s.height));
  }
  if (editingControl_) {
    // Outside editing the control waits at -38 and, being 22 wide, ends at -16, past the left
    // edge.
    double x = editing_ ? (kEditingIndent - kEditingControlSize) / 2 - shift : -kEditingIndent;
    editingControl_->setFrame(
        CGRect::make(x, (b.height() - kEditingControlSize) / 2, kEditingControlSize, kEditingControlSize));
  }
  if (deleteButton_) {
    double width = deleteButton_->frame().width();
    deleteButton_->setFrame(CGRect::make(b.width() - shift, 0, width, b.height()));
  }
}

void UITableViewCell::layoutSubviews() {
  layoutForEditing();
  CGRect b = bounds();
  double contentWidth = contentView_->frame().width();
  if (backgroundView_) backgroundView_->setFrame(b);
  if (selectedBackgroundView_) selectedBackgroundView_->setFrame(b);
  // x and right close in on the space left for the title. With margins of 15, content 320 wide, an
  // image 29 wide and a detail 60 wide, x becomes 15 + 29 + 15 = 59, right goes from 305 to 305 -
  // 68 = 237, and the title gets 178.
  double x = layoutMargins_.left;
  if (imageView_ && imageView_->image()) {
    CGSize s = imageView_->image()->size();
    imageView_->setFrame(CGRect::make(x, (b.height() - s.height) / 2, s.width, s.height));
    x += s.width + 15;
  }
  double right = contentWidth - layoutMargins_.right;
  // Stacking needs both labels; a Subtitle cell with only one takes the path below.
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
  // Clamped at 0, since a wide detail can push right past x.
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
  // Keeps 15 points free on each side; a view narrower than 30 gives the label no width.
  if (textLabel_) textLabel_->setFrame(CGRect::make(15, 0, std::max(0.0, bounds().width() - 30), bounds().height()));
}

}  // namespace zelvo::platform
