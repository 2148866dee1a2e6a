/*
 * Checks a picker that lists choices, marks the current one and hands the tapped one back to the
 * screen that opened it. The tests open it by push from both kinds of opener and once modally, tap
 * rows, and read the reply from what the opener recorded. Pushed, the picker wraps its choices in
 * two spacer rows, so a choice's row is its index plus one; presented modally it has no spacers
 * and the two agree.
 */
#include "src/frame/list_selector_controller.h"

#include <gtest/gtest.h>

#include "src/controls/list_cells.h"
#include "src/frame/base/base_theme_controller.h"
#include "src/frame/zv_navigation_controller.h"
#include "tests/frame/screen_fixture.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using nlohmann::json;
using platform::NSIndexPath;
using platform::UIEdgeInsets;

// An older-family opener, which takes results in receiveData.
class OlderOpener : public BaseThemeController {
 public:
  // Every result in order of arrival, with the class name it came with, so a reply delivered twice
  // would show up as a second entry.
  std::vector<std::pair<json, std::string>> received;
  void receiveData(const json& data, const std::string& fromClass) override { received.emplace_back(data, fromClass); }
};

// Two choices, 高中 before 初中; between spacers they become rows 1 and 2. The tag and position are
// not shown by the tests as rows but expected back in the reply. No previous value means nothing
// is to be checked.
std::shared_ptr<ListSelectorController> stagePicker(std::optional<std::string> previous) {
  auto picker = std::make_shared<ListSelectorController>();
  picker->setDatas({{{"style", 2}, {"title", "高中"}}, {{"style", 2}, {"title", "初中"}}});
  picker->setTag("学习阶段");
  picker->setPosition(2);
  picker->setTitle("学习阶段");
  picker->setPreviousSelected(std::move(previous));
  return picker;
}

class ListSelectorControllerTest : public testkit::ScreenFixture {
 protected:
  std::shared_ptr<ZVNavigationController> showStack(const std::shared_ptr<platform::UIViewController>& root) {
    auto navigation = std::make_shared<ZVNavigationController>(root);
    showRoot(navigation);
    settle();
    return navigation;
  }
  // One second of virtual time lets the push, pop and dismissal used here finish before the views
  // are updated and read.
  void settle() {
    loop().advance(1);
    testkit::updateUI();
  }
  // Asks the controller for the cell instead of the table, so a row need not be on screen, or the
  // picker in a window at all.
  static std::shared_ptr<platform::UITableViewCell> cell(ListSelectorController& picker, std::int64_t row) {
    return picker.tableViewCellForRowAtIndexPath(*picker.tableView(), NSIndexPath::indexPathForRow(row, 0));
  }
  // A row whose cell is not a choice cell, such as a spacer, counts as unchecked.
  static bool checked(ListSelectorController& picker, std::int64_t row) {
    auto choice = std::dynamic_pointer_cast<ListSelectorCommonCell>(cell(picker, row));
    return choice && choice->check()->isHighlighted();
  }
};

TEST_F(ListSelectorControllerTest, ChoicesSitBetweenTwoSpacersWithTheCurrentOneChecked) {
  auto opener = std::make_shared<testkit::RecordingScreen>();
  showStack(opener);
  auto picker = stagePicker("初中");
  opener->startViewController(picker, true);
  settle();
  auto& table = *picker->tableView();
  // The screen is 667 points high and the bar area takes 64, which leaves 603.
  EXPECT_EQ(table.frame(), platform::CGRect::make(0, 0, 375, 603));
  ASSERT_EQ(picker->datas().size(), 4u);
  const double width = table.bounds().width();
  const std::vector<double> heights = {10, 44, 44, 10};
  // The line between the two choices is indented by 15 and the one under the last choice runs full
  // width. The lower spacer's left inset equals the table's width, which leaves its separator no
  // length.
  const std::vector<UIEdgeInsets> insets = {{}, {0, 15, 0, 0}, {}, {0, width, 0, 0}};
  for (std::int64_t row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(picker->tableViewHeightForRowAtIndexPath(table, NSIndexPath::indexPathForRow(row, 0)), heights[row]);
    EXPECT_EQ(cell(*picker, row)->separatorInset(), insets[row]);
  }
  EXPECT_FALSE(checked(*picker, 1));
  EXPECT_TRUE(checked(*picker, 2));

  // Neither a previous text that matches no title nor a missing one may check a choice.
  for (std::optional<std::string> previous : {std::optional<std::string>("点击修改年份"), std::optional<std::string>()}) {
    auto unmatched = stagePicker(previous);
    // This picker is not shown by any controller, so loading its view and the appearance call are
    // made by hand. Both must come before the check, since only then are the choices at rows 1 and
    // 2.
    unmatched->view();
    unmatched->viewWillAppear(false);
    EXPECT_FALSE(checked(*unmatched, 1));
    EXPECT_FALSE(checked(*unmatched, 2));
  }
  auto empty = std::make_shared<ListSelectorController>();
  empty->view();
  empty->viewWillAppear(false);
  // With no choices the two spacers remain, and they are plain style 0 entries.
  EXPECT_EQ(empty->datas(), (std::vector<json>{{{"style", 0}}, {{"style", 0}}}));
}

