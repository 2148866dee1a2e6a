#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/foundation/geometry.h"
#include "platform/ui/view.h"
#include "platform/ui/view_controller.h"
#include "src/core/net/network_request.h"
#include "src/frame/base/cross_controller.h"
#include "src/frame/base/screen_overlays.h"
#include "src/frame/theme/themable.h"
#include "src/frame/base/themable_extension.h"

namespace zelvo {

// The base of the older screen family. Every time it is about to appear it applies the current
// theme mode to its navigation bar and back button (it does not follow theme changes while
// visible); it opens screens with pushViewController, which gives them their opener for results
// (receiveData), and has the overlays, keyboard hooks, an empty-content view and content frames.
// The themable extension's other operations (startViewController, sendData, getContentFrame ...)
// work on it through UIViewControllerThemable::of.
class BaseThemeController : public platform::UIViewController,
                            public CrossControllerProtocol,
                            public Themable,
                            public NetworkHost,
                            public ThemableExtensionHooks,
                            public KeyboardHooks,
                            public ScreenOverlayOperations {
 public:
  BaseThemeController();
  ~BaseThemeController() override;

  // The older-family opener that receives this screen's results.
  std::shared_ptr<platform::UIViewController> CCPDelegate() const { return CCPDelegate_.lock(); }
  void setCCPDelegate(std::weak_ptr<platform::UIViewController> opener) { CCPDelegate_ = std::move(opener); }
  const std::optional<nlohmann::json>& receivedData() const { return receivedData_; }
  void setReceivedData(std::optional<nlohmann::json> data) { receivedData_ = std::move(data); }
  const std::optional<std::string>& titleString() const { return titleString_; }
  void setTitleString(std::optional<std::string> title) { titleString_ = std::move(title); }
  const std::shared_ptr<platform::UIView>& emptyView() const { return emptyView_; }
  const std::shared_ptr<platform::UIView>& errorView() const { return errorView_; }
  const std::shared_ptr<platform::UIView>& dimBackgroundView() const { return dimBackgroundView_; }
  const ProgressOverlay& progressOverlay() const { return progressOverlay_; }
  // The keyboard's view while it is up; nullptr otherwise.
  const std::shared_ptr<platform::UIView>& keyboardHost() const { return keyboardHost_; }

  // Hooks.
  virtual std::optional<std::string> getTitleForNavigationBar() const { return titleString_; }
  virtual bool shouldDisableSwipeBackGesture() const { return false; }
  bool shouldHideNavigationBar() const override { return false; }
  virtual void reloadThemeableResources() {}
  void receiveData(const nlohmann::json& data, const std::string& fromClass) override {}
  virtual std::shared_ptr<platform::UIView> getErrorViewWithExtraData(const nlohmann::json& extra) { return nullptr; }
  virtual void errorViewReloadClick() {}
  virtual bool isContentEmpty() const { return false; }
  void onRequestStatusChanged(std::int64_t status) override {}
  void onThemeChangeForRes(ThemeRes& res) override {}
  void onThemeChangeForSpecificColor(const platform::UIColor& color) override {}

  void loadView() override;
  void viewDidLoad() override;
  void keyboardDidShow(const platform::NSNotification& notification) override;
  void keyboardDidHide(const platform::NSNotification& notification) override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  // Nothing: the tab set-up calls it on a tab's first screen.
  void disableBackButton(bool disable) {}
  // One screen back on the stack, or the screen dismisses itself.
  void backButtonClick() override;

  // Gives the screen its openers and pushes it (animated), or presents it without a stack.
  void pushViewController(const std::shared_ptr<platform::UIViewController>& screen);
  // Does nothing.
  void pushViewController(const std::shared_ptr<platform::UIViewController>& screen, std::function<void()> completion) {}

  // On the keyboard while it is up, else on the last window; for 2 s. The blocks are not used.
  void showToastWithMessage(const std::string& message, const nlohmann::json& options,
                            std::function<void()> appearanceBlock, std::function<void()> completionBlock);
  using ScreenOverlayOperations::showToastWithMessage;
  void showDimBackgroundAnimated(bool animated, bool underNavigationBar, std::function<void()> completion = nullptr);
  void dismissDimBackgroundAnimated(bool animated, std::function<void()> completion = nullptr);

  // 0 day and 2 automatic paint the bar 0x0099FE, 1 night 0x343434; the back button follows.
  void switchThemeByMode(std::int64_t mode);
  // "<name>_night" for mode 1, "<name>_day" for any other.
  static std::string getResourcesByMode(std::int64_t mode, const std::string& name, const std::string& type);
  std::string getCurrentModeResourcesByName(const std::string& name, const std::string& type) const;
  // The file in the mode's bundle ("ThemeDay" or "ThemeNight"), at the screen scale; nothing
  // without the bundle or the file.
  std::optional<std::string> getCurrentModeResourcePath(const std::string& name, const std::string& type) const;

  // Made on first use, at the view's size; "frame" ({"x", "y", "width", "height"}) and "alpha" of
  // the extra data change it.
  std::shared_ptr<platform::UIView> getEmptyViewWithExtraData(const nlohmann::json& extra);
  platform::CGRect getFrameForContent() const;
  platform::CGRect getFrameWithNavigation(bool navigation, bool tab) const;

 protected:
  platform::UIViewController* overlayScreen() override { return this; }
  ProgressOverlay& screenProgressOverlay() override { return progressOverlay_; }

 private:
  bool isFirstOnStack() const;
  void installModeBackButton();

  std::weak_ptr<platform::UIViewController> CCPDelegate_;
  std::optional<nlohmann::json> receivedData_;
  std::shared_ptr<platform::UIView> dimBackgroundView_;
  ProgressOverlay progressOverlay_;
  std::shared_ptr<platform::UIView> emptyView_;
  std::shared_ptr<platform::UIView> errorView_;
  std::optional<std::string> titleString_;
  std::shared_ptr<platform::UIView> keyboardHost_;
  bool navigationDidDisappear_ = false;
};

}  // namespace zelvo
