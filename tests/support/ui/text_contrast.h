#pragma once

#include <optional>
#include <string>

#include "platform/foundation/geometry.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/color.h"
#include "platform/graphics/recording_context.h"

namespace zelvo::testkit {

// The contrast ratio of two opaque colours, (L1 + 0.05) / (L2 + 0.05) of their relative
// luminances, the lighter first: 1 for equal colours, 21 for black on white.
double contrastRatio(const platform::UIColor& one, const platform::UIColor& other);

// What a text asks of the colour under it: 3:1 from 18 points, else 4.5:1.
double neededContrast(const platform::DrawnText& text);

// A text as it reads on the screen: its colour laid over the colour under it, and their ratio.
struct TextContrast {
  platform::UIColor under;
  platform::UIColor color;
  double ratio = 1;
};

// The colour under a drawn text is the commonest colour of the screenshot's pixels in its frame
// other than the text's own; `scale` is pixels per point. Nothing for a text the screenshot does
// not show: outside it, wholly covered, or under something that changes its colour (a curtain).
std::optional<TextContrast> measureContrast(const platform::DrawnText& text, const platform::Bitmap& screen,
                                            double scale);

}  // namespace zelvo::testkit
