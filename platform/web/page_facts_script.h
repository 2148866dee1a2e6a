#pragma once

#include <string>

namespace zelvo::platform {

// The DevTools binding the page reports its facts through, in every top-level document.
inline constexpr const char* kPageFactsBindingName = "__zelvoPageFacts";
// The page function that takes new scroll settings: ({scroll: bool, bounce: bool}).
inline constexpr const char* kPageSettingsName = "__zelvoPageSettings";

// The script that runs in every document before the page's own: it takes the binding away from
// the page and, in the top-level document, posts {"contentSize": [width, height]} whenever the
// document's scroll size changes and {"pull": points, "edge": "top" or "bottom"} when a touch
// lets go after dragging the page down past its top or up past its bottom. It also holds the page's scroll settings as a style sheet of its own:
// with scrolling off the page neither scrolls nor pans under a finger, with bouncing off it does
// not rubber-band at its ends.
std::string pageFactsScript(bool scrollEnabled, bool bounces);

}  // namespace zelvo::platform
