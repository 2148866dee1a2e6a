/*
 * Builds and runs two reminder pages that share one layout, one count text and one way of handling
 * clicks. On each page loadView has buildReminderPage create the labels and buttons, and
 * viewDidLoad then fills in texts, colours and click positions, so loadView must have run first. A
 * click on a button comes back through controlContainerDidClick, where the button's position
 * decides whether the page closes. The pages differ in how they hold their views: one owns them,
 * the other keeps weak references and relies on the view tree.
 */
#include "src/practice/screens/plan_reminder_pages.h"

#include <string>

#include "platform/foundation/clock.h"
#include "platform/graphics/font.h"
#include "src/core/model/color_tool.h"
#include "src/core/model/date_tool.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/frame/screen_classes.h"

namespace zelvo {

ZELVO_SCREEN(NotificationPlanController)

using platform::CGRect;
using platform::UIColor;

namespace {
constexpr std::uint32_t kGreetingBlue = 0xFF01A3EF;
constexpr std::uint32_t kOlderPageBlue = 0xFF0099FE;
constexpr std::uint32_t kExerNowTitle = 0xFFB28500;
constexpr std::uint32_t kExerNowFill = 0xFFFFDC73;
constexpr std::uint32_t kCancelTitle = 0xFF999999;
constexpr std::uint32_t kCancelFill = 0xFFDDDDDD;
constexpr double kButtonWidth = 200;
constexpr double kButtonHeight = 44;

// Carries strong references out of buildReminderPage, so a page can choose to own the views or
// only watch them. The root view holds them too by then.
struct ReminderViews {
  std::shared_ptr<platform::UILabel> timeLabel;
  std::shared_ptr<platform::UILabel> exerCountLabel;
  std::shared_ptr<RoundCornerButton> exerNowButton;
  std::shared_ptr<RoundCornerButton> cancelButton;
};

// Only the width is flexible, so the label keeps its top and height while the centred text stays
// in the middle of a wider page.
std::shared_ptr<platform::UILabel> makeWhiteLabel(const CGRect& frame, const std::string& text, double size) {
  auto label = std::make_shared<platform::UILabel>(frame);
  label->setText(text);
  label->setFont(platform::UIFont::systemFontOfSize(size));
  label->setTextColor(UIColor::whiteColor());
  label->setTextAlignment(platform::NSTextAlignment::Center);
  label->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth);
  return label;
}

// The interface of both pages: the time large in the upper half, the count under it, the two
// buttons one above the other in the lower half.
ReminderViews buildReminderPage(platform::UIView& root) {
  const CGRect bounds = root.bounds();
  // Centres the fixed-width buttons: on a page 320 wide, (320 - 200) / 2 puts them at x = 60.
  const double buttonX = (bounds.width() - kButtonWidth) / 2;
  ReminderViews views;
  views.timeLabel = makeWhiteLabel(CGRect::make(0, 120, bounds.width(), 64), "12:30", 56);
  views.exerCountLabel = makeWhiteLabel(CGRect::make(0, 196, bounds.width(), 26), "", 18);
  // Both buttons are placed from the bottom edge. At a height of 568 this one spans 368 to 412 and
  // the next 428 to 472, which leaves a gap of 16.
  views.exerNowButton = std::make_shared<RoundCornerButton>(
      CGRect::make(buttonX, bounds.height() - 200, kButtonWidth, kButtonHeight));
  views.cancelButton = std::make_shared<RoundCornerButton>(
      CGRect::make(buttonX, bounds.height() - 140, kButtonWidth, kButtonHeight));
  for (auto& button : {views.exerNowButton, views.cancelButton}) {
    // With both sides and the top flexible, a resize keeps the buttons' size, their centring and
    // their distance from the bottom.
    button->setAutoresizingMask(platform::UIViewAutoresizingFlexibleLeftMargin |
                                platform::UIViewAutoresizingFlexibleRightMargin |
                                platform::UIViewAutoresizingFlexibleTopMargin);
  }
  root.addSubview(views.timeLabel);
  root.addSubview(views.exerCountLabel);
  root.addSubview(views.exerNowButton);
  root.addSubview(views.cancelButton);
  return views;
}

// Both counts are cut to 32-bit whole numbers before printing, so 12 answers of a target of 30
// read "已做题数:12/30".
std::string exerciseCountText() {
  return "已做题数:" + std::to_string(static_cast<std::int32_t>(ZelvoUserDefaults::getPlanAnswerCount())) + "/" +
         std::to_string(static_cast<std::int32_t>(ZelvoUserDefaults::getPlanTargetAnswerCount()));
}

// The positions set here are what closesThePage compares later; a button without one of them would
// not close the page.
void placeButtons(const std::weak_ptr<ControlContainerDelegate>& delegate, RoundCornerButton& exerNow,
                  RoundCornerButton& cancel) {
  exerNow.setDelegate(delegate);
  exerNow.setPositionForSuperView(NotificationPlanController::kExerNowPosition);
  cancel.setDelegate(delegate);
  cancel.setPositionForSuperView(NotificationPlanController::kCancelPosition);
}

// Accepts either button's position and nothing else, so a click from another container leaves the
// page open.
bool closesThePage(const ControlContainer& container) {
  const auto position = container.positionForSuperView();
  return position == NotificationPlanController::kExerNowPosition ||
         position == NotificationPlanController::kCancelPosition;
}
}  // namespace

