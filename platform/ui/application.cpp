/*
 * Tracks the visible windows and answers questions about them, the key window and the status bar
 * area. Windows report their own visibility changes, which add or remove entries stamped from a
 * growing counter. The stored list is left unsorted, since windows() sorts a copy on each call.
 */
#include "platform/ui/application.h"

#include <algorithm>

#include "platform/foundation/shared_instance.h"
#include "platform/foundation/url_opener.h"
#include "platform/ui/screen.h"
#include "platform/ui/update_cycle.h"
#include "platform/ui/window.h"

namespace zelvo::platform {

UIApplication& UIApplication::sharedApplication() {
  static SharedInstance<UIApplication> instance;
  return instance.get();
}

bool UIApplication::canOpenURL(const std::string& url) const { return URLOpener::shared().canOpenURL(url); }

std::vector<std::shared_ptr<UIWindow>> UIApplication::windows() const {
  auto entries = windows_;
  // Level decides first and the counter breaks ties: levels 0, 1, 0 with orders 0, 1, 2 come out
  // as orders 0, 2, 1.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.window->windowLevel() != b.window->windowLevel()) return a.window->windowLevel() < b.window->windowLevel();
    return a.order < b.order;
  });
  std::vector<std::shared_ptr<UIWindow>> out;
  for (auto& e : entries) out.push_back(e.window);
  return out;
}

std::shared_ptr<UIWindow> UIApplication::keyWindow() const {
  auto key = key_.lock();
  // A hidden key window stays recorded, so it is reported again once it is shown.
  if (key && !key->isHidden()) return key;
  return nullptr;
}

void UIApplication::setKeyWindow(UIWindow* window) {
  keyPointer_ = window;
  key_ = window ? window->sharedAs<UIWindow>() : nullptr;
}

void UIApplication::windowDidChangeVisibility(UIWindow& window) {
  auto it = std::find_if(windows_.begin(), windows_.end(), [&](const Entry& e) { return e.window.get() == &window; });
  if (window.isHidden()) {
    if (it != windows_.end()) windows_.erase(it);
    return;
  }
  if (it == windows_.end()) {
    // A window already listed keeps its order; hiding and showing it again gives it a higher one,
    // above others of its level.
    if (auto shared = window.sharedAs<UIWindow>()) windows_.push_back({shared, nextOrder_++});
  }
}

CGRect UIApplication::statusBarFrame() const {
  if (statusBar_.isHidden()) return CGRect{};
  const UIScreen& screen = UIScreen::mainScreen();
  return CGRect::make(0, 0, screen.bounds().width(), screen.statusBarHeight());
}

void UIApplication::updateDisplay() { UpdateCycle::shared().run(); }

}  // namespace zelvo::platform
