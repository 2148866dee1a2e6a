/*
 * Builds a sign-in page in code, passes a tapped channel to the bind helper and closes up
 * according to the result. loadView makes the icon and an empty container, which the first layout
 * pass fills through layoutButtons. A tap runs loginButtonClick, then the binder, then bindDidEnd,
 * and on success finish. There the paths part: the phone channel announces the login at once and
 * leaves the page up, while another channel dismisses this page, and a login page remembered by
 * the app delegate if there is one, before announcing.
 */
#include "src/account/screens/login_controller.h"

#include <cmath>
#include <vector>

#include "platform/foundation/json_values.h"
#include "platform/foundation/notification_center.h"
#include "platform/graphics/image.h"
#include "platform/graphics/image_operations.h"
#include "platform/ui/application.h"
#include "platform/ui/screen.h"
#include "src/account/bind_helper.h"
#include "src/account/screens/personal_center_controller.h"
#include "src/controls/ui_data_gesture_recognizer.h"
#include "src/core/model/user_data_proxy.h"
#include "src/frame/zelvo_app_delegate.h"
#include "src/outside/push_proxy.h"
#include "src/outside/sns_phone.h"
#include "src/outside/sns_proxy.h"
#include "src/outside/sns_qq.h"
#include "src/outside/sns_sina_weibo.h"
#include "src/outside/sns_weixin.h"

namespace zelvo {

using nlohmann::json;
using platform::CGRect;

namespace {

constexpr double kIconSide = 100;
constexpr double kIconTop = 150;
constexpr double kContainerHeight = 60;
constexpr double kContainerBottomRoom = 90;
// Room for four buttons is kept, whichever are laid out.
constexpr int kButtonSlots = 4;

// The channels laid out, in order.
const std::vector<std::int32_t>& laidOutTypes() {
  // Keep the phone type in this list: viewDidLayoutSubviews takes an attached phone button as the
  // sign that the row is built, so without it each layout pass would build the buttons again.
  static const std::vector<std::int32_t> types{SnsProxy::kPhoneType};
  return types;
}

std::string iconNameOfType(std::int32_t type) {
  switch (type) {
    case SnsProxy::kPhoneType: return SnsPhone::getRepresentationIconName();
    case TokenInfoEntity::kQQ: return SnsQQ::getRepresentationIconName();
    case TokenInfoEntity::kWeixin: return SnsWeixin::getRepresentationIconName();
    case TokenInfoEntity::kSinaWeibo: return SnsSinaWeibo::getRepresentationIconName();
    default: return "";
  }
}

// Dismisses the screen and runs `then` after; a screen that is not presented runs it at once.
void dismissThen(platform::UIViewController& screen, bool animated, std::function<void()> then) {
  if (!screen.presentingViewController()) return then();
  screen.dismissViewControllerAnimated(animated, std::move(then));
}

}  // namespace

// The interface: the splash icon above the button container near the bottom.
void LoginController::loadView() {
  BaseThemeController::loadView();
  auto root = view();
  const CGRect bounds = root->bounds();

  auto icon = std::make_shared<platform::UIImageView>(
      CGRect::make((bounds.width() - kIconSide) / 2, kIconTop, kIconSide, kIconSide));
  icon->setAutoresizingMask(platform::UIViewAutoresizingFlexibleLeftMargin |
                            platform::UIViewAutoresizingFlexibleRightMargin);
  root->addSubview(icon);
  splashIcon_ = icon;

  // In a view 568 high the container's top is 568 - 90 - 60 = 418. The flexible top margin keeps
  // the 90 below it fixed when the view changes height.
  auto container = std::make_shared<platform::UIView>(
      CGRect::make(0, bounds.height() - kContainerBottomRoom - kContainerHeight, bounds.width(), kContainerHeight));
  container->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth |
                                 platform::UIViewAutoresizingFlexibleTopMargin);
  root->addSubview(container);
  buttonContainer_ = container;
}

void LoginController::viewDidLoad() {
  BaseThemeController::viewDidLoad();
  auto root = view();
  // The grid drawn to the page's size, as the ground of the page.
  if (auto grid = platform::UIImage::imageNamed("grid_bg.png")) {
    // A pattern colour repeats its image, so the image is first scaled to the view's size, making
    // one tile cover the page. A view that grows later would show the tile repeating.
    root->setBackgroundColor(platform::UIColor::colorWithPatternImage(
        platform::imageScaledToSize(*grid, root->frame().size, platform::UIScreen::mainScreen().scale())));
  }
  // The buttons come with the first layout pass, which a view already of its final size would skip.
  root->setNeedsLayout();
  auto icon = splashIcon();
  icon->setContentMode(platform::UIViewContentMode::ScaleAspectFill);
  if (auto app = ZelvoAppDelegate::getAppDelegate(); app && app->CONFIG()) {
    if (auto name = app->CONFIG()->getStandBackgroundWithType(1)) icon->setImage(platform::UIImage::imageNamed(*name));
  }
}

void LoginController::viewWillAppear(bool animated) {
  BaseThemeController::viewWillAppear(animated);
  platform::UIApplication::sharedApplication().setStatusBarStyle(platform::UIStatusBarStyle::Default, true);
}

void LoginController::viewWillDisappear(bool animated) {
  BaseThemeController::viewWillDisappear(animated);
  platform::UIApplication::sharedApplication().setStatusBarStyle(platform::UIStatusBarStyle::LightContent, true);
}

void LoginController::viewDidLayoutSubviews() {
  BaseThemeController::viewDidLayoutSubviews();
  // Attaching the phone button makes this test false, so the layout passes that adding subviews
  // brings do not rebuild the row. Later size changes therefore leave the button frames as they
  // are.
  if (!phoneLoginButton_ || !phoneLoginButton_->superviewPointer()) layoutButtons();
}

