/*
 * Drives a dialog with a title bar and a column of rows through its life: layout, showing, taps
 * and dismissal. Taps go through rows, the close button and the covers around the panel, and the
 * delegate's log tells which of them counted. Showing and dismissing are animated, so the tests
 * advance a simulated loop and look at the log before and after the end of each 0.2 second run.
 * Most tests begin with present(), which returns the dialog fully shown and the log empty.
 */
#include "src/controls/list_dialog_view.h"

#include <gtest/gtest.h>

#include "tests/controls/popup_fixture.h"

namespace zelvo {
namespace {

using platform::CGPoint;
using platform::CGRect;
using testkit::CallLog;
using testkit::Finger;

const std::vector<std::string> kSources = {"相册", "拍照"};

// The two flags pick the behaviours that matter to the dialog: dismissing it from inside the row
// callback, and claiming the title button's tap.
class ListRecorder : public ListDialogViewDelegate, public CallLog {
 public:
  explicit ListRecorder(bool closes = false, bool takesTitleButton = false)
      : closes_(closes), takesTitleButton_(takesTitleButton) {}
  void listDialogDidClickTitleButton(ListDialogView&) override { add("title"); }
  // The dialog uses this answer to decide who handles the close button: with false it dismisses
  // itself, with true it only reports.
  bool implementsListDialogDidClickTitleButton() const override { return takesTitleButton_; }
  void listDialog(ListDialogView& dialog, std::int64_t position) override {
    add("row" + std::to_string(position));
    if (closes_) dialog.dismiss();
  }
  void listDialogWillShow(ListDialogView&) override { add("willShow"); }
  void listDialogDidShow(ListDialogView&) override { add("didShow"); }
  void listDialogWillDismiss(ListDialogView&) override { add("willDismiss"); }
  void listDialogDidDismiss(ListDialogView&) override { add("didDismiss"); }

 private:
  bool closes_;
  bool takesTitleButton_;
};

class ListDialogViewTest : public testkit::PopupTest {
 protected:
  // Set before any dialog is built, because the frames are computed from the screen size.
  ListDialogViewTest() { useScreen(320, 568); }
  std::shared_ptr<ListDialogView> present(std::shared_ptr<ListRecorder> delegate,
                                          const std::vector<std::string>& items = kSources) {
    auto dialog = std::make_shared<ListDialogView>(items, std::string("上传图片"));
    recorder = std::move(delegate);
    dialog->setDelegate(recorder);
    dialog->show();
    // Runs the opening animation to its end; the take() after it then drops willShow and didShow,
    // so tests see only their own events.
    loop().advance(0.2);
    recorder->take();
    return dialog;
  }

  std::shared_ptr<ListRecorder> recorder;
};

TEST_F(ListDialogViewTest, APanelOfRowsUnderATitleBarInTheMiddleOfTheWindow) {
  ListDialogView dialog(kSources, std::string("上传图片"));
  // Two rows of 44 under a 52 point title make 140, and (568 - 140) / 2 puts the top at 214. The
  // width is 320 less 20 on either side.
  EXPECT_EQ(dialog.frame(), CGRect::make(20, 214, 280, 140));
  // The title is 52.8 high but the rows start at 52, so the sums for the panel use the whole
  // number.
  EXPECT_EQ(dialog.titleLabel()->frame(), CGRect::make(0, 0, 280, 52.8));
  EXPECT_EQ(argb(dialog.titleLabel()->backgroundColor()), 0xFF0099FEu);
  EXPECT_EQ(dialog.closeButton()->frame(), CGRect::make(233, 5, 42, 42));
  EXPECT_EQ(dialog.closeButton()->subviews()[0]->frame(), CGRect::make(10, 10, 21, 21));
  // The close button carries -1, which no row can have since those count from 0.
  EXPECT_EQ(dialog.closeButton()->positionForSuperView(), -1);
  ASSERT_EQ(dialog.rows().size(), 2u);
  EXPECT_EQ(dialog.rows()[0]->frame(), CGRect::make(0, 52, 280, 44));
  EXPECT_EQ(dialog.rows()[1]->frame(), CGRect::make(0, 96, 280, 44));
  // The four covers fill the window around the panel without overlapping it: above 214, below 354,
  // and strips of 20 at the sides. They are what receives the outside taps.
  EXPECT_EQ(dialog.topCover()->frame(), CGRect::make(0, 0, 320, 214));
  EXPECT_EQ(dialog.bottomCover()->frame(), CGRect::make(0, 354, 320, 214));
  EXPECT_EQ(dialog.leftCover()->frame(), CGRect::make(0, 214, 20, 140));
  EXPECT_EQ(dialog.rightCover()->frame(), CGRect::make(300, 214, 20, 140));
  EXPECT_EQ(dialog.scrollView(), nullptr);

  // Without rows only the title's 52 points remain.
  ListDialogView empty({}, std::string("上传图片"));
  EXPECT_EQ(empty.frame().size, (platform::CGSize{280, 52}));
  EXPECT_TRUE(empty.items().empty());
}

TEST_F(ListDialogViewTest, AListTallerThanTheScreenScrollsInAColumn) {
  // Twelve rows need 52 + 12 * 44 = 580 points, more than the 568 of the screen, so the panel
  // moves into a scroll view. The content is 630 high, leaving 25 above and below, and the panel's
  // x becomes 0 because the scroll view already stands at 20.
  auto dialog = present(std::make_shared<ListRecorder>(), std::vector<std::string>(12, "第几页"));
  auto& scroll = *dialog->scrollView();
  EXPECT_EQ(scroll.frame(), CGRect::make(20, 0, 280, 568));
  EXPECT_EQ(scroll.contentSize(), (platform::CGSize{280, 630}));
  EXPECT_FALSE(scroll.showsVerticalScrollIndicator());
  EXPECT_EQ(dialog->frame(), CGRect::make(0, 25, 280, 580));
  EXPECT_EQ(dialog->superview().get(), &scroll);
  testkit::tap(*dialog->rows()[5]);
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"row5"}));
  dialog->dismiss();
  loop().advance(0.2);
  EXPECT_FALSE(dialog->superview());
}

