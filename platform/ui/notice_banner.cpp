/*
 * Keeps one small window across the top of the screen in step with the list of shown local
 * notifications. Each change of the list, and the installation itself, runs refresh, which puts
 * the first notice on the button or hides the window. A tap hands that notice to
 * ApplicationEvents, and the banner moves on when the list changes in turn.
 */
#include "platform/ui/notice_banner.h"

#include "platform/foundation/shared_instance.h"
#include "platform/ui/application_events.h"
#include "platform/ui/button.h"
#include "platform/ui/local_notification_center.h"
#include "platform/ui/screen.h"

namespace zelvo::platform {

namespace {
constexpr double kMargin = 8;

std::string noticeText(const UILocalNotification& notice) {
  const auto& title = notice.alertTitle();
  const auto& body = notice.alertBody();
  // A title and a body take a line each, matching the label's two lines. With only one of them
  // that text stands alone, and with neither the result is empty.
  if (title && body) return *title + "\n" + *body;
  return title ? *title : body.value_or("");
}
}  // namespace

NoticeBanner& NoticeBanner::shared() {
  static SharedInstance<NoticeBanner> shared;
  return shared.get();
}

NoticeBanner::NoticeBanner() {
  const double width = UIScreen::mainScreen().bounds().width();
  window_ = std::make_shared<UIWindow>(CGRect::make(0, 0, width, kHeight));
  // Above the app, its alerts and the status bar, as the system's own banners are.
  window_->setWindowLevel(UIWindowLevelAlert + 1);
  window_->setBackgroundColor(UIColor::clearColor());
  // Inset by the margin on all sides: a 320-point screen gives a button of 304 by 56 at (8, 8).
  button_ = std::make_shared<UIButton>(CGRect::make(kMargin, kMargin, width - 2 * kMargin, kHeight - 2 * kMargin));
  button_->setBackgroundColor(UIColor::colorWithWhite(0.1, 0.9));
  button_->layer().setCornerRadius(10);
  button_->setClipsToBounds(true);
  button_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  button_->titleLabel()->setFont(UIFont::systemFontOfSize(14));
  button_->titleLabel()->setNumberOfLines(2);
  button_->addTarget([this](UIControl&, UIEvent*) { open(); }, UIControlEventTouchUpInside);
  window_->addSubview(button_);
}

// Others may hold the window through window(), so it is hidden explicitly.
NoticeBanner::~NoticeBanner() { window_->setHidden(true); }

void NoticeBanner::install() {
  shownChanged_ = observeNotification(LocalNotificationCenterShownDidChangeNotification,
                                      [this](const NSNotification&) { refresh(); });
  // Notices may already be waiting, and no change would announce those.
  refresh();
}

void NoticeBanner::refresh() {
  const auto& shown = LocalNotificationCenter::shared().shown();
  notice_ = shown.empty() ? nullptr : shown.front();
  if (notice_) button_->setTitle(noticeText(*notice_), UIControlStateNormal);
  // Shown without becoming the key window: typing stays with the app.
  window_->setHidden(!notice_);
}

void NoticeBanner::open() {
  // Taking it off the shown list refreshes the banner.
  if (auto notice = notice_) ApplicationEvents::openLocalNotification(notice);
}

}  // namespace zelvo::platform