TEST_F(ListSelectorControllerTest, TheReplyReachesEachFamilysOpenerOnceAndThePickerCloses) {
  // Tag and position are those the picker was given in stagePicker; selected is the title of the
  // tapped row, not the previously selected 高中.
  const json reply = {{"tag", "学习阶段"}, {"position", 2}, {"selected", "初中"}};
  auto newer = std::make_shared<testkit::RecordingScreen>();
  auto older = std::make_shared<OlderOpener>();
  // Both openers live outside the loop, so what they recorded is counted after both rounds: a
  // reply sent to the wrong one, or sent twice, would break the counts.
  for (bool olderFamily : {false, true}) {
    SCOPED_TRACE(olderFamily);
    std::shared_ptr<platform::UIViewController> opener = olderFamily ? std::static_pointer_cast<platform::UIViewController>(older)
                                                                     : std::static_pointer_cast<platform::UIViewController>(newer);
    auto navigation = showStack(opener);
    auto picker = stagePicker("高中");
    if (olderFamily) {
      older->pushViewController(picker);
    } else {
      newer->startViewController(picker, true);
    }
    settle();
    // Row 0 is the upper spacer. Tapping it must neither reply nor close the picker.
    testkit::tap(*picker->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    settle();
    EXPECT_EQ(navigation->topViewController(), picker);
    // Row 2 is the second choice, 初中, because the spacer shifts the choices by one.
    testkit::tap(*picker->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(2, 0)));
    settle();
    EXPECT_EQ(navigation->topViewController(), opener);
  }
  EXPECT_EQ(newer->handled, (std::vector<json>{reply}));
  ASSERT_EQ(older->received.size(), 1u);
  EXPECT_EQ(older->received[0].first, reply);
  // The older opener is also told which class the result comes from.
  EXPECT_EQ(older->received[0].second, "ListSelectorController");
}

TEST_F(ListSelectorControllerTest, AGivenUpSwipeBackAddsNoFurtherSpacers) {
  auto opener = std::make_shared<testkit::RecordingScreen>();
  auto navigation = showStack(opener);
  auto picker = stagePicker("高中");
  opener->startViewController(picker, true);
  settle();
  // The finger starts at the left edge but travels only 35 of 375 points, too little to complete
  // the pop. The picker is then appearing again with the spacers already in its data; adding them
  // on each appearance would give 6 rows instead of 4.
  testkit::pan(window(), {5, 300}, {40, 300}, 1, 10);
  settle();
  ASSERT_EQ(navigation->topViewController(), picker);
  EXPECT_EQ(picker->datas().size(), 4u);
  EXPECT_EQ(picker->tableView()->numberOfRowsInSection(0), 4);
}

TEST_F(ListSelectorControllerTest, PresentedModallyItGrowsInAndSlidesOffWithoutSpacers) {
  auto opener = std::make_shared<testkit::RecordingScreen>();
  showRoot(opener);
  settle();
  auto picker = stagePicker("高中");
  // The mode has to be set before the opener starts the picker, as it decides between pushing and
  // presenting.
  picker->setPresentingMode(1);
  opener->startViewController(picker, true);
  EXPECT_EQ(picker->modalPresentationStyle(), platform::UIModalPresentationStyle::Custom);
  loop().advance(0.25);
  // The model transform already holds its final value during an animation, so the scale in flight
  // is read from the presentation layer. A quarter of a second in, it must lie strictly between 0
  // and 1.
  const double scale = picker->view()->layer().presentationLayer()->transform().a;
  EXPECT_GT(scale, 0);
  EXPECT_LT(scale, 1);
  loop().advance(0.3);
  ASSERT_EQ(opener->presentedViewController(), picker);
  EXPECT_EQ(picker->datas().size(), 2u);
  // Without spacers row 1 is the second choice, where the pushed picker has it at row 2.
  testkit::tap(*picker->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)));
  settle();
  EXPECT_EQ(opener->presentedViewController(), nullptr);
  EXPECT_EQ(opener->handled.size(), 1u);
  // The opener must accept touches again once the picker has gone.
  EXPECT_TRUE(opener->view()->isUserInteractionEnabled());
}

}  // namespace
}  // namespace zelvo
