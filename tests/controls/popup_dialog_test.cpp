/*
 * Checks a message dialog with a row of buttons: how the card is divided, how presses are
 * reported, and how it enters and leaves the window. Tests that need it on screen call show() and
 * then advance the test loop by hand, so each animation can be read at a chosen moment. Showing
 * and dismissing both settle within 0.2 seconds, and the waits are built on that. Button presses
 * reach the delegate and leave the dialog open; closing comes from dismiss() or a tap on the cover
 * around the card.
 */
#include "src/controls/popup_dialog.h"

#include <gtest/gtest.h>

#include "tests/controls/popup_fixture.h"

namespace zelvo {
namespace {

using platform::CGPoint;
using platform::CGRect;
using testkit::CallLog;
using testkit::Finger;

class DialogRecorder : public PopupDialogDelegate, public CallLog {
 public:
  // The sign goes into the text so that a test can prove which dialog made the call as well as
  // which button was pressed.
  void popupDialog(PopupDialog& dialog, std::int32_t position) override {
    add(dialog.sign() + ":" + std::to_string(position));
  }
};

class PopupDialogTest : public testkit::PopupTest {
 protected:
  // The dialog comes back unshown, so layout tests can read it as it is and the timing tests can
  // choose when the animation starts.
  std::shared_ptr<PopupDialog> make(std::vector<std::string> buttons = {"取消", "确定"}) {
    auto dialog = std::make_shared<PopupDialog>(std::string("确定删除你的答案?"), buttons);
    dialog->setDelegate(recorder);
    return dialog;
  }
  // Shows and lets the presentation settle.
  void present(PopupDialog& dialog) {
    dialog.show();
    loop().advance(0.2);
  }

  std::shared_ptr<DialogRecorder> recorder = std::make_shared<DialogRecorder>();
};

TEST_F(PopupDialogTest, ButtonsShareTheCardWidthWithLinesBetweenThem) {
  struct Case {
    std::vector<std::string> titles;
    double width;
    std::vector<double> lineXs;
  };
  // Each button gets the whole part of 230 / n: 115 for two, and 76 for three, where the exact
  // share is 76.67. Lines stand only between buttons, so n buttons have n - 1 of them, at
  // multiples of the width. An empty list keeps the card's height and leaves the button row bare.
  for (const auto& c : {Case{{"取消", "确定"}, 115, {115}}, Case{{"一", "二", "三"}, 76, {76, 152}}, Case{{}, 0, {}}}) {
    SCOPED_TRACE(c.titles.size());
    auto dialog = make(c.titles);
    auto& card = *dialog->contentView();
    EXPECT_EQ(card.frame().size, (platform::CGSize{230, 129}));
    EXPECT_EQ(argb(card.layer().backgroundColor()), 0xFFD3D3D3u);
    EXPECT_EQ(dialog->titleLabel()->frame(), CGRect::make(0, 0, 230, 86));
    EXPECT_EQ(dialog->horizontalSeparator()->frame(), CGRect::make(12, 85, 206, 1));
    ASSERT_EQ(dialog->buttonContainers().size(), c.titles.size());
    for (std::size_t i = 0; i < c.titles.size(); ++i) {
      auto& item = *dialog->buttonContainers()[i];
      EXPECT_EQ(item.frame(), CGRect::make(static_cast<double>(i) * c.width, 86, c.width, 43));
      EXPECT_EQ(item.positionForSuperView(), static_cast<std::int64_t>(i));
      EXPECT_EQ(*dialog->buttons()[i]->text(), c.titles[i]);
    }
    std::vector<double> lineXs;
    for (auto& v : card.subviews()) {
      auto* line = dynamic_cast<SingleLineView*>(v.get());
      // A line whose direction() is false is an upright one here; the filter leaves out the
      // horizontal separator. At 15 high in a row of 43 it starts 14 below the row's top, 86 + 14
      // = 100.
      if (line && !line->direction()) {
        lineXs.push_back(line->frame().minX());
        EXPECT_EQ(line->frame().minY(), 100);
        EXPECT_EQ(line->frame().height(), 15);
      }
    }
    EXPECT_EQ(lineXs, c.lineXs);
  }
  // Three buttons leave the card's grey in the row's last two points.
  auto dialog = make({"一", "二", "三"});
  show(dialog->contentView());
  // Three buttons of 76 end at 228, so x 229 is past the last one while y 100 is still in the row.
  // Getting the card itself back shows that no button reaches there.
  auto hit = window().hitTest(dialog->contentView()->convertPointToView({229, 100}, nullptr), nullptr);
  EXPECT_EQ(hit, dialog->contentView());
}

TEST_F(PopupDialogTest, OnePressIsReportedAtATime) {
  auto dialog = make();
  dialog->setSign("删除答案");
  dialog->setExtraData({{"answer_id", 7}});
  present(*dialog);
  auto& cancel = *dialog->buttonContainers()[0];
  auto& confirm = *dialog->buttonContainers()[1];

  // Pressed, slid off and released: nothing, and the lock is free again.
  {
    Finger finger(cancel);
    // The lock is taken when the finger goes down, not when the press is reported.
    EXPECT_EQ(dialog->itemLockPosition(), 0);
    finger.moveTo({-100, -100});
  }
  EXPECT_TRUE(recorder->take().empty());
  EXPECT_EQ(dialog->itemLockPosition(), -1);

  // While one finger holds 取消, a tap on 确定 reports nothing; lifting the first reports it.
  {
    Finger holding(cancel);
    testkit::tap(confirm);
    EXPECT_TRUE(recorder->take().empty());
    EXPECT_EQ(dialog->itemLockPosition(), 0);
  }
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"删除答案:0"}));
  testkit::tap(confirm);
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"删除答案:1"}));
  EXPECT_EQ(dialog->extraData()["answer_id"], 7);
  // A press never closes the dialog.
  loop().advance(1);
  // One second is well past the 0.2 a dismissal takes, so a dialog that closed itself would be
  // gone by now.
  EXPECT_TRUE(isOnWindow(*dialog));

  // Without a delegate a press reports nothing and keeps the lock.
  dialog->setDelegate({});
  testkit::tap(confirm);
  EXPECT_EQ(dialog->itemLockPosition(), 1);
}

