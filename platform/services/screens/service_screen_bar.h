#pragma once

#include <memory>
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/view.h"

namespace zelvo::platform {

// The plain look of the outside services' own screens: a white bar under the status bar with
// the title in the middle and text buttons at its ends, and a block of text below.
std::shared_ptr<UIView> addServiceScreenBar(UIView& screen, const std::string& title);
std::shared_ptr<UIButton> addBarButton(UIView& bar, const std::string& title, bool right);
void addServiceScreenText(UIView& screen, const std::string& header, const std::string& text);

}  // namespace zelvo::platform
