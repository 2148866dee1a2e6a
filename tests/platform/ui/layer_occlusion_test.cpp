/*
 * Checks that a layer's background is not painted where an opaque sublayer hides it completely,
 * and that it is painted as soon as anything could show through. fillsOf() renders a layer tree
 * into a recording and returns the fill colours in drawing order. With a distinct colour for the
 * parent, an earlier child and the cover, the list shows which layers were drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/recording_context.h"
#include "platform/ui/layer.h"

namespace zelvo::platform {
namespace {

// All three are fully opaque, so a case that needs transparency has to bring it in itself.
const UIColor kParent = UIColor::colorWithRGBA(1, 0, 0, 1);
const UIColor kEarlier = UIColor::colorWithRGBA(0, 1, 0, 1);
const UIColor kCover = UIColor::colorWithRGBA(0, 0, 1, 1);

std::shared_ptr<CALayer> filled(const CGRect& frame, const UIColor& color) {
  auto layer = std::make_shared<CALayer>();
  layer->setFrame(frame);
  layer->setBackgroundColor(color);
  return layer;
}

// The colours filled, in order.
std::vector<UIColor> fillsOf(const CALayer& layer) {
  RecordingContext context;
  layer.renderInContext(context);
  std::vector<UIColor> colors;
  // A fill recorded without a colour is listed as clear, so it still counts as an entry.
  for (const DrawOp* fill : context.recording().fills()) colors.push_back(fill->state.fillColor.value_or(UIColor::clearColor()));
  return colors;
}

// A parent of 100 x 100 points with a child at its top left, then a cover over it, as `shape`
// leaves them.
struct Cover {
  const char* what;
  // Changes the two layers after the tree is complete. A case that alters nothing leaves a cover
  // exactly as large as its parent.
  std::function<void(CALayer& parent, CALayer& cover)> shape;
  bool hidesParent;
};

TEST(LayerOcclusion, WhatAnOpaqueSublayerCoversIsNotFilled) {
  // The first three rows hide the parent; the others break one condition each. A cover 99 points
  // high leaves a strip one point high, rounded corners leave gaps, and a parent at x = 0.25 puts
  // the edges inside a pixel, where cover and background would mix.
  const std::vector<Cover> cases = {
      {"covers all", [](CALayer&, CALayer&) {}, true},
      {"reaches beyond", [](CALayer&, CALayer& c) { c.setFrame(CGRect::make(-10, -10, 120, 120)); }, true},
      {"by its own opaque sublayer",
       [](CALayer&, CALayer& c) {
         // The cover has no colour of its own here, so the search has to look into its sublayers
         // to find the opaque area.
         c.setBackgroundColor(std::nullopt);
         c.addSublayer(filled(CGRect::make(0, 0, 100, 100), kCover));
       },
       true},
      {"leaves a strip", [](CALayer&, CALayer& c) { c.setFrame(CGRect::make(0, 0, 100, 99)); }, false},
      {"translucent colour", [](CALayer&, CALayer& c) { c.setBackgroundColor(kCover.colorWithAlphaComponent(0.5)); }, false},
      {"faded", [](CALayer&, CALayer& c) { c.setOpacity(0.5); }, false},
      {"rounded", [](CALayer&, CALayer& c) { c.setCornerRadius(8); }, false},
      {"hidden", [](CALayer&, CALayer& c) { c.setHidden(true); }, false},
      {"turned", [](CALayer&, CALayer& c) { c.setAffineTransform(CGAffineTransform::makeRotation(0.1)); }, false},
      {"casts a shadow", [](CALayer&, CALayer& c) { c.setShadowOpacity(0.5); }, false},
      {"edge inside a pixel", [](CALayer& p, CALayer&) { p.setFrame(CGRect::make(0.25, 0, 100, 100)); }, false},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    // The outer layer has no background and adds no fill of its own, so the first colour in the
    // list comes from the parent or from what follows it.
    auto screen = std::make_shared<CALayer>();
    screen->setFrame(CGRect::make(0, 0, 200, 200));
    auto parent = filled(CGRect::make(0, 0, 100, 100), kParent);
    parent->addSublayer(filled(CGRect::make(0, 0, 40, 40), kEarlier));
    auto cover = filled(CGRect::make(0, 0, 100, 100), kCover);
    parent->addSublayer(cover);
    screen->addSublayer(parent);
    test.shape(*parent, *cover);
    const auto fills = fillsOf(*screen);
    ASSERT_FALSE(fills.empty());
    // A layer paints its background before its sublayers, so the parent's colour is first if it is
    // painted at all. When it is hidden, the earlier child comes first.
    EXPECT_EQ(fills.front() == kParent, !test.hidesParent);
    // The earlier child may reach past the parent, which does not clip: it is drawn.
    EXPECT_EQ(std::count(fills.begin(), fills.end(), kEarlier), 1);
  }
}

TEST(LayerOcclusion, AClippingLayerSkipsWhatComesBeforeItsCover) {
  auto parent = filled(CGRect::make(0, 0, 100, 100), kParent);
  // With clipping, the earlier child cannot reach past the parent, so the cover hides it for
  // certain and it can be skipped along with the background.
  parent->setMasksToBounds(true);
  parent->addSublayer(filled(CGRect::make(0, 0, 40, 40), kEarlier));
  parent->addSublayer(filled(CGRect::make(0, 0, 100, 100), kCover));
  // Shares its colour with the first child but lies above the cover. The kEarlier in the expected
  // list is therefore this layer, drawn after the cover.
  auto above = filled(CGRect::make(10, 10, 20, 20), kEarlier);
  parent->addSublayer(above);
  EXPECT_EQ(fillsOf(*parent), (std::vector<UIColor>{kCover, kEarlier}));

  // With rounded corners the parent's own background shows in them.
  parent->setCornerRadius(10);
  // All four are drawn again: the parent, the earlier child, the cover and the layer above it.
  EXPECT_EQ(fillsOf(*parent).size(), 4u);
}

}  // namespace
}  // namespace zelvo::platform
