/*
 * Drives a dialog that offers a list of reasons above a row of buttons, and checks its layout, its
 * single choice and its press lock. The layout test reads frames from dialogs that are not shown;
 * the other two show one through make(), tap its containers and compare what the recorder
 * collected. The recorder notes the dialog's choice at the moment of each call, so its texts prove
 * that the choice is updated before the report. Taking the texts empties the log, so each
 * comparison covers just the calls since the last one.
 */
#include "src/controls/popup_dialog_selector.h"

#include <gtest/gtest.h>

#include "tests/controls/popup_fixture.h"

namespace zelvo {
namespace {

using platform::CGRect;
using testkit::CallLog;
using testkit::Finger;

const std::vector<std::string> kReasons = {"广告或垃圾信息", "人身攻击", "色情", "其他"};
const std::vector<std::string> kButtons = {"取消", "确认举报"};

class PopupSelectorRecorder : public PopupDialogSelectorDelegate, public CallLog {
 public:
  void popupDialogSelectorDidSelectItemAtPosition(PopupDialogSelector& dialog, std::int32_t position) override {
    add("item" + std::to_string(position) + " chosen" + std::to_string(dialog.currentSelectedItemPosition()));
  }
  void popupDialogSelectorDidClickButtonAtPosition(PopupDialogSelector& dialog, std::int32_t position) override {
    add("button" + std::to_string(position) + " chosen" + std::to_string(dialog.currentSelectedItemPosition()));
  }
};

class PopupDialogSelectorTest : public testkit::PopupTest {
 protected:
  std::shared_ptr<PopupDialogSelector> make() {
    auto dialog = std::make_shared<PopupDialogSelector>(std::string("请选择举报类型"), kReasons, kButtons);
    dialog->setDelegate(recorder);
    dialog->show();
    loop().advance(0.2);
    return dialog;
  }
  // Turns the icons' visibility into one flag per entry, in list order, so a single comparison
  // also catches an old mark that was left showing.
  std::vector<bool> marks(const PopupDialogSelector& dialog) {
    std::vector<bool> shown;
    for (auto& mark : dialog.listItemIcons()) shown.push_back(!mark->isHidden());
    return shown;
  }

