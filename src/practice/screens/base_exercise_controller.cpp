/*
 * Prepares the exercise screen and ties its running parts to its time on screen. Loading turns the
 * launch dictionary into the current type, subtype and course, builds two web views side by side
 * that share one message handler, and loads the page into the first. Appearing starts offline
 * interception, the theme timer and the first-visit hint where they apply; disappearing ends the
 * first two. The offline flag must be set before the view loads, because the stored item list is
 * fetched only there.
 */
#include "src/practice/screens/base_exercise_controller.h"

#include <algorithm>

#include "platform/foundation/json_values.h"
#include "src/controls/ui_data_gesture_recognizer.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/core/net/host_provider.h"
#include "src/frame/screen_classes.h"
#include "src/frame/theme/theme.h"
#include "src/practice/offline_proxy.h"

namespace zelvo {
namespace {

constexpr const char* kFirstVisitKey = "first_visit_exercise_page";

}  // namespace

// The chapter-tree pages open it by name with their launch dictionary.
ZELVO_SCREEN_WITH_PARAMS(BaseExerciseController, BaseExerciseController::initWithParams)

BaseExerciseController::BaseExerciseController(nlohmann::json params)
    : params_(params.is_object() ? std::move(params) : nlohmann::json::object()) {
  // Indexing a missing key adds a null, so a launch without "configParams" also ends up with an
  // empty object.
  if (!params_["configParams"].is_object()) params_["configParams"] = nlohmann::json::object();
}

bool BaseExerciseController::isListMode() const { return platform::intValue(platform::fieldOf(params_, "page_id")) == 1; }

bool BaseExerciseController::isSingleItem() const {
  auto type = params_.find("exercise_type");
  return type != params_.end() && type->is_string() && *type == "single";
}

std::string BaseExerciseController::pageFileName() const {
  return isListMode() ? "favorite.html" : questionPageFileName();
}

std::string BaseExerciseController::questionPageFileName() {
  return Theme::defaultThemeManager().currentMode() == ThemeModeNight ? "test_night.html" : "test_light.html";
}

// The subtype is 0 until viewDidLoad reads it, so a list page asked for its title before that
// gives none.
std::optional<std::string> BaseExerciseController::getTitleForNavigationBar() const {
  if (!isListMode()) return std::nullopt;
  switch (currentSubType_) {
    case kHistoryList: return "练习历史";
    case kFavoriteList: return "我的收藏";
    case kWrongList: return "错题本";
    default: return std::nullopt;
  }
}

void BaseExerciseController::viewDidLoad() {
  const auto& config = configParams();
  currentType_ = platform::integerValue(platform::fieldOf(config, "type"));
  currentSubType_ = platform::integerValue(platform::fieldOf(config, "subtype"));
  currentTaskType_ = platform::intValue(platform::fieldOf(config, "tasktype"));
  view()->setClipsToBounds(true);
  currentQuestion_ = config.contains("current") ? platform::integerValue(platform::fieldOf(config, "current")) : 1;

  auto frame = getFrameForContent();
  webView_ = std::make_shared<ZelvoWebView>(frame);
  auto beside = frame;
  // The second view starts one content width to the right: with a frame at x 0 and width 390 it
  // begins at 390, where clipping hides it if the content is as wide as the screen's view.
  beside.origin.x += frame.width();
  cachedWebView_ = std::make_shared<ZelvoWebView>(beside);
  webView_->pageHost().setBounces(false);
  cachedWebView_->pageHost().setBounces(false);
  isMainWebViewAsCurrent_ = true;
  isCacheFirstTimeLoading_ = true;

  BaseThemeController::viewDidLoad();
  currentCourse_ = platform::intValue(platform::fieldOf(params_, "kemu_id"));
  // Replaces any list the opener set with the stored ids of this course and module, so the course
  // has to be read first. A missing module name asks with an empty topic.
  if (usingOfflineMode_) {
    auto topic = platform::stringValue(platform::fieldOf(config, "module_name")).value_or("");
    questions_ = OfflineProxy::defaultProxy().getAllQidsForKemu(currentCourse_, topic);
  }

  // The screen owns the handler and the recognisers, so their callbacks hold it weakly; a strong
  // pointer would form a cycle and keep the screen alive. Once the screen is gone, the handler
  // reports a message as not taken.
  auto weak = weakAs<BaseExerciseController>();
  jsHandler_ = std::make_shared<ZelvoJavascriptHandler>(
      [weak](const nlohmann::json& message, const BridgeReply& callback) {
        auto screen = weak.lock();
        return screen && screen->handleJavascriptMessage(message, callback);
      });
  webView_->initJSBridgewithHandler(jsHandler_);
  cachedWebView_->initJSBridgewithHandler(jsHandler_);

  swipeLeft_ = std::make_shared<platform::UISwipeGestureRecognizer>([weak](platform::UIGestureRecognizer&) {
    if (auto screen = weak.lock()) screen->handleSwipeLeftGestureRecognizer();
  });
  swipeLeft_->setDirection(platform::UISwipeGestureRecognizerDirectionLeft);
  swipeRight_ = std::make_shared<platform::UISwipeGestureRecognizer>([weak](platform::UIGestureRecognizer&) {
    if (auto screen = weak.lock()) screen->handleSwipeRightGestureRecognizer();
  });
  swipeRight_->setDirection(platform::UISwipeGestureRecognizerDirectionRight);
  view()->addGestureRecognizer(swipeLeft_);
  // Practice only moves forward.
  if (currentType_ != kPractice) view()->addGestureRecognizer(swipeRight_);

  // The bridge is already attached, so the page's first messages find the handler. The second view
  // loads nothing here.
  webView_->loadHtmlFromLocal(pageFileName(), HostProvider::globalHost());
  view()->addSubview(webView_);
  view()->addSubview(cachedWebView_);
  if (nextButton_) {
    UIDataGestureRecognizer::addGestureForView(*nextButton_, weak, [weak](UIDataGestureRecognizer&) {
      if (auto screen = weak.lock()) screen->nextButtonClick();
    });
  }
  currentThemeMode_ = Theme::defaultThemeManager().currentMode();
}

void BaseExerciseController::viewWillAppear(bool animated) {
  BaseThemeController::viewWillAppear(animated);
  if (usingOfflineMode_) {
    // One protocol object is kept across appearances, so viewWillDisappear unregisters the very
    // object registered here.
    if (!offlineProtocol_) offlineProtocol_ = std::make_shared<OfflineURLProtocol>();
    platform::NSURLProtocol::registerClass(offlineProtocol_);
  }
  reloadThemeableResources();
  if (ZelvoUserDefaults::shouldAutoSwitchThemeMode() && ZelvoUserDefaults::getTheme() == ThemeModeAuto) {
    startThemeTimer();
  }
  if (ZelvoUserDefaults::getBool(kFirstVisitKey, true)) {
    // Held weakly and checked again when due: a screen gone by then shows nothing, and of two
    // quick appearances only the first shows a hint.
    auto weak = weakAs<BaseExerciseController>();
    platform::RunLoop::main().dispatchAfter(kHintDelay, [weak] {
      auto screen = weak.lock();
      if (screen && ZelvoUserDefaults::getBool(kFirstVisitKey, true)) screen->showFirstVisitHint();
    });
  }
}

void BaseExerciseController::viewWillDisappear(bool animated) {
  BaseThemeController::viewWillDisappear(animated);
  if (usingOfflineMode_ && offlineProtocol_) platform::NSURLProtocol::unregisterClass(offlineProtocol_);
  if (themeChangeTimer_) {
    themeChangeTimer_->cancel();
    themeChangeTimer_.reset();
  }
}

void BaseExerciseController::showFirstVisitHint() {
  HintArgs ask;
  ask.kind = HintKindSpotlight;
  ask.cutsHole = true;
  // The hole is a circle around the icon: a 30 by 20 frame at (100, 10) has its middle at (115,
  // 20), so the square is 30 wide from (100, 5) with radius 15. Without an icon these fields keep
  // their defaults.
  if (auto icon = titleIconView_ ? titleIconView_->getTitleIconByIndex(1) : nullptr) {
    auto frame = icon->frame();
    double side = std::max(frame.width(), frame.height());
    ask.targetView = icon;
    ask.rect = {{frame.midX() - side / 2, frame.midY() - side / 2}, {side, side}};
    ask.cornerRadius = side / 2;
  }
  ask.alignment = 34;
  ask.text = "提问本题";

  HintArgs slide;
  slide.kind = HintKindPointer;
  slide.alignment = 2;
  slide.text = "左划切换下一题";
  slide.imageName = "icon_hint_slide_to_next";

  hintView_ = HintView::makeWithHintArgs({ask, slide});
  if (hintView_) hintView_->show();
  // Cleared even if no hint view was made, so the hint is tried once.
  ZelvoUserDefaults::insertBool(false, kFirstVisitKey);
}

}  // namespace zelvo
