/*
 * Runs a login as an exchange with the bind-phone screen. SSOLogin stores the handler, makes the
 * page by name, picks a way to show it from what is visible, and sets opener_ as the one the page
 * answers. PhoneOpener passes that answer to the shared channel's receiveData, which looks the
 * handler up again and maps the status to success, failure or cancel. Since the handler is found
 * by key when the reply comes, a later login's handler takes the place of an earlier one.
 */
#include "src/outside/sns_phone.h"

#include "platform/foundation/json_values.h"
#include "platform/foundation/shared_instance.h"
#include "platform/ui/application.h"
#include "platform/ui/bar_items.h"
#include "platform/ui/navigation_controller.h"
#include "src/core/model/color_tool.h"
#include "src/frame/base/base_theme_controller.h"
#include "src/frame/base/cross_controller.h"
#include "src/frame/screen_classes.h"
#include "src/frame/zv_sliding_menu_window.h"
#include "src/outside/sns_classes.h"
#include "src/outside/sns_profile.h"

namespace zelvo {

namespace {

using nlohmann::json;

platform::SharedInstance<SnsPhone> sharedPhone;

constexpr std::uint32_t kBarColour = 0x0099FE;

// Hands the bind-phone screen's reply to the channel; a screen of no stack, never shown.
class PhoneOpener : public platform::UIViewController, public CrossControllerProtocol {
 public:
  // Goes through defaultSns(), so the reply reaches the shared channel whichever instance made
  // this opener.
  void receiveData(const json& data, const std::string& fromClass) override {
    SnsPhone::defaultSns().receiveData(data, fromClass);
  }
};

// Follows the chain to its end: a root presenting A, which presents B, gives B, and null gives
// null. The page has to be presented from that end, as a controller already presenting another
// can't take a second one.
std::shared_ptr<platform::UIViewController> topmostPresented(std::shared_ptr<platform::UIViewController> screen) {
  while (screen && screen->presentedViewController()) screen = screen->presentedViewController();
  return screen;
}

// The bind page in a bar of its own, its back button the page's.
std::shared_ptr<platform::UINavigationController> inOwnBar(const std::shared_ptr<BaseThemeController>& page) {
  auto navigation = std::make_shared<platform::UINavigationController>(page);
  auto& bar = *navigation->navigationBar();
  const auto blue = ColorTool::colorFromHex(kBarColour);
  bar.setTitleTextAttributes(platform::TextAttributes{}.withForegroundColor(platform::UIColor::whiteColor()));
  bar.setBackgroundColor(blue);
  bar.setTintColor(platform::UIColor::whiteColor());
  bar.setBarTintColor(blue);
  bar.setTranslucent(false);
  // The page's navigation item holds the button and the button holds the block, so a strong
  // capture would tie the page into a cycle and keep it alive.
  std::weak_ptr<BaseThemeController> weakPage = page;
  page->navigationItem().setLeftBarButtonItem(platform::UIBarButtonItem::itemWithImage(
      platform::UIImage::imageNamed(page->getCurrentModeResourcesByName("navigation_back_button", "")),
      platform::UIBarButtonItemStyle::Bordered, page, [weakPage](platform::UIBarButtonItem&) {
        if (auto target = weakPage.lock()) target->backButtonClick();
      }));
  return navigation;
}

}  // namespace

SnsPhone& SnsPhone::defaultSns() { return sharedPhone.get(); }

ZELVO_SNS(SnsPhone)

SnsPhone::SnsPhone() : opener_(std::make_shared<PhoneOpener>()) {}

bool SnsPhone::SSOLogin(const json&, const OAuth&, const std::shared_ptr<SnsHandler>& handler) {
  setHandler(kSnsHandlerSSO, handler);
  auto page = std::dynamic_pointer_cast<BaseThemeController>(ScreenClasses::make("BindPhoneController"));
  auto& application = platform::UIApplication::sharedApplication();
  auto window = std::dynamic_pointer_cast<ZVSlidingMenuWindow>(application.keyWindow());
  if (!page || !window) return true;
  auto visible = window->visibleViewController();
  auto* older = dynamic_cast<BaseThemeController*>(visible.get());
  // An older-family screen inside a stack pushes through its own method, a visible navigation
  // controller pushes directly, and otherwise the page is presented. With nothing visible both
  // casts give null, so the last case applies.
  if (older && older->navigationController()) {
    older->pushViewController(page);
  } else if (auto navigation = std::dynamic_pointer_cast<platform::UINavigationController>(visible)) {
    navigation->pushViewController(page, true);
  } else if (auto top = topmostPresented(window->rootViewController())) {
    top->presentViewController(inOwnBar(page), true);
    // Light status text goes with the blue bar; the two push cases leave the style as it is.
    application.setStatusBarStyle(platform::UIStatusBarStyle::LightContent, true);
  }
  // Set after the push, which makes the pusher the opener: the reply is the channel's.
  page->setCCPDelegate(opener_);
  return true;
}

bool SnsPhone::shareWithEntity(const std::shared_ptr<SnsShareEntity>&, const std::shared_ptr<SnsHandler>& handler) {
  setHandler(kSnsHandlerShare, handler);
  return false;
}

void SnsPhone::receiveData(const json& data, const std::string&) {
  if (!data.is_object()) return;
  auto handler = handlerFor(kSnsHandlerSSO);
  // A status that is missing or not text, such as the number 3, becomes "" here and matches no
  // branch below.
  const auto status = profileText(data, "bindPhoneStatus").value_or("");
  if (!handler) return;
  if (status == "bindPhoneSuccess") {
    handler->onSuccess(platform::fieldOf(data, "bindPhoneResponse"));
  } else if (status == "bindPhoneFail") {
    handler->onFailure(SnsHandler::kFailed, std::nullopt);
  } else if (status == "bindPhoneExitByUser") {
    handler->onFailure(SnsHandler::kCancelled, std::nullopt);
  }
}

}  // namespace zelvo