std::shared_ptr<platform::UIImageView>* LoginController::buttonOfType(std::int32_t type) {
  switch (type) {
    case SnsProxy::kPhoneType: return &phoneLoginButton_;
    case TokenInfoEntity::kQQ: return &qqLoginButton_;
    case TokenInfoEntity::kWeixin: return &weixinLoginButton_;
    case TokenInfoEntity::kSinaWeibo: return &sinaLoginButton_;
    default: return nullptr;
  }
}

// The buttons are squares as high as the container, spread as if all four were there; those
// laid out sit centred.
void LoginController::layoutButtons() {
  auto container = buttonContainer();
  if (!container) return;
  for (auto* button : {&phoneLoginButton_, &qqLoginButton_, &weixinLoginButton_, &sinaLoginButton_}) {
    *button = std::make_shared<platform::UIImageView>();
  }
  const double width = container->frame().width();
  const double side = std::trunc(container->frame().height());
  // With a container 320 wide and 60 high, side is 60 and spacing is (320 - 4 * 60) / 5 = 16. One
  // button makes a row of 60 starting at x = 130; two would make 136 and start at 92.
  const double spacing = std::trunc((width - kButtonSlots * side) / (kButtonSlots + 1));
  const auto count = static_cast<double>(laidOutTypes().size());
  const double row = count * side + (count >= 2 ? spacing * (count - 1) : 0);
  double x = std::trunc((width - row) / 2);
  for (std::int32_t type : laidOutTypes()) {
    auto* slot = buttonOfType(type);
    if (!slot) continue;
    auto& button = *slot;
    button->setFrame(CGRect::make(x, 0, side, side));
    button->setContentMode(platform::UIViewContentMode::ScaleAspectFit);
    // A channel for which the proxy returns nothing keeps its place and its tap handler, only
    // without an image.
    if (SnsProxy::defaultSnsProxy().getSnsWithType(type)) button->setImage(platform::UIImage::imageNamed(iconNameOfType(type)));
    container->addSubview(button);
    // Weak, because the page owns the button, and a strong reference in the button's tap handler
    // could keep both alive for good.
    auto weak = weakAs<LoginController>();
    UIDataGestureRecognizer::addGestureForView(
        *button, lifeToken(),
        [weak](UIDataGestureRecognizer& tap) {
          if (auto page = weak.lock()) page->loginButtonClick(std::any_cast<json>(tap.data()));
        },
        json{{"type", type}, {"avail", true}});
    x += side + spacing;
  }
}

void LoginController::loginButtonClick(const json& data) {
  const auto type = static_cast<std::int32_t>(platform::intValue(platform::fieldOf(data, "type")));
  // The phone-binding page closes this one when it is done.
  if (type == SnsProxy::kPhoneType) {
    // Has to be in place before the bind starts, because the callback may end in finish, which
    // does not close the page for this type. A failed or cancelled attempt does not clear it in
    // bindDidEnd.
    if (auto app = ZelvoAppDelegate::getAppDelegate()) app->setLoginController(sharedAs<LoginController>());
  }
  auto weak = weakAs<LoginController>();
  BindHelper::defaultBinder().bindWithType(type, [weak](std::int32_t status, bool, std::int32_t boundType) {
    if (auto page = weak.lock()) page->bindDidEnd(status, boundType);
  });
}

// The type is the one the binder reports, and it decides how finish closes up. A status other than
// the four handled leaves the page as it is, without a message.
void LoginController::bindDidEnd(std::int32_t status, std::int32_t type) {
  switch (status) {
    case BindHelper::kSignedIn:
    case BindHelper::kSignedInNewAccount: {
      auto app = ZelvoAppDelegate::getAppDelegate();
      if (app) {
        PushProxy::defaultProxy().registerToolsByToolsType(PushProxy::kPushService, app);
        if (app->cover()) app->cover()->removeFromSuperview();
      }
      // An existing account announces the login change here, before the page closes; a new account
      // goes on to finish without it.
      if (status == BindHelper::kSignedIn) UserDataProxy::defaultProxy().announceChange(UserDataKeyLogin, true, false);
      finish(type);
      break;
    }
    case BindHelper::kFailed:
      showNegativeToastWithMessage("登录失败了T_T");
      break;
    case BindHelper::kCancelled:
      showNegativeToastWithMessage("已取消登录");
      break;
    default:
      break;
  }
}

void LoginController::finish(std::int32_t type) {
  if (type == SnsProxy::kPhoneType) return announceLoginInfoChanged();
  // The closure holds the page strongly, since the dismissal can drop the last other owner and the
  // announcement still has to be sent from it.
  dismissThen(*this, true, [page = sharedAs<LoginController>()] {
    auto app = ZelvoAppDelegate::getAppDelegate();
    if (app && app->rootController()) {
      const auto& tabs = app->rootController();
      if (auto selected = tabs->selectedViewController()) selected->setHidesBottomBarWhenPushed(false);
      tabs->tabBar()->setHidden(false);
      tabs->tabBar()->setTranslucent(true);
      tabs->tabBar()->setTranslucent(false);
    }
    auto remembered = app ? app->loginController() : nullptr;
    if (!remembered) return page->announceLoginInfoChanged();
    // The announcement waits for the second dismissal too. If the remembered page is this one,
    // left from an earlier phone attempt, it no longer has a presenter and dismissThen goes on at
    // once.
    dismissThen(*remembered, false, [page] { page->announceLoginInfoChanged(); });
  });
}

void LoginController::announceLoginInfoChanged() {
  platform::NSNotificationCenter::defaultCenter().postNotificationName(kLoginInfoChangedNotification, nullptr, nullptr,
                                                                       this);
}

}  // namespace zelvo
