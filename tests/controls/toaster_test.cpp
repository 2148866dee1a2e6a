/*
 * Drives toasts on a simulated clock and checks their queue order, removal times, layout, slide
 * and placement. Calling show either puts a toast's cover on the window or leaves the toast
 * waiting in the shared ToasterManager; advancing the loop then runs the animations, takes the
 * cover away and brings in the next toast. Sizes are settled when a toast is made, so the layout
 * checks need neither show nor the loop. Because the manager is shared, a toast shown earlier in a
 * test decides whether later ones appear or wait.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/application.h"
#include "src/controls/toaster.h"
#include "src/controls/toaster_manager.h"
#include "src/core/model/color_tool.h"
#include "tests/support/ui/window_test.h"

namespace zelvo {
namespace {

using platform::CGRect;

// The stand-in text measurer makes a 16-point ASCII character 8 points wide, a Chinese one 16,
// and a line 20 points high once rounded; the window is 375 points wide.
ToastOptions opaqueBlack() {
  ToastOptions options;
  options.backgroundColor = 0xFF000000;
  return options;
}

// At 40 points an ASCII character is 20 wide, so "ab" measures 40. The insets run top, left,
// bottom, right.
ToastOptions bigAndTight() {
  ToastOptions options;
  options.fontSize = 40;
  options.insets = platform::UIEdgeInsets{4, 6, 4, 6};
  return options;
}

class ToasterTest : public testkit::WindowTest {
 protected:
  std::shared_ptr<Toaster> box(const std::string& text) {
    return Toaster::makeToastWithStyle(ToastStyleBox, ToastContextPositive, text);
  }
  // A waiting toast already has a cover but no superview, so the superview tells shown from
  // queued.
  static bool onWindow(const Toaster& toast) { return toast.contentCover()->superviewPointer() != nullptr; }
  // Gives "" when no toast is current; a toast with empty text would read the same.
  static std::string onScreen() {
    auto& current = ToasterManager::sharedManager().currentToast();
    return current ? current->contentText() : "";
  }
};

// A goes up at 0 s; B, C and D are handed over at 0.3, 0.6 and 0.9 s. A leaves at 2.75 s and D,
// the newest, follows; D leaves at 5.5 s for C, C at 8.25 s for B, and B is gone at 11 s.
TEST_F(ToasterTest, WaitingToastsComeNewestFirstEachRightAfterTheOneBefore) {
  auto a = box("A");
  a->show();
  EXPECT_EQ(a->contentView()->layer().animationKeys(), std::vector<std::string>{"toastStarted"});
  for (const char* text : {"B", "C", "D"}) {
    loop().advance(0.3);
    box(text)->show();
  }
  EXPECT_EQ(onScreen(), "A");
  EXPECT_TRUE(onWindow(*a));

  std::string order = "A";
  // The first step takes off the 0.9 s already spent, so the checks fall at 2.76, 5.52 and 8.28 s,
  // each just after a change of toast.
  for (int step = 0; step < 3; ++step) {
    // 2.75 s per toast: 2.5 up, then the 0.3 s end animation less 0.05.
    loop().advance(2.76 - (step == 0 ? 0.9 : 0));
    order += onScreen();
  }
  EXPECT_EQ(order, "ADCB");
  loop().advance(2.75);
  EXPECT_EQ(onScreen(), "");
  EXPECT_FALSE(ToasterManager::sharedManager().inToastAction());
}

TEST_F(ToasterTest, TheCoverLeavesAt275SecondsAndTheNextComesInTheSameStep) {
  auto first = box("first");
  first->show();
  loop().advance(2.6);
  // Handed over during the end animation: it waits for the removal.
  auto second = box("second");
  second->show();
  EXPECT_EQ(first->contentView()->layer().animationKeys(), std::vector<std::string>{"toastEnded"});
  EXPECT_FALSE(onWindow(*second));
  // The clock now reads 2.74 s, and 2.76 s after the next advance, so the two checks bracket the
  // removal.
  loop().advance(0.14);
  EXPECT_TRUE(onWindow(*first));
  loop().advance(0.02);
  EXPECT_FALSE(onWindow(*first));
  EXPECT_TRUE(onWindow(*second));
  EXPECT_EQ(onScreen(), "second");
  // dismiss changes nothing.
  second->dismiss();
  EXPECT_TRUE(onWindow(*second));
}

TEST_F(ToasterTest, AToastWithoutAnEndAnimationLeavesExactlyAtItsDuration) {
  // Style 7 is neither box nor banner: a toast is still made, but without an end animation, so its
  // duration is neither lengthened nor cut by 0.05 s.
  auto plain = Toaster::makeToastWithStyle(7, 0, "x");
  plain->setDuration(1);
  plain->show();
  EXPECT_EQ(plain->toastEndAnimation(), nullptr);
  loop().advance(0.99);
  EXPECT_TRUE(onWindow(*plain));
  loop().advance(0.02);
  EXPECT_FALSE(onWindow(*plain));
}

TEST_F(ToasterTest, BoxesAndBannersAreLaidOutByStyleContextAndOptions) {
  std::string fifty;
  for (int i = 0; i < 50; ++i) fifty += "错";
  struct Case {
    const char* name;
    std::int32_t style;
    std::int32_t context;
    std::string text;
    ToastOptions options;
    CGRect content;
    CGRect label;
    // Empty means that no icon view may exist at all; iconName is then not compared.
    std::optional<CGRect> icon;
    std::uint32_t background;
    const char* iconName = "";
  };
  // A box adds 12 points on each side: "Saved" is 5 × 8 = 40 wide, which gives 64. In a banner,
  // icon 16, gap 8 and text 40 make 64, so the icon starts at (375 - 64) / 2 = 155.5. The text
  // would start at 179.5 and is rounded outward to 179 up to 220, hence 41 wide. Without an icon
  // it starts at 167.5 and becomes 167 up to 208.
  const Case cases[] = {
      {"one-line box", 0, 1, "Saved", {}, CGRect::make(0, 0, 64, 44), CGRect::make(12, 12, 40, 20), {}, 0xCC000000},
      // Wraps within 375 - 48: twenty characters a line, three lines of 58 points.
      {"three-line box", 0, 0, fifty, {}, CGRect::make(0, 0, 344, 82), CGRect::make(12, 12, 320, 58), {}, 0xCC000000},
      {"empty box", 0, 0, "", {}, CGRect::make(0, 0, 24, 44), CGRect::make(12, 22, 0, 0), {}, 0xCC000000},
      {"positive banner", 1, 0, "Saved", {}, CGRect::make(0, 0, 375, 32), CGRect::make(179, 6, 41, 20),
       CGRect::make(155.5, 8, 16, 16), 0xCC00CC9C, "icon_toast_positive"},
      {"negative banner", 1, 1, "Saved", {}, CGRect::make(0, 0, 375, 32), CGRect::make(179, 6, 41, 20),
       CGRect::make(155.5, 8, 16, 16), 0xCCFF7373, "icon_toast_negative"},
      {"plain banner", 1, 2, "Saved", {}, CGRect::make(0, 0, 375, 32), CGRect::make(167, 6, 41, 20), {}, 0xCC00CC9C},
      {"opaque black banner", 1, 1, "Saved", opaqueBlack(), CGRect::make(0, 0, 375, 32),
       CGRect::make(179, 6, 41, 20), CGRect::make(155.5, 8, 16, 16), 0xFF000000, "icon_toast_negative"},
      {"big font and insets", 0, 0, "ab", bigAndTight(),
       CGRect::make(0, 0, 52, 56), CGRect::make(6, 4, 40, 48), {}, 0xCC000000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto toast = Toaster::makeToastWithStyle(c.style, c.context, c.text, c.options);
    EXPECT_EQ(toast->contentView()->frame(), c.content);
    EXPECT_EQ(toast->contentCover()->frame(), c.content);
    EXPECT_TRUE(toast->contentCover()->clipsToBounds());
    EXPECT_EQ(toast->contentLabel()->frame(), c.label);
    EXPECT_EQ(toast->contentView()->layer().backgroundColor(), ColorTool::colorFromHex(c.background));
    // A mismatch ends the test here, because the lines below dereference both the icon view and
    // the expected frame.
    ASSERT_EQ(toast->contentImageView() != nullptr, c.icon.has_value());
    if (c.icon) {
      EXPECT_EQ(toast->contentImageView()->frame(), *c.icon);
      auto image = toast->contentImageView()->image();
      ASSERT_NE(image, nullptr);
      EXPECT_EQ(image->name(), c.iconName);
    }
  }
}

TEST_F(ToasterTest, ABannerSlidesDownFromAboveItsPlaceAndBackUp) {
  auto banner = Toaster::makeToastWithStyle(ToastStyleBanner, ToastContextPlain, "Saved");
  banner->show();
  // Halfway through the 0.3 s start animation the 32-point banner is still half its height too
  // high. The second reading, at 2.65 s, is halfway through the end animation that began at 2.5 s.
  loop().advance(0.15);
  auto shown = banner->contentView()->layer().presentationProperties().transform;
  EXPECT_NEAR(shown.ty, -16, 0.5);
  loop().advance(2.5);
  shown = banner->contentView()->layer().presentationProperties().transform;
  EXPECT_NEAR(shown.ty, -16, 0.5);
}

TEST_F(ToasterTest, PlacementAgainstAViewFollowsTheAlignmentNibbles) {
  auto host = std::make_shared<platform::UIView>(CGRect::make(0, 64, 375, 603));
  auto target = std::make_shared<platform::UIView>(CGRect::make(10, 20, 200, 100));
  host->addSubview(target);
  show(host);
  // The low hex digit picks top, middle or bottom as 0, 1 or 2, and the next one left, centre or
  // right. For 0x22, x is 10 + 200 - 64 = 146 and y is 84 + 100 - 44 = 140. With 0x121 the box is
  // centred at 10 + (200 - 64) / 2 = 78, although its middle digit alone would mean right.
  struct Case {
    std::int32_t alignment;
    CGRect cover;
  };
  // A 64 × 44 box against the view at (10, 84) in the window.
  const Case cases[] = {
      {0x10, CGRect::make(78, 84, 64, 44)},
      {0x22, CGRect::make(146, 140, 64, 44)},
      {0x121, CGRect::make(78, 112, 64, 44)},
      {0x01, CGRect::make(10, 112, 64, 44)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alignment);
    auto toast = box("Saved");
    // The first toast stays up and the later ones wait behind it, yet each frame is right at once:
    // the place is worked out in this call, not when the toast's turn comes.
    toast->showFor(*target, c.alignment);
    EXPECT_EQ(toast->contentCover()->frame(), c.cover);
  }
  auto centred = box("Saved");
  centred->show();
  // Rounded outward from (155.5, 311.5).
  EXPECT_EQ(centred->contentCover()->frame(), CGRect::make(155, 311, 65, 45));
  auto atY = box("Saved");
  // Only x has a fraction here, so the width grows to 65 while the height stays 44.
  atY->showAtY(100);
  EXPECT_EQ(atY->contentCover()->frame(), CGRect::make(155, 100, 65, 44));

  // A view without a superview: neither shown nor queued.
  auto lone = std::make_shared<platform::UIView>(CGRect::make(0, 0, 100, 100));
  auto dropped = box("dropped");
  // Toasts from above are still waiting, so the count is compared with its value before the call
  // and not with zero.
  int waiting = ToasterManager::sharedManager().toastQueue().count();
  dropped->showFor(*lone, 0x10);
  EXPECT_EQ(ToasterManager::sharedManager().toastQueue().count(), waiting);
  EXPECT_EQ(dropped->contentCover()->frame(), dropped->contentView()->frame());
}

TEST_F(ToasterTest, AToastWindowAnswersEveryPointWithTheKeyWindow) {
  ToastWindow toastWindow(CGRect::make(0, 0, 100, 100));
  EXPECT_EQ(toastWindow.hitTest({5, 5}, nullptr).get(), &window());
  // This point lies outside the toast window's own bounds, so the answer must not depend on
  // containment.
  EXPECT_EQ(toastWindow.hitTest({500, -5}, nullptr).get(), &window());
}

}  // namespace
}  // namespace zelvo