TEST_F(ListDialogViewTest, ShowAndDismissTellTheDelegateAtOnceAndAFifthOfASecondLater) {
  // Built by hand instead of through present(), which would swallow the events and the starting
  // scale checked here.
  auto dialog = std::make_shared<ListDialogView>(kSources, std::string("上传图片"));
  recorder = std::make_shared<ListRecorder>();
  dialog->setDelegate(recorder);
  dialog->show();
  auto& container = *dialog->listDialogContainer();
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"willShow"}));
  EXPECT_DOUBLE_EQ(shownScale(container), 0.3);
  // Stops just short of 0.2 and then steps over it, which pins the moment of didShow from both
  // sides.
  loop().advance(0.19);
  EXPECT_TRUE(recorder->take().empty());
  loop().advance(0.01);
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"didShow"}));
  EXPECT_DOUBLE_EQ(shownScale(container), 1);

  // Taps beside, above and below the panel close it; a tap on the panel does not.
  testkit::tap(window(), CGPoint{160, 230});
  EXPECT_TRUE(recorder->take().empty());
  // One point in each of the left, right, top and bottom covers. The dialog is shown again after
  // every round, so this also proves that one object can be reused after a dismissal.
  for (CGPoint outside : {CGPoint{10, 300}, CGPoint{310, 300}, CGPoint{160, 100}, CGPoint{160, 500}}) {
    testkit::tap(window(), outside);
    EXPECT_EQ(recorder->take(), (std::vector<std::string>{"willDismiss"}));
    loop().advance(0.2);
    EXPECT_EQ(recorder->take(), (std::vector<std::string>{"didDismiss"}));
    EXPECT_FALSE(isOnWindow(container));
    dialog->show();
    loop().advance(0.2);
    recorder->take();
  }
  dialog->dismiss();
  loop().advance(0.2);
}

TEST_F(ListDialogViewTest, RowsAndTheCloseButtonShareOneLock) {
  auto dialog = present(std::make_shared<ListRecorder>());
  // Pressed, slid off, lifted: nothing, and the next tap counts.
  {
    Finger finger(*dialog->rows()[0]);
    finger.moveTo({-50, -200});
  }
  EXPECT_TRUE(recorder->take().empty());
  testkit::tap(*dialog->rows()[0]);
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"row0"}));

  // Two fingers on two rows: only the first touched reports.
  {
    // Holds row 1 until the end of the block, so both taps inside happen while the lock is taken.
    // Row 1 reports when the finger goes, and the close button's tap is lost, which is why the
    // dialog is still up.
    Finger first(*dialog->rows()[1]);
    testkit::tap(*dialog->rows()[0]);
    testkit::tap(*dialog->closeButton());
  }
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"row1"}));
  EXPECT_TRUE(isOnWindow(*dialog));
  dialog->dismiss();
  loop().advance(0.2);
}

TEST_F(ListDialogViewTest, TheCloseButtonClosesUnlessTheDelegateTakesIt) {
  auto dialog = present(std::make_shared<ListRecorder>(false, true));
  testkit::tap(*dialog->closeButton());
  // Gives a wrongly started fade time to finish; otherwise the dialog would still be on the window
  // and the check below would prove nothing.
  loop().advance(0.2);
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"title"}));
  EXPECT_TRUE(isOnWindow(*dialog));
  dialog->dismiss();
  loop().advance(0.2);

  dialog = present(std::make_shared<ListRecorder>());
  testkit::tap(*dialog->closeButton());
  loop().advance(0.2);
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"willDismiss", "didDismiss"}));
  EXPECT_FALSE(isOnWindow(*dialog));
}

TEST_F(ListDialogViewTest, ARowTapDuringTheFadeOutReachesNothing) {
  std::weak_ptr<ListDialogView> watched;
  {
    // The block ends the test's own reference in the middle of the fade; from there the dialog has
    // to be kept alive by whatever runs the dismissal.
    auto dialog = present(std::make_shared<ListRecorder>(true));
    watched = dialog;
    testkit::tap(*dialog->rows()[0]);
    // The recorder dismisses inside the callback, so willDismiss arrives within the same tap.
    EXPECT_EQ(recorder->take(), (std::vector<std::string>{"row0", "willDismiss"}));
    loop().advance(0.1);
    // Goes through the window at the row's middle (half of 280 by 44) instead of to the row
    // directly, so that hit testing decides whether it still gets touches.
    testkit::tap(window(), dialog->rows()[1]->convertPointToView({140, 22}, nullptr));
    EXPECT_TRUE(recorder->take().empty());
  }
  loop().advance(0.1);
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"didDismiss"}));
  // Nothing holds the dialog once it is gone.
  EXPECT_TRUE(watched.expired());
}

}  // namespace
}  // namespace zelvo
