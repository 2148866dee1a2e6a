/*
 * Checks a picker view against a small list that serves as both its data source and its delegate.
 * The picker takes its rows from the list on reloadAllComponents(), and a tapped row comes back
 * through the delegate into `chosen`. Selecting from code changes the selection but leaves
 * `chosen` as it was.
 */
#include "platform/ui/picker_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ui/ui_driver.h"
#include "tests/support/ui/window_test.h"

namespace zelvo::platform {
namespace {

// Rows from a list, keeping every choice the picker reports.
class Rows : public UIPickerViewDataSource, public UIPickerViewDelegate {
 public:
  std::int64_t numberOfComponentsInPickerView(UIPickerView&) override { return 1; }
  std::int64_t pickerViewNumberOfRowsInComponent(UIPickerView&, std::int64_t) override {
    return static_cast<std::int64_t>(titles.size());
  }
  std::optional<std::string> pickerViewTitleForRow(UIPickerView&, std::int64_t row, std::int64_t) override {
    // No bounds check: the row must lie below the count last reported, so a test that shortens
    // `titles` reloads straight afterwards.
    return titles[static_cast<std::size_t>(row)];
  }
  void pickerViewDidSelectRow(UIPickerView&, std::int64_t row, std::int64_t component) override {
    chosen.push_back({row, component});
  }
  std::vector<std::string> titles{"a", "b", "c"};
  std::vector<std::pair<std::int64_t, std::int64_t>> chosen;
};

class PickerViewTest : public testkit::WindowTest {
 protected:
  // The rows exist before the picker and are held by the fixture, so they are there for as long as
  // a test uses the picker.
  PickerViewTest() : rows(std::make_shared<Rows>()), picker(std::make_shared<UIPickerView>(CGRect::make(0, 400, 375, 216))) {
    picker->setDataSource(rows);
    picker->setDelegate(rows);
    window().addSubview(picker);
  }
  std::shared_ptr<Rows> rows;
  std::shared_ptr<UIPickerView> picker;
};

TEST_F(PickerViewTest, ShowsTheRowsAfterAReloadAndReportsATappedOne) {
  EXPECT_EQ(picker->numberOfRowsInComponent(0), 0) << "asks nothing before a reload";
  picker->reloadAllComponents();
  testkit::updateUI();
  ASSERT_EQ(picker->numberOfRowsInComponent(0), 3);
  EXPECT_EQ(picker->viewForRow(1, 0)->currentTitle(), "b");
  // -1 means that no row is chosen; a reload does not pick the first one.
  EXPECT_EQ(picker->selectedRowInComponent(0), -1);

  testkit::tap(*picker->viewForRow(2, 0));
  EXPECT_EQ(rows->chosen, (std::vector<std::pair<std::int64_t, std::int64_t>>{{2, 0}}));
  EXPECT_EQ(picker->selectedRowInComponent(0), 2);

  picker->selectRow(0, 0, false);
  EXPECT_EQ(picker->selectedRowInComponent(0), 0);
  EXPECT_EQ(rows->chosen.size(), 1u) << "choosing from code tells nobody";
  rows->titles = {"x"};
  picker->reloadAllComponents();
  EXPECT_EQ(picker->numberOfRowsInComponent(0), 1);
  // Going from three rows to one, the reload must also drop the old row views, so row 1 gives
  // null.
  EXPECT_FALSE(picker->viewForRow(1, 0));
}

}  // namespace
}  // namespace zelvo::platform
