#pragma once

#include <memory>

#include "platform/foundation/geometry.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

namespace zelvo::arrow_row {

// The profile rows' shared frame: a title from the left edge and the disclosure arrow at the right
// one; what a row shows between them starts after the title and ends a gap before the arrow.
constexpr double kSideRoom = 15;
constexpr double kArrowGap = 10;
constexpr double kTitleWidth = 120;

std::shared_ptr<platform::UILabel> makeTitle();
std::shared_ptr<platform::UIImageView> makeArrow();

// Places the title and the arrow in the row's bounds (either may be gone) and gives the x where
// the arrow begins.
double layout(const platform::CGRect& bounds, platform::UILabel* title, platform::UIImageView* arrow);

}  // namespace zelvo::arrow_row
