/*
 * Shows one column of rows as buttons in a scroll view and keeps the index of the chosen one. A
 * reload turns the data source's count and the delegate's titles into buttons, and the layout pass
 * stacks them. Later range checks use the buttons built, not the data source, so new data counts
 * only after a reload and a row selected before the first reload is dropped.
 */
#include "platform/ui/picker_view.h"

namespace zelvo::platform {

namespace {
const UIColor kChosenColor = UIColor::colorWithRGBA(0, 122 / 255.0, 1, 1);
const UIColor kRowColor = UIColor::colorWithWhite(0.2, 1);
}  // namespace

UIPickerView::UIPickerView(const CGRect& frame) : UIView(frame) {
  setBackgroundColor(UIColor::whiteColor());
  list_ = std::make_shared<UIScrollView>(bounds());
  addSubview(list_);
}

void UIPickerView::reloadAllComponents() {
  for (auto& row : rows_) row->removeFromSuperview();
  rows_.clear();
  auto source = dataSource();
  const std::int64_t count = source && source->numberOfComponentsInPickerView(*this) > 0
                                 ? source->pickerViewNumberOfRowsInComponent(*this, 0)
                                 : 0;
  auto teller = delegate();
  for (std::int64_t row = 0; row < count; ++row) {
    auto button = std::make_shared<UIButton>(CGRect{});
    button->setTitle(teller ? teller->pickerViewTitleForRow(*this, row, 0) : std::nullopt, UIControlStateNormal);
    // The row is captured by value, so each button keeps reporting the index it was built with.
    button->addTarget(weak_from_this(), [this, row](UIControl&, UIEvent*) { rowTapped(row); }, UIControlEventTouchUpInside);
    list_->addSubview(button);
    rows_.push_back(button);
  }
  // The selection survives as an index, whatever the row now holds: with row 4 chosen, a reload to
  // 6 rows keeps it and a reload to 3 clears it.
  if (selected_ >= count) selected_ = -1;
  markSelection();
  setNeedsLayout();
}

void UIPickerView::selectRow(std::int64_t row, std::int64_t component, bool) {
  if (component != 0) return;
  // An index outside the rows clears the selection rather than being clamped: with 3 rows, 3
  // becomes -1.
  selected_ = row >= 0 && row < static_cast<std::int64_t>(rows_.size()) ? row : -1;
  markSelection();
}

std::int64_t UIPickerView::selectedRowInComponent(std::int64_t component) const { return component == 0 ? selected_ : -1; }

std::int64_t UIPickerView::numberOfRowsInComponent(std::int64_t component) const {
  return component == 0 ? static_cast<std::int64_t>(rows_.size()) : 0;
}

std::shared_ptr<UIButton> UIPickerView::viewForRow(std::int64_t row, std::int64_t component) const {
  if (component != 0 || row < 0 || row >= static_cast<std::int64_t>(rows_.size())) return nullptr;
  return rows_[static_cast<std::size_t>(row)];
}

void UIPickerView::layoutSubviews() {
  list_->setFrame(bounds());
  const double width = bounds().width();
  for (std::size_t row = 0; row < rows_.size(); ++row) {
    rows_[row]->setFrame(CGRect::make(0, static_cast<double>(row) * kRowHeight, width, kRowHeight));
  }
  // Ten rows make 360 points of content, of which the default height shows six rows.
  list_->setContentSize({width, static_cast<double>(rows_.size()) * kRowHeight});
}

void UIPickerView::markSelection() {
  for (std::size_t row = 0; row < rows_.size(); ++row) {
    rows_[row]->setTitleColor(static_cast<std::int64_t>(row) == selected_ ? kChosenColor : kRowColor, UIControlStateNormal);
  }
}

void UIPickerView::rowTapped(std::int64_t row) {
  // Selecting first lets a delegate that asks for the selected row see the new one.
  selectRow(row, 0, true);
  if (auto teller = delegate()) teller->pickerViewDidSelectRow(*this, row, 0);
}

}  // namespace zelvo::platform
