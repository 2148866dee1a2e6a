/*
 * Exercises a centred list of choices with a check mark on the selected row: its size for short
 * and long lists, the lock that lets one finger at a time choose, and closing by an outside tap.
 * The tests never advance the clock, since this dialog is expected to be gone as soon as dismiss()
 * returns. A choice is only reported; the recorder decides whether the dialog closes.
 */
#include "src/controls/list_selector_dialog.h"

#include <gtest/gtest.h>

#include "tests/controls/popup_fixture.h"

namespace zelvo {
namespace {

using platform::CGRect;
using testkit::CallLog;
using testkit::Finger;

// With closes set, it dismisses the dialog from within the row callback, while the touch that
// caused it is still being handled.
class ChoiceRecorder : public ListSelectorDialogDelegate, public CallLog {
 public:
  explicit ChoiceRecorder(bool closes = false) : closes_(closes) {}
  void listSelectorDialog(ListSelectorDialog& dialog, std::int32_t position) override {
    add("row" + std::to_string(position));
    if (closes_) dialog.dismiss();
  }

 private:
  bool closes_;
};

std::vector<std::string> years(int count) {
  std::vector<std::string> items;
  for (int i = 0; i < count; ++i) items.push_back(std::to_string(2016 + i) + "年");
  return items;
}

class ListSelectorDialogTest : public testkit::PopupTest {
 protected:
  std::shared_ptr<ListSelectorDialog> present(const std::vector<std::string>& items, std::int32_t selected,
                                              bool closes = false) {
    auto dialog = ListSelectorDialog::dialogWithItems(items, selected);
    // A fresh recorder for every dialog, so entries of an earlier one cannot leak into the next
    // check.
    recorder = std::make_shared<ChoiceRecorder>(closes);
    dialog->setDelegate(recorder);
    dialog->show();
    return dialog;
  }
  std::shared_ptr<ChoiceRecorder> recorder;
};

TEST_F(ListSelectorDialogTest, SixRowsFitTheWindowAndSevenScrollInSixAndAHalf) {
  struct Case {
    int rows;
    CGRect window;
    platform::CGSize content;
  };
  // A list that fits leaves the content size at zero, so there is nothing to scroll.
  for (const Case& c : {Case{6, CGRect::make(62.5, 201.5, 250, 264), {0, 0}},
                        Case{7, CGRect::make(62.5, 190.5, 250, 286), {250, 308}}}) {
    SCOPED_TRACE(c.rows);
    auto dialog = present(years(c.rows), 1);
    EXPECT_EQ(dialog->frame(), window().bounds());
    EXPECT_EQ(dialog->contentWrapperScrollView()->frame(), c.window);
    EXPECT_EQ(dialog->contentWrapperScrollView()->contentSize(), c.content);
    EXPECT_EQ(dialog->contentView()->frame(), CGRect::make(0, 0, 250, 44.0 * c.rows));
    EXPECT_EQ(dialog->itemContainers().back()->frame(), CGRect::make(0, 44.0 * (c.rows - 1), 250, 44));
    // The check is 16 square, 12 from the right edge of the 250 wide row and centred in its height
    // of 44.
    EXPECT_EQ(dialog->itemIndicators()[1]->frame(), CGRect::make(222, 14, 16, 16));
    EXPECT_DOUBLE_EQ(dialog->backgroundCover()->alpha(), 0.3);
    EXPECT_NE(dialog->backgroundView()->image(), nullptr);
    for (std::size_t i = 0; i < dialog->itemIndicators().size(); ++i) {
      EXPECT_EQ(dialog->itemIndicators()[i]->isHidden(), i != 1);
    }
    dialog->dismiss();
  }
}

TEST_F(ListSelectorDialogTest, NoSelectionChecksNothingAndAChoiceLeavesTheDialogToItsDelegate) {
  // A selection of -1 stands for none, so each check stays hidden.
  auto dialog = present({"文科", "理科", "不分文理"}, -1);
  for (auto& check : dialog->itemIndicators()) EXPECT_TRUE(check->isHidden());
  testkit::tap(*dialog->itemContainers()[1]);
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"row1"}));
  EXPECT_TRUE(isOnWindow(*dialog));

  // A tap on the dimmed picture closes it.
  testkit::tap(window(), platform::CGPoint{20, 40});
  // Outside taps dismiss without a row report, as the empty log below shows.
  EXPECT_FALSE(dialog->superview());
  EXPECT_TRUE(recorder->take().empty());
}

TEST_F(ListSelectorDialogTest, OnlyTheRowPressedFirstReportsAndASlideOffFreesTheLock) {
  auto dialog = present({"文科", "理科", "不分文理"}, 2, true);
  {
    // The first press takes the lock with its row number. The second finger neither changes it nor
    // reports when lifted, although its row was pressed and released properly.
    Finger first(*dialog->itemContainers()[0]);
    Finger second(*dialog->itemContainers()[1]);
    EXPECT_EQ(dialog->itemLockedPosition(), 0);
    second.lift();
    EXPECT_TRUE(recorder->take().empty());
    first.lift();
  }
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"row0"}));
  EXPECT_FALSE(dialog->superview());

  dialog = present({"文科", "理科"}, 0);
  {
    Finger slide(*dialog->itemContainers()[0]);
    // Moves the finger well off the 44 point row before lifting, which must give the lock back
    // without a report; if it stayed taken, the tap on row 1 below would be ignored.
    slide.moveBy(0, 200);
    slide.lift();
  }
  EXPECT_EQ(dialog->itemLockedPosition(), -1);
  EXPECT_TRUE(recorder->take().empty());
  testkit::tap(*dialog->itemContainers()[1]);
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"row1"}));
  dialog->dismiss();
}

TEST_F(ListSelectorDialogTest, AnEmptyListBuildsNoRowsAndNoOutsideTap) {
  // The selected index 0 has no row here, so construction must not look one up.
  auto dialog = ListSelectorDialog::dialogWithItems({}, 0);
  EXPECT_TRUE(dialog->itemContainers().empty());
  EXPECT_TRUE(dialog->items().empty());
  EXPECT_FALSE(dialog->contentWrapperScrollView()->superview());
  EXPECT_TRUE(dialog->backgroundCover()->gestureRecognizers().empty());
}

}  // namespace
}  // namespace zelvo
