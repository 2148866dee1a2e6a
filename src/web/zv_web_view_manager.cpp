/*
 * Hands out web views from two process-wide pools, one for each view type, each view carrying the
 * app's user agent.
 */
#include "src/web/zv_web_view_manager.h"

#include <deque>

#include "platform/foundation/shared_instance.h"
#include "src/web/app_user_agent.h"

namespace zelvo {

namespace {

// Starting empty, the first call makes a view and leaves it in the pool, the second takes that
// same view out, and the third makes another. Two callers can therefore hold one view.
template <typename View>
std::shared_ptr<View> takeFrom(std::deque<std::shared_ptr<View>>& pool) {
  if (!pool.empty()) {
    auto view = pool.front();
    pool.pop_front();
    return view;
  }
  auto view = std::make_shared<View>();
  // ZelvoWebView already does this when constructed; a plain UIWebView needs it here.
  useAppUserAgent(*view);
  pool.push_back(view);
  return view;
}

struct Pools {
  std::deque<std::shared_ptr<ZelvoWebView>> zelvoWebViews;
  std::deque<std::shared_ptr<platform::UIWebView>> webViews;
};

Pools& pools() {
  static platform::SharedInstance<Pools> shared;
  return shared.get();
}

}  // namespace

std::shared_ptr<ZelvoWebView> ZVWebViewManager::sharedZVWebView() {
  return takeFrom(pools().zelvoWebViews);
}

std::shared_ptr<platform::UIWebView> ZVWebViewManager::sharedWebView() {
  return takeFrom(pools().webViews);
}

}  // namespace zelvo