TEST_F(PopupDialogTest, ShowsOverTheBlurredScreenAndLeavesInTwoSteps) {
  auto dialog = make();
  dialog->show();
  ASSERT_TRUE(isOnWindow(*dialog));
  auto& card = *dialog->contentView();
  EXPECT_EQ(dialog->frame(), CGRect::make(0, 0, 375, 667));
  // Centred on the 375 by 667 window: (375 - 230) / 2 = 72.5 and (667 - 129) / 2 = 269.
  EXPECT_EQ(card.frame(), CGRect::make(72.5, 269, 230, 129));
  std::vector<platform::UIView*> order;
  for (auto& v : dialog->subviews()) order.push_back(v.get());
  // Subviews run from back to front: the blurred picture, the cover that darkens it, then the
  // card. The cover has to lie above the picture to dim it and below the card to leave it bright.
  EXPECT_EQ(order, (std::vector<platform::UIView*>{dialog->backgroundContainer().get(),
                                                  dialog->backgroundCover().get(), &card}));
  EXPECT_NE(dialog->blurBackgroundView()->image(), nullptr);
  // The colour is opaque black; the dimming comes from the layer's opacity, checked below.
  EXPECT_EQ(argb(dialog->backgroundCover()->layer().backgroundColor()), 0xFF000000u);

  // The card grows from nothing with ease-out while the cover darkens to 0.3.
  EXPECT_DOUBLE_EQ(shownScale(card), 0);
  EXPECT_DOUBLE_EQ(shownAlpha(*dialog->backgroundCover()), 0);
  loop().advance(0.1);
  // Halfway through, a linear curve would read 0.5, so a larger value shows the fast start of
  // ease-out.
  EXPECT_GT(shownScale(card), 0.5);
  EXPECT_LT(shownScale(card), 1);
  loop().advance(0.1);
  EXPECT_DOUBLE_EQ(shownScale(card), 1);
  EXPECT_DOUBLE_EQ(shownAlpha(*dialog->backgroundCover()), 0.3);
  EXPECT_DOUBLE_EQ(shownAlpha(*dialog->backgroundContainer()), 1);

  // A tap on the card does nothing; one on the cover dismisses.
  testkit::tap(window(), CGPoint{100, 290});
  loop().advance(1);
  EXPECT_TRUE(isOnWindow(*dialog));
  testkit::tap(window(), CGPoint{20, 20});
  loop().advance(0.1);
  EXPECT_LT(shownScale(card), 1);
  EXPECT_TRUE(card.superview());
  // The card leaves between 0.1 and 0.15 seconds after the tap, the dialog between 0.15 and 0.2.
  loop().advance(0.05);
  EXPECT_FALSE(card.superview());  // before its scale-down ends
  EXPECT_TRUE(isOnWindow(*dialog));
  loop().advance(0.05);
  EXPECT_FALSE(isOnWindow(*dialog));
  EXPECT_FALSE(dialog->backgroundCover()->superview());
  EXPECT_TRUE(recorder->take().empty());
}

TEST_F(PopupDialogTest, ShowingAgainTakesANewPictureAndKeepsOneCoverTap) {
  auto dialog = make();
  present(*dialog);
  auto firstPicture = dialog->blurBackgroundView()->image();
  auto cover = dialog->backgroundCover();
  dialog->dismiss();
  loop().advance(0.2);
  present(*dialog);
  EXPECT_EQ(dialog->backgroundCover(), cover);
  EXPECT_NE(dialog->blurBackgroundView()->image(), firstPicture);
  // A second recognizer here would mean that each show adds its own tap to the reused cover.
  EXPECT_EQ(cover->gestureRecognizers().size(), 1u);
  // Dismissal took the card out of the dialog, so a new show has to add it again.
  EXPECT_TRUE(dialog->contentView()->superview());
  testkit::tap(*cover, CGPoint{20, 20});
  loop().advance(0.2);
  EXPECT_FALSE(isOnWindow(*dialog));
}

TEST_F(PopupDialogTest, AShowDuringADismissalDoesNotStopItsRemovals) {
  auto dialog = make();
  present(*dialog);
  dialog->dismiss();
  loop().advance(0.05);
  dialog->show();
  // The loop now stands 0.25 seconds after dismiss(), past its last removal at 0.2.
  loop().advance(0.2);
  EXPECT_FALSE(isOnWindow(*dialog));
}

TEST_F(PopupDialogTest, TheWindowHoldsTheDialogOnlyWhileItIsShown) {
  std::weak_ptr<PopupDialog> watched;
  {
    auto dialog = make();
    watched = dialog;
    dialog->show();
  }
  loop().advance(0.2);
  // The test's own reference ended with the block, so whatever keeps the dialog alive now comes
  // from showing it.
  ASSERT_FALSE(watched.expired());
  watched.lock()->dismiss();
  loop().advance(0.2);
  EXPECT_TRUE(watched.expired());
}

}  // namespace
}  // namespace zelvo
