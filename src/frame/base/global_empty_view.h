#pragma once

#include <memory>

#include "platform/foundation/geometry.h"
#include "platform/ui/view.h"

namespace zelvo {

// The empty-content view of the older screens: the "global_empty" picture over a grey line of
// text, centred in the frame.
std::shared_ptr<platform::UIView> makeGlobalEmptyView(const platform::CGRect& frame);

}  // namespace zelvo
