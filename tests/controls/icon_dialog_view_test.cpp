/*
 * Checks a dialog card with a round badge on its top edge, the caller's content, a confirm button
 * and a stack of extra buttons. The layout test adds up the frames from top to bottom, since each
 * part starts where the one above ends. The others show the dialog and step the clock: buttons
 * report to the delegate and leave it open, while a tap on the dark area closes it, and a
 * dismissal during the opening still ends on time.
 */
#include "src/controls/icon_dialog_view.h"

#include <gtest/gtest.h>

#include "tests/controls/popup_fixture.h"

namespace zelvo {
namespace {

using platform::CGPoint;
using platform::CGRect;
using testkit::CallLog;

class IconRecorder : public IconDialogViewDelegate, public CallLog {
 public:
  void iconDialogViewDidClickAtConfirmButton(IconDialogView&) override { add("confirm"); }
  void iconDialogViewDidClickExtraButtonAtPosition(IconDialogView&, std::int32_t position) override {
    add("extra" + std::to_string(position));
  }
};

class IconDialogViewTest : public testkit::PopupTest {
 protected:
  // The origin is of no account, because the dialog places the content itself.
  static std::shared_ptr<platform::UIView> content(double width, double height) {
    return std::make_shared<platform::UIView>(CGRect::make(0, 0, width, height));
  }
  std::shared_ptr<IconDialogView> make(std::vector<std::string> extras, double contentWidth = 200) {
    auto dialog = IconDialogView::makeDialogWithIcon(platform::UIImage::imageNamed("icon_dialog_setting"),
                                                     content(contentWidth, 40), "确定", extras);
    dialog->setDelegate(recorder);
    return dialog;
  }

  std::shared_ptr<IconRecorder> recorder = std::make_shared<IconRecorder>();
};

TEST_F(IconDialogViewTest, TheCardStacksBadgeContentAndButtons) {
  auto dialog = make({"点此更改教材", "第二行", "第三行"});
  auto& card = *dialog->contentView();
  // The card is 250 wide, so a badge of 70 starts at (250 - 70) / 2 = 90, and half of it stands
  // above the top edge.
  EXPECT_EQ(dialog->badge()->frame(), CGRect::make(90, -35, 70, 70));
  const auto& badge = dialog->badge()->layer();
  EXPECT_EQ(argb(badge.shadowColor()), 0xFF000000u);
  EXPECT_DOUBLE_EQ(badge.shadowOpacity(), 0.1);
  EXPECT_DOUBLE_EQ(badge.shadowRadius(), 1);
  EXPECT_EQ(badge.shadowOffset(), (platform::CGSize{0, 2}));
  EXPECT_EQ(card.subviews()[0], dialog->contentBackgroundView());
  EXPECT_EQ(card.subviews()[2]->frame(), CGRect::make(25, 55, 200, 40));  // the caller's content
  auto& confirm = *dialog->confirmButton();
  // The content ends at 55 + 40 = 95 and the button follows 20 below, at 115. Its height of 44
  // takes it to 159, from where the extra buttons are counted.
  EXPECT_EQ(confirm.frame(), CGRect::make(50, 115, 150, 44));
  EXPECT_EQ(argb(confirm.backgroundColor()), 0xFFFFCC00u);
  ASSERT_EQ(dialog->extraButtons().size(), 3u);
  // The extra buttons follow one another without a gap, so the height of one is the step to the
  // next. The height is measured rather than fixed.
  const double lineStep = dialog->extraButtons()[0]->frame().height();
  EXPECT_GT(lineStep, 10);
  for (std::size_t i = 0; i < 3; ++i) {
    auto frame = dialog->extraButtons()[i]->frame();
    EXPECT_DOUBLE_EQ(frame.minY(), 159 + 15 + lineStep * i) << i;
    EXPECT_DOUBLE_EQ(frame.midX(), 125) << i;
    EXPECT_EQ(dialog->extraButtons()[i]->positionForSuperView(), static_cast<std::int64_t>(i));
  }
  EXPECT_EQ(card.frame().height(), std::floor(dialog->extraButtons()[2]->frame().maxY() + 15));
  EXPECT_EQ(dialog->contentBackgroundView()->frame(), CGRect::make(0, 0, 250, card.frame().height()));

  // Without extra buttons the card ends 15 points below the confirm button; a wide content
  // overhangs both sides.
  auto plain = make({}, 300);
  // The 134 is everything but the content's height: 55 above it, 20 below, 44 for the button and
  // 15 at the end.
  EXPECT_EQ(plain->contentView()->frame().height(), 40 + 134);
  EXPECT_TRUE(plain->extraButtons().empty());
  EXPECT_EQ(plain->contentView()->subviews()[2]->frame(), CGRect::make(-25, 55, 300, 40));
}

TEST_F(IconDialogViewTest, ButtonsReportAndOnlyTheDarkAreaCloses) {
  auto dialog = make({"点此更改教材"});
  dialog->show();
  loop().advance(0.2);
  auto& card = *dialog->contentView();
  EXPECT_EQ(card.frame().origin, (CGPoint{62.5, (667 - card.frame().height()) / 2}));
  EXPECT_DOUBLE_EQ(shownAlpha(*dialog->backgroundCover()), 0.5);

  testkit::tap(*dialog->confirmButton());
  testkit::tap(*dialog->extraButtons()[0]);
  // This point is on the card but left of the content, which starts at x = 25, so it neither
  // reports nor closes.
  testkit::tap(card, CGPoint{20, 60});
  loop().advance(1);
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"confirm", "extra0"}));
  EXPECT_TRUE(isOnWindow(*dialog));
  // The card starts at x = 62.5, so this tap lands beside it, on the dark area.
  testkit::tap(window(), CGPoint{20, 600});
  loop().advance(0.2);
  EXPECT_FALSE(isOnWindow(*dialog));
}

TEST_F(IconDialogViewTest, ADismissalDuringThePopInStillEndsOnTime) {
  auto dialog = make({});
  dialog->show();
  loop().advance(0.1);
  dialog->dismiss();
  // The card leaves first, 0.15 s after the dismissal, and the dialog itself at 0.2 s.
  // Interrupting the opening at 0.1 s does not move either time.
  loop().advance(0.15);
  EXPECT_FALSE(dialog->contentView()->superview());
  EXPECT_TRUE(isOnWindow(*dialog));
  loop().advance(0.05);
  EXPECT_FALSE(isOnWindow(*dialog));
}

}  // namespace
}  // namespace zelvo