  std::shared_ptr<PopupSelectorRecorder> recorder = std::make_shared<PopupSelectorRecorder>();
};

TEST_F(PopupDialogSelectorTest, TheCardStacksTitleEntriesAndButtons) {
  using Title = std::optional<std::string>;
  struct Case {
    const char* name;
    Title title;
    std::vector<std::string> items;
    std::vector<std::string> buttons;
    double height;
    double separatorY;
  };
  // A row is 43 high and the separator takes the last point of the stack above the buttons. For
  // the full card, 43 + 4 * 43 = 215 puts the separator at 214, and the button row brings the
  // height to 258. With nothing to stack, the same sum gives 0 - 1 = -1.
  const std::vector<Case> cases = {
      {"full", "请选择举报类型", kReasons, kButtons, 258, 214},
      {"no title", std::nullopt, kReasons, kButtons, 215, 171},
      {"no entries", "请选择举报类型", {}, kButtons, 86, 42},
      {"nothing", std::nullopt, {}, {}, 0, -1},
      {"no buttons", "请选择举报类型", kReasons, {}, 215, 214},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PopupDialogSelector dialog(c.title, c.items, c.buttons);
    EXPECT_EQ(dialog.contentView()->frame().size, (platform::CGSize{230, c.height}));
    EXPECT_EQ(dialog.horizontalSeparator()->frame(), CGRect::make(12, c.separatorY, 206, 1));
    const double top = c.title ? 43 : 0;
    EXPECT_EQ(dialog.titleContainer() != nullptr, c.title.has_value());
    // An ASSERT leaves the test on a mismatch, so the loop below can't index past the list.
    ASSERT_EQ(dialog.listItemContainers().size(), c.items.size());
    for (std::size_t i = 0; i < c.items.size(); ++i) {
      EXPECT_EQ(dialog.listItemContainers()[i]->frame(), CGRect::make(0, top + 43.0 * i, 230, 43));
      EXPECT_EQ(dialog.listItemContainers()[i]->sign(), "item");
    }
    ASSERT_EQ(dialog.buttonContainers().size(), c.buttons.size());
    for (std::size_t i = 0; i < c.buttons.size(); ++i) {
      EXPECT_EQ(dialog.buttonContainers()[i]->frame(), CGRect::make(115.0 * i, c.separatorY + 1, 115, 43));
      EXPECT_EQ(dialog.buttonContainers()[i]->sign(), "button");
    }
  }
  PopupDialogSelector dialog(std::string("请选择举报类型"), kReasons, kButtons);
  EXPECT_EQ(dialog.titleLabel()->frame(), CGRect::make(12, 0, 206, 43));
  EXPECT_TRUE(dialog.titleLabel()->font().isBold());
  // The icon keeps 12 from the right edge, 230 - 12 - 16 = 202. Its top is 13, the whole part of
  // (43 - 16) / 2 = 13.5.
  EXPECT_EQ(dialog.listItemIcons()[3]->frame(), CGRect::make(202, 13, 16, 16));
  EXPECT_EQ(marks(dialog), (std::vector<bool>{false, false, false, false}));
}

TEST_F(PopupDialogSelectorTest, TheMarkFollowsTheLastTappedEntry) {
  auto dialog = make();
  testkit::tap(*dialog->buttonContainers()[1]);
  // -1 means that no entry is chosen yet; a button press is reported even then.
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"button1 chosen-1"}));
  EXPECT_EQ(dialog->currentSelectedTitle(), std::nullopt);

  testkit::tap(*dialog->listItemContainers()[2]);
  testkit::tap(*dialog->listItemContainers()[0]);
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"item2 chosen2", "item0 chosen0"}));
  EXPECT_EQ(marks(*dialog), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(dialog->currentSelectedTitle(), "广告或垃圾信息");
  // Tapping the chosen entry again neither clears it nor goes unreported.
  testkit::tap(*dialog->listItemContainers()[0]);
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"item0 chosen0"}));

  // The choice outlives a dismissal and a new show.
  dialog->dismiss();
  loop().advance(0.2);
  dialog->show();
  loop().advance(0.2);
  EXPECT_EQ(dialog->currentSelectedItemPosition(), 0);
  EXPECT_EQ(marks(*dialog), (std::vector<bool>{true, false, false, false}));

  // Without a delegate the mark stays where it is.
  dialog->setDelegate({});
  testkit::tap(*dialog->listItemContainers()[3]);
  EXPECT_EQ(dialog->currentSelectedItemPosition(), 0);
}

TEST_F(PopupDialogSelectorTest, AnEntryAndAButtonOfTheSamePositionDoNotShareAPress) {
  auto dialog = make();
  {
    // The finger presses when it is built and lifts at the end of the block, so the checks inside
    // see a press still in progress.
    Finger holding(*dialog->listItemContainers()[0]);
    testkit::tap(*dialog->buttonContainers()[0]);
    EXPECT_TRUE(recorder->take().empty());
    // Entry 0 and button 0 share a position, so the sign is what tells which of them holds the
    // lock.
    EXPECT_EQ(dialog->itemLockSign(), "item");
  }
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"item0 chosen0"}));
  EXPECT_EQ(dialog->itemLockPosition(), -1);
  EXPECT_EQ(dialog->itemLockSign(), std::nullopt);

  // Slid off and released: the lock is free for the next press.
  {
    Finger finger(*dialog->buttonContainers()[1]);
    finger.moveTo({-300, -300});
  }
  testkit::tap(*dialog->buttonContainers()[0]);
  // The single text also proves that the press slid off the other button was not reported.
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"button0 chosen0"}));
}

}  // namespace
}  // namespace zelvo