void NotificationPlanController::loadView() {
  BaseThemeController::loadView();
  auto views = buildReminderPage(*view());
  timeLabel_ = views.timeLabel;
  exerCountLabel_ = views.exerCountLabel;
  exerNowButton_ = views.exerNowButton;
  cancelButton_ = views.cancelButton;
}

void NotificationPlanController::viewDidLoad() {
  BaseThemeController::viewDidLoad();
  view()->setBackgroundColor(ColorTool::colorFromHex(kGreetingBlue));
  exerCountLabel_->setText(exerciseCountText());
  // The radius is half the button's height, 44 / 2 = 22, which makes the ends full half circles.
  // It is read from the frame that loadView set.
  exerNowButton_->reinitWithTitle("马上做题", exerNowButton_->frame().height() / 2, ColorTool::colorFromHex(kExerNowTitle),
                                  ColorTool::colorFromHex(kExerNowFill));
  cancelButton_->reinitWithTitle("偷懒不做", cancelButton_->frame().height() / 2, ColorTool::colorFromHex(kCancelTitle),
                                 ColorTool::colorFromHex(kCancelFill));
  placeButtons(sharedAs<NotificationPlanController>(), *exerNowButton_, *cancelButton_);
}

void NotificationPlanController::controlContainerDidClick(ControlContainer& container) {
  if (closesThePage(container)) backButtonClick();
}

void PlanNotificationController::loadView() {
  BaseThemeController::loadView();
  view()->setBackgroundColor(ColorTool::colorFromHex(kOlderPageBlue));
  auto views = buildReminderPage(*view());
  // The fields are weak, so once the local struct is gone the views live on through the root view.
  // Taking one out of the view tree can turn its accessor null.
  timeLabel_ = views.timeLabel;
  exerCountLabel_ = views.exerCountLabel;
  exerNowButton_ = views.exerNowButton;
  cancelButton_ = views.cancelButton;
}

void PlanNotificationController::viewDidLoad() {
  BaseThemeController::viewDidLoad();
  exerCountLabel()->setText(exerciseCountText());
  timeLabel()->setText(DateTool::getTimeString(platform::clock().wallNow(), "HH:mm"));
  // One row per button, so that both go through the same dressing steps below and differ only in
  // title and colours.
  struct Dress {
    std::shared_ptr<RoundCornerButton> button;
    const char* title;
    std::uint32_t titleColor, fill;
  };
  for (const Dress& dress : {Dress{exerNowButton(), "马上做题", kExerNowTitle, kExerNowFill},
                             Dress{cancelButton(), "偷懒不做", kCancelTitle, kCancelFill}}) {
    dress.button->setTitle(dress.title);
    dress.button->setTitleColor(ColorTool::colorFromHex(dress.titleColor));
    dress.button->setBackgroundColor(ColorTool::colorFromHex(dress.fill));
    dress.button->setCornerRadius(dress.button->frame().height() / 2);
  }
  // Both pages use the position constants of NotificationPlanController, which lets them share
  // closesThePage.
  placeButtons(sharedAs<PlanNotificationController>(), *exerNowButton(), *cancelButton());
}

void PlanNotificationController::controlContainerDidClick(ControlContainer& container) {
  if (closesThePage(container)) backButtonClick();
}

}  // namespace zelvo
