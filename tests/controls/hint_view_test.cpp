/*
 * Checks a dark overlay that explains parts of the screen with lines, bubbles, pictures and holes.
 * A hint draws itself into one image, so the tests read the recorded drawing operations of that
 * image and compare points and rectangles in window coordinates. Hints come either from a list of
 * arguments or from a single view with a text. The remaining tests show hints and step the clock
 * through the 0.3 s fades, because one hint on screen keeps another from showing until it has gone
 * completely.
 */
#include "src/controls/hint_view.h"

#include <gtest/gtest.h>

#include "platform/graphics/recording_context.h"
#include "platform/graphics/text_measurer.h"
#include "tests/controls/popup_fixture.h"

namespace zelvo {
namespace {

using platform::CGPath;
using platform::CGPoint;
using platform::CGRect;
using platform::CGSize;
using platform::DrawOp;

// What a hint drew: the dot, the line and the texts, in canvas points. The operations are the
// hint's own: keep the hint while reading them.
struct Drawn {
  std::optional<CGPoint> dot;
  std::vector<CGPoint> line;
  std::vector<const DrawOp*> strokes;
  std::map<std::string, CGRect> texts;
  std::vector<const DrawOp*> holes;
  std::vector<const DrawOp*> images;
};

// Sorts the recorded operations by how they look, since a recording does not say what each was
// drawn for. Boxes and text rectangles go through the transform in force when they were drawn,
// whereas line points are taken as recorded.
Drawn read(const HintView& hint) {
  auto& view = static_cast<platform::UIImageView&>(*hint.contentView());
  const auto& recording = *view.image()->recording();
  Drawn drawn;
  for (auto* fill : recording.fills()) {
    auto box = fill->state.ctm.apply(fill->path.boundingBox());
    // Filling with the clear blend mode erases the dark layer, which is how a hole is told from
    // other fills.
    if (fill->state.blendMode == platform::CGBlendMode::Clear) drawn.holes.push_back(fill);
    // A box of exactly 4 x 4 points is taken for the dot; if several match, the last one wins.
    if (box.size == CGSize{4, 4}) drawn.dot = box.center();
  }
  drawn.strokes = recording.strokes();
  // The line is read from the last stroke, and calling back() on an empty list would be undefined.
  // Curves in the path are skipped, so just its straight corners are collected.
  if (!drawn.strokes.empty()) {
    for (auto& element : drawn.strokes.back()->path.elements()) {
      if (auto* m = std::get_if<CGPath::MoveTo>(&element)) drawn.line.push_back(m->point);
      if (auto* l = std::get_if<CGPath::LineTo>(&element)) drawn.line.push_back(l->point);
    }
  }
  // The text itself is the key, so two equal texts in one hint would leave one entry.
  for (auto* text : recording.texts()) drawn.texts[text->text.string()] = text->state.ctm.apply(text->rect);
  drawn.images = recording.images();
  return drawn;
}

// Halving and subtracting measured sizes can leave rounding errors, so an exact comparison would
// be too strict.
void expectNear(const CGRect& actual, const CGRect& expected) {
  EXPECT_NEAR(actual.minX(), expected.minX(), 1e-9);
  EXPECT_NEAR(actual.minY(), expected.minY(), 1e-9);
  EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
  EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

// The font and the limits have to match those the hint draws with, or the expected text frames
// shift.
CGSize textSize(const std::string& text) {
  return platform::measureText(text, platform::UIFont::systemFontOfSize(16), {375, 667});
}

class HintViewTest : public testkit::PopupTest {
 protected:
  // Both views are declared further down but are already built here, because members are
  // initialised before the constructor's body runs.
  HintViewTest() {
    show(screen);
    screen->addSubview(target);
  }
  HintArgs spotlight(std::int32_t alignment, std::string text = "切换学习方式") {
    HintArgs args;
    args.targetView = target;
    args.alignment = alignment;
    args.text = std::move(text);
    return args;
  }

  // The offset of 64 makes window and local coordinates differ, so a hint that forgot to convert
  // would draw 64 points too high.
  std::shared_ptr<platform::UIView> screen = std::make_shared<platform::UIView>(CGRect::make(0, 64, 375, 603));
  // In the window at (200, 164, 40, 30): centre (220, 179).
  std::shared_ptr<platform::UIView> target = std::make_shared<platform::UIView>(CGRect::make(200, 100, 40, 30));
};

TEST_F(HintViewTest, ASpotlightLeadsALineOutOfItsTargetToItsText) {
  const auto t = textSize("切换学习方式");
  struct Case {
    std::int32_t alignment;
    std::vector<CGPoint> line;  // from the dot
    CGRect text;
  };
  // A leg out of the target starts 8 points from its edge, or 2 for the close-in bits 0x04, 0x08
  // and 0x80. It runs 88 points vertically or 44 sideways, and the text follows after another 8.
  // For 0x22 the target's bottom is 194, so the dot is at 202, the corner at 290, the end at 220 +
  // 44 = 264 and the text at 272.
  const std::vector<Case> cases = {
      {0x22, {{220, 202}, {220, 290}, {264, 290}}, CGRect::make(272, 290 - t.height / 2, t.width, t.height)},
      {0x12, {{220, 202}, {220, 290}, {176, 290}}, CGRect::make(168 - t.width, 290 - t.height / 2, t.width, t.height)},
      {0x02, {{220, 202}, {220, 290}}, CGRect::make(220 - t.width / 2, 298, t.width, t.height)},
      {0x11, {{220, 156}, {220, 68}, {176, 68}}, CGRect::make(168 - t.width, 68 - t.height / 2, t.width, t.height)},
      {0x10, {{192, 179}, {148, 179}}, CGRect::make(140 - t.width, 179 - t.height / 2, t.width, t.height)},
      {0x80, {{242, 179}, {286, 179}}, CGRect::make(294, 179 - t.height / 2, t.width, t.height)},
      // A lone close-in leg places the text as the far ones do; no leg, no line.
      {0x04, {{220, 162}, {220, 74}}, CGRect::make(220 - t.width / 2, 66 - t.height, t.width, t.height)},
      {0x08, {{220, 196}, {220, 284}}, CGRect::make(220 - t.width / 2, 292, t.width, t.height)},
      {0x00, {}, CGRect::make(220 - t.width / 2, 179 - t.height / 2, t.width, t.height)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alignment);
    auto hint = HintView::makeWithHintArgs({spotlight(c.alignment)});
    ASSERT_NE(hint, nullptr);
    auto drawn = read(*hint);
    EXPECT_EQ(drawn.line, c.line);
    if (c.line.empty()) {
      EXPECT_EQ(drawn.dot, std::nullopt);
      EXPECT_TRUE(drawn.strokes.empty());
    } else {
      EXPECT_EQ(drawn.dot, c.line.front());
      EXPECT_EQ(drawn.strokes.back()->state.lineWidth, 1);
    }
    // Checked before the lookup, as indexing a map with a missing key would insert an empty
    // rectangle.
    ASSERT_EQ(drawn.texts.count("切换学习方式"), 1u);
    expectNear(drawn.texts["切换学习方式"], c.text);
  }
  // An empty list gives no hint at all, so callers must expect null.
  EXPECT_EQ(HintView::makeWithHintArgs({}), nullptr);
}

TEST_F(HintViewTest, AHoleShowsTheLiveScreenAndEveryTargetShowsAgain) {
  auto other = std::make_shared<platform::UIView>(CGRect::make(10, 10, 30, 30));
  screen->addSubview(other);
  auto hole = spotlight(0x12, "切换夜间模式");
  hole.cutsHole = true;
  // The rectangle is given in the coordinates of the target's parent: (200, 100) here becomes a
  // hole at (200, 164) in the window.
  hole.rect = target->frame();
  hole.cornerRadius = 15;
  HintArgs pointer;
  pointer.kind = HintKindPointer;
  pointer.targetView = other;
  pointer.text = "左划切换下一题";
  HintArgs unknown = spotlight(0x22, "不画");
  // An argument of an unknown kind is skipped without spoiling the others in the list.
  unknown.kind = 7;
  auto hint = HintView::makeWithHintArgs({hole, pointer, unknown});
  EXPECT_FALSE(target->isHidden());
  EXPECT_FALSE(other->isHidden());

  auto drawn = read(*hint);
  ASSERT_EQ(drawn.holes.size(), 1u);
  EXPECT_EQ(drawn.holes[0]->path.boundingBox(), CGRect::make(200, 164, 40, 30));
  EXPECT_EQ(drawn.texts.count("不画"), 0u);
  // A pointer without a picture centres its text on its target.
  const auto t = textSize("左划切换下一题");
  // The second target starts at (10, 74) in the window and is 30 x 30, so its centre is (25, 89).
  expectNear(drawn.texts["左划切换下一题"], CGRect::make(25 - t.width / 2, 89 - t.height / 2, t.width, t.height));
  // The dark screen under it all.
  ASSERT_FALSE(drawn.images.empty());
  EXPECT_EQ(drawn.images[0]->rect, CGRect::make(0, 0, 375, 667));

  // A tap in the hole still dismisses.
  hint->show();
  loop().advance(0.3);
  // This is the centre of the target seen through the hole; the overlay takes the tap there too.
  testkit::tap(window(), CGPoint{220, 179});
  loop().advance(0.3);
  EXPECT_FALSE(hint->contentView()->superview());
}

TEST_F(HintViewTest, APointerStandsItsPictureOnTheNamedSide) {
  HintArgs args;
  args.kind = HintKindPointer;
  args.imageName = "icon_hint_slide_to_next";
  args.text = "左划切换下一题";
  // With no target the window's middle, (187.5, 333.5), is the anchor. Alignment 2 puts the
  // picture's top edge there, centred sideways, and the text 8 points below the picture.
  args.alignment = 2;
  auto picture = platform::UIImage::imageNamed("icon_hint_slide_to_next");
  ASSERT_NE(picture, nullptr);
  const auto size = picture->size();
  auto hint = HintView::makeWithHintArgs({args});
  auto drawn = read(*hint);
  // The first image is the dark screen, the second the picture.
  ASSERT_EQ(drawn.images.size(), 2u);
  EXPECT_EQ(drawn.images[1]->rect, CGRect::make(187.5 - size.width / 2, 333.5, size.width, size.height));
  EXPECT_NEAR(drawn.texts["左划切换下一题"].minY(), 333.5 + size.height + 8, 1e-9);
}

TEST_F(HintViewTest, OneHintShowsAtATimeUntilItHasFadedOut) {
  auto first = HintView::makeWithHintArgs({spotlight(0x22)});
  auto second = HintView::makeWithHintArgs({spotlight(0x02)});
  first->show();
  auto& overlay = *first->contentView();
  EXPECT_EQ(window().subviews().back().get(), &overlay);
  EXPECT_EQ(overlay.frame(), CGRect::make(0, 0, 375, 667));
  EXPECT_DOUBLE_EQ(shownAlpha(overlay), 0);
  loop().advance(0.15);
  EXPECT_GT(shownAlpha(overlay), 0);
  loop().advance(0.15);
  EXPECT_DOUBLE_EQ(shownAlpha(overlay), 1);
  // A refused show() is not queued: the second hint stays away until it is asked again after the
  // first has left the window.
  second->show();
  EXPECT_FALSE(second->contentView()->superview());

  testkit::tap(overlay);
  loop().advance(0.2);
  second->show();  // still leaving
  EXPECT_FALSE(second->contentView()->superview());
  loop().advance(0.1);
  EXPECT_FALSE(overlay.superview());
  second->show();
  EXPECT_TRUE(second->contentView()->superview());
  // Sees the second hint out as well, so that none is still showing when the test ends.
  second->dismiss();
  loop().advance(0.3);
}

TEST_F(HintViewTest, TheOverlaysTapDoesNotHoldTheHint) {
  std::weak_ptr<HintView> watched;
  std::shared_ptr<platform::UIView> overlay;
  {
    auto hint = HintView::makeWithHintArgs({spotlight(0x22)});
    watched = hint;
    overlay = hint->contentView();
    hint->show();
  }
  // The window holds the overlay but not the hint, so a caller who wants the tap to dismiss must
  // keep the hint alive.
  EXPECT_TRUE(watched.expired());
  loop().advance(0.3);
  testkit::tap(*overlay);  // nobody to tell
  loop().advance(0.3);
  EXPECT_TRUE(overlay->superview());
  // With its hint gone nothing else takes the overlay down, so the test does it.
  overlay->removeFromSuperview();
}

TEST_F(HintViewTest, OneViewGetsABracketAndABubble) {
  const std::string content = "点这里切换";
  auto bubbleWidth = [&] {
    // The text may be as wide as the window less 32, and the bubble adds 16 to the measured width.
    return platform::measureText(content, platform::UIFont::systemFontOfSize(16), {375 - 32, 99999}).width + 16;
  };
  struct Case {
    std::int32_t alignment;
    std::vector<CGPoint> tick;
    double bubbleX;
  };
  const double w = bubbleWidth();
  // The tick starts 8 points from the view and is 40 long downwards (202 to 242) or 24 to the left
  // (192 to 168). Below, the bubble is centred on the view; at the left its right edge meets the
  // tick's end.
  for (const auto& c : {Case{2, {{220, 202}, {220, 242}}, 220 - w / 2}, Case{16, {{192, 179}, {168, 179}}, 168 - w}}) {
    SCOPED_TRACE(c.alignment);
    auto hint = HintView::makeHintForView(*target, content, c.alignment);
    ASSERT_NE(hint, nullptr);
    auto drawn = read(*hint);
    ASSERT_EQ(drawn.strokes.size(), 1u);
    EXPECT_EQ(drawn.strokes[0]->state.lineWidth, 2);
    ASSERT_GE(drawn.line.size(), 2u);
    // Bracket and tick share one stroke, with the tick last, so its two points close the list.
    EXPECT_EQ(std::vector<CGPoint>(drawn.line.end() - 2, drawn.line.end()), c.tick);
    ASSERT_EQ(drawn.texts.count(content), 1u);
    EXPECT_NEAR(drawn.texts[content].midX(), c.bubbleX + w / 2, 1e-9);
  }
  // Left of a view near the window's edge the bubble keeps 8 points in.
  target->setFrame(CGRect::make(30, 100, 40, 30));
  auto nearEdge = HintView::makeHintForView(*target, content, 16);
  auto near = read(*nearEdge);
  // Unlimited, the tick would end at 30 - 8 - 24 = -2 and the whole bubble would lie outside the
  // window.
  EXPECT_NEAR(near.texts[content].midX(), 8 + w / 2, 1e-9);
  // Any other alignment: the view sharp in the dark, nothing else.
  auto plain = HintView::makeHintForView(*target, content, 1);
  EXPECT_TRUE(read(*plain).strokes.empty());
  // A view that is in no window has no place on the screen to point at, and the result is null.
  platform::UIView loose;
  EXPECT_EQ(HintView::makeHintForView(loose, content, 2), nullptr);
}

}  // namespace
}  // namespace zelvo
