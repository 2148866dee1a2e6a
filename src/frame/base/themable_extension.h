#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/geometry.h"
#include "platform/ui/view.h"
#include "platform/ui/view_controller.h"
#include "src/frame/base/cross_controller.h"
#include "src/frame/base/screen_overlays.h"
#include "src/frame/theme/themable.h"
#include "src/frame/base/themable_screen.h"

namespace zelvo {

// What a screen that takes the extension answers in its own way. The extension asks the screen
// when it derives from this, and uses these answers otherwise.
class ThemableExtensionHooks {
 public:
  virtual ~ThemableExtensionHooks() = default;
  virtual bool shouldHideNavigationBar() const { return false; }
  virtual bool handleData(const nlohmann::json& data, const std::string& fromController) { return false; }
  // Called at the end of every repaint.
  virtual void reloadThemableResource(ThemeRes& res) {}
  virtual void onTitleFrameChanged(const std::optional<std::string>& title, const platform::CGRect& frame) {}
  // The extension's back button: dismiss animated.
  virtual void backButtonClick();
};

// The newer base screen's operations for any screen, as a category would give them: a screen that
// cannot derive from BaseThemableController calls theme_viewDidLoad at the end of its view load and
// the three other theme steps from its life cycle, and reaches the rest through `of`. The state of
// each screen lives beside it in a side table, made on first use and dropped with the screen; the
// progress overlay is one for every such screen of the process.
class UIViewControllerThemable : public CrossControllerTransmissionProtocol,
                                 public Themable,
                                 public ScreenOverlayOperations,
                                 public std::enable_shared_from_this<UIViewControllerThemable> {
 public:
  static UIViewControllerThemable& of(platform::UIViewController& screen);

  explicit UIViewControllerThemable(platform::UIViewController& screen);
  ~UIViewControllerThemable() override;

  const platform::CGRect& titleLabelFrame() const { return state_.titleLabelFrame; }
  void setTitleLabelFrame(const platform::CGRect& frame) { state_.titleLabelFrame = frame; }
  bool navigationBarDidDisappear() const override { return state_.navigationDidDisappear; }
  void setNavigationBarDidDisappear(bool disappeared) override { state_.navigationDidDisappear = disappeared; }
  std::shared_ptr<platform::UIViewController> CCTPDelegate() const override { return state_.opener.lock(); }
  void setCCTPDelegate(const std::shared_ptr<platform::UIViewController>& opener) override { state_.opener = opener; }
  bool isViewAppeared() const { return state_.isViewAppeared; }
  void setIsViewAppeared(bool appeared) { state_.isViewAppeared = appeared; }
  const std::shared_ptr<platform::UILabel>& titleLabel() const { return state_.titleLabel; }
  const std::shared_ptr<platform::UIView>& titleView() const { return state_.titleView; }
  const std::optional<nlohmann::json>& receivedData() const { return state_.receivedData; }

  void theme_viewDidLoad();
  void theme_viewWillAppear(bool animated);
  // The title handler: the key "title" of the screen itself; anything else is ignored.
  void theme_observeValueForKeyPath(const std::string& keyPath, const void* object);
  void theme_viewWillDisappear(bool animated);
  void theme_viewDidDisappear(bool animated);

  void backButtonClick();
  void startViewController(const std::shared_ptr<platform::UIViewController>& target, bool animated,
                           std::function<void()> completion = nullptr);
  void dismiss(bool animated, std::function<void()> completion = nullptr);

  void showToastWithMessage(const std::string& message, const nlohmann::json& options,
                            std::function<void()> appearanceBlock, std::function<void()> completionBlock);
  using ScreenOverlayOperations::showToastWithMessage;
  // The one overlay of every screen that uses the extension.
  static ProgressOverlay& sharedProgressOverlay();

  void sendData(const nlohmann::json& data) override;
  void sendData(const nlohmann::json& data, const std::string& controllerClassName) override;
  bool receivedData(const nlohmann::json& data, const std::string& fromController,
                    const std::optional<std::string>& toController) override;
  bool handleData(const nlohmann::json& data, const std::string& fromController) override;

  void onThemeChangeForRes(ThemeRes& res) override;
  void registerView(std::shared_ptr<platform::UIView> view, ThemeColor category);
  void registerMultipleViews(const std::vector<std::shared_ptr<platform::UIView>>& views, ThemeColor category);

  platform::CGRect getContentFrame() const;
  double getTopInset() const;
  double getBottomInset() const;
  bool shouldHideNavigationBar() const;
  bool shouldHideTabBar() const;

 protected:
  platform::UIViewController* overlayScreen() override { return screen(); }
  ProgressOverlay& screenProgressOverlay() override { return sharedProgressOverlay(); }

 private:
  // The screen's own answers, when it gives them.
  ThemableExtensionHooks* hooks() const;
  platform::UIViewController* screen() const { return screenLife_.expired() ? nullptr : screen_; }

  platform::UIViewController* screen_;
  std::weak_ptr<int> screenLife_;
  ThemableScreenState state_;
};

// The cross-screen interface of any screen: its own when it has one (the newer base), else the
// extension's.
CrossControllerTransmissionProtocol& transmissionOf(platform::UIViewController& screen);

}  // namespace zelvo
