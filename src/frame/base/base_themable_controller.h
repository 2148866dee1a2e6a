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

// The base of the newer screen family. A screen gets a themed title that follows its title, a
// back button when another screen opened it, repainting of its bar and of the views it registers
// by colour category (while visible on every theme change, else when it next appears), hiding of
// the bars on request, opening and closing of screens with the opener kept as a weak link,
// results handed back along the chain of openers, content frames and the overlays.
class BaseThemableController : public platform::UIViewController,
                               public CrossControllerTransmissionProtocol,
                               public Themable,
                               public KeyboardHooks,
                               public ScreenOverlayOperations {
 public:
  // A new screen of the class, made with its plain constructor.
  template <class Screen>
  static std::shared_ptr<Screen> newInstance() {
    return std::make_shared<Screen>();
  }

  BaseThemableController();
  ~BaseThemableController() override;

  bool navigationBarDidDisappear() const override { return state_.navigationDidDisappear; }
  void setNavigationBarDidDisappear(bool disappeared) override { state_.navigationDidDisappear = disappeared; }
  std::shared_ptr<platform::UIViewController> CCTPDelegate() const override { return state_.opener.lock(); }
  void setCCTPDelegate(const std::shared_ptr<platform::UIViewController>& opener) override { state_.opener = opener; }
  const platform::CGRect& titleLabelFrame() const { return state_.titleLabelFrame; }
  bool isViewAppeared() const { return state_.isViewAppeared; }
  // Whether the screen had no opener when its view loaded.
  bool rootController() const { return rootController_; }
  const std::shared_ptr<platform::UILabel>& titleLabel() const { return state_.titleLabel; }
  const std::shared_ptr<platform::UIView>& titleView() const { return state_.titleView; }
  const std::optional<nlohmann::json>& receivedData() const { return state_.receivedData; }
  const std::optional<std::string>& cachedReceivedDataClassName() const { return state_.cachedReceivedDataClassName; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  virtual void backButtonClick() { dismiss(true); }

  void startViewController(const std::shared_ptr<platform::UIViewController>& target, bool animated,
                           std::function<void()> completion = nullptr);
  virtual void dismiss(bool animated, std::function<void()> completion = nullptr);
  // Closes every screen back to the first root one; the completion runs once, when the
  // transitions have ended.
  void chainDismiss(bool animated, std::function<void()> completion);

  // On the last window at its centre, 100 points above its bottom, for 2 s; the two blocks are
  // not used.
  void showToastWithMessage(const std::string& message, const nlohmann::json& options,
                            std::function<void()> appearanceBlock, std::function<void()> completionBlock);
  using ScreenOverlayOperations::showToastWithMessage;
  void showDimBackgroundAnimated(bool animated, bool underNavigationBar, std::function<void()> completion = nullptr);
  void dismissDimBackgroundAnimated(bool animated, std::function<void()> completion = nullptr);
  const ProgressOverlay& progressOverlay() const { return progressOverlay_; }
  const std::shared_ptr<platform::UIView>& dimBackgroundView() const { return dimBackgroundView_; }

  void sendData(const nlohmann::json& data) override;
  void sendData(const nlohmann::json& data, const std::string& controllerClassName) override;
  bool receivedData(const nlohmann::json& data, const std::string& fromController,
                    const std::optional<std::string>& toController) override;
  // False in the base: a screen answers true when it consumed the data.
  bool handleData(const nlohmann::json& data, const std::string& fromController) override { return false; }

  void onThemeChangeForRes(ThemeRes& res) override;
  // Called at the end of every repaint.
  virtual void reloadThemableResource(ThemeRes& res) {}
  // A view registered twice is painted twice; the next repaint paints it.
  void registerView(std::shared_ptr<platform::UIView> view, ThemeColor category);
  void registerMultipleViews(const std::vector<std::shared_ptr<platform::UIView>>& views, ThemeColor category);
  // After the title label was sized for a new title.
  virtual void onTitleFrameChanged(const std::optional<std::string>& title, const platform::CGRect& frame) {}

  platform::CGRect getContentFrame() const;
  double getTopInset() const;
  double getBottomInset() const;
  virtual bool shouldHideNavigationBar() const { return false; }
  virtual bool shouldHideTabBar() const { return hidesBottomBarWhenPushed(); }

 protected:
  platform::UIViewController* overlayScreen() override { return this; }
  ProgressOverlay& screenProgressOverlay() override { return progressOverlay_; }

 private:
  void titleChanged();

  ThemableScreenState state_;
  ProgressOverlay progressOverlay_;
  std::shared_ptr<platform::UIView> dimBackgroundView_;
  bool rootController_ = false;
};

}  // namespace zelvo
