#pragma once

#include <memory>

#include "platform/web_view/web_view.h"
#include "src/web/zelvo_web_view.h"

namespace zelvo {

// Pools of web views made ahead of use. A view made for an empty pool stays in it, so the next
// request gets that same view (and takes it out); nothing returns a view to a pool.
class ZVWebViewManager {
 public:
  static std::shared_ptr<ZelvoWebView> sharedZVWebView();
  static std::shared_ptr<platform::UIWebView> sharedWebView();
};

}  // namespace zelvo
