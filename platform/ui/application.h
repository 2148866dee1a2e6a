#pragma once

#include <memory>
#include <vector>

#include "platform/foundation/geometry.h"
#include "platform/ui/status_bar.h"

namespace zelvo::platform {

class UIApplication;
class UIWindow;

// The application's delegate. The launch issue adds the life-cycle calls it drives.
class UIApplicationDelegate {
 public:
  virtual ~UIApplicationDelegate() = default;
  virtual std::shared_ptr<UIWindow> window() const { return nullptr; }
};

// The one application object: its delegate, its windows back to front, and the key window.
// Visible windows are kept alive by the application; hidden ones by whoever made them.
class UIApplication {
 public:
  static UIApplication& sharedApplication();

  // Held strongly: the application object is what keeps its delegate alive, as at launch.
  std::shared_ptr<UIApplicationDelegate> delegate() const { return delegate_; }
  void setDelegate(std::shared_ptr<UIApplicationDelegate> delegate) { delegate_ = std::move(delegate); }

  // The visible windows ordered by level, then by when they were shown; the last is on top.
  std::vector<std::shared_ptr<UIWindow>> windows() const;
  std::shared_ptr<UIWindow> keyWindow() const;
  void setKeyWindow(UIWindow* window);

  // The status bar the screen shows over the windows.
  UIStatusBarStyle statusBarStyle() const { return statusBar_.style(); }
  void setStatusBarStyle(UIStatusBarStyle style, bool animated = false) { statusBar_.setStyle(style, animated); }
  bool isStatusBarHidden() const { return statusBar_.isHidden(); }
  void setStatusBarHidden(bool hidden, bool animated = false) { statusBar_.setHidden(hidden, animated); }
  // The top of the screen, the status bar height of the device high; empty while hidden.
  CGRect statusBarFrame() const;
  const StatusBar& statusBar() const { return statusBar_; }

  // Lays out and displays what asked for it, as the end of a run loop turn does.
  void updateDisplay();

  // Kept current by the windows.
  void windowDidChangeVisibility(UIWindow& window);

 private:
  std::shared_ptr<UIApplicationDelegate> delegate_;
  struct Entry {
    std::shared_ptr<UIWindow> window;
    unsigned long order;
  };
  std::vector<Entry> windows_;
  std::weak_ptr<UIWindow> key_;
  UIWindow* keyPointer_ = nullptr;
  unsigned long nextOrder_ = 0;
  StatusBar statusBar_;
};

}  // namespace zelvo::platform
