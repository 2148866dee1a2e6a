#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/scroll_view.h"

namespace zelvo::platform {

class UIPickerView;

class UIPickerViewDataSource {
 public:
  virtual ~UIPickerViewDataSource() = default;
  virtual std::int64_t numberOfComponentsInPickerView(UIPickerView& pickerView) = 0;
  virtual std::int64_t pickerViewNumberOfRowsInComponent(UIPickerView& pickerView, std::int64_t component) = 0;
};

class UIPickerViewDelegate {
 public:
  virtual ~UIPickerViewDelegate() = default;
  virtual std::optional<std::string> pickerViewTitleForRow(UIPickerView& pickerView, std::int64_t row,
                                                           std::int64_t component) {
    return std::nullopt;
  }
  virtual void pickerViewDidSelectRow(UIPickerView& pickerView, std::int64_t row, std::int64_t component) {}
};

// A picker of one column: the rows' titles in a scrolling list on a white panel, the chosen
// one marked. A tap on a row chooses it and tells the delegate. Only the first component of the
// data source is shown.
class UIPickerView : public UIView {
 public:
  static constexpr double kRowHeight = 36;
  static constexpr double kDefaultHeight = 216;

  UIPickerView() : UIPickerView(CGRect{}) {}
  explicit UIPickerView(const CGRect& frame);

  std::shared_ptr<UIPickerViewDataSource> dataSource() const { return dataSource_.lock(); }
  void setDataSource(std::weak_ptr<UIPickerViewDataSource> dataSource) { dataSource_ = std::move(dataSource); }
  std::shared_ptr<UIPickerViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<UIPickerViewDelegate> delegate) { delegate_ = std::move(delegate); }

  // Asks the data source and the delegate again.
  void reloadAllComponents();
  // Marks the row without telling the delegate; -1 when none is chosen.
  void selectRow(std::int64_t row, std::int64_t component, bool animated);
  std::int64_t selectedRowInComponent(std::int64_t component) const;
  std::int64_t numberOfRowsInComponent(std::int64_t component) const;
  // The row's view as shown; nullptr outside the rows.
  std::shared_ptr<UIButton> viewForRow(std::int64_t row, std::int64_t component) const;

  void layoutSubviews() override;

 private:
  void markSelection();
  void rowTapped(std::int64_t row);

  std::weak_ptr<UIPickerViewDataSource> dataSource_;
  std::weak_ptr<UIPickerViewDelegate> delegate_;
  std::shared_ptr<UIScrollView> list_;
  std::vector<std::shared_ptr<UIButton>> rows_;
  std::int64_t selected_ = -1;
};

}  // namespace zelvo::platform
