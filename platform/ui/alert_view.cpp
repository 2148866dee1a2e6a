/*
 * Shows a card of text and buttons in its own window and reports each stage to a weakly held
 * delegate. The button views are built from titles_ in the same order, so one index serves both
 * lists. show sets window_, which marks the alert as visible; a tap goes through clicked to
 * dismissWithClickedButtonIndex, where dismissing_ blocks further taps and dismissals until the
 * closing step resets it. A tapped alert reports the click first, then will dismiss, then did
 * dismiss.
 */
#include "platform/ui/alert_view.h"

#include <cmath>

#include "platform/foundation/run_loop.h"
#include "platform/ui/screen.h"

namespace zelvo::platform {

namespace {
constexpr double kCardWidth = 270;
constexpr double kButtonHeight = 44;
constexpr double kPadding = 16;
}  // namespace

UIAlertView::UIAlertView(std::optional<std::string> title, std::optional<std::string> message,
                         std::weak_ptr<UIAlertViewDelegate> delegate, std::optional<std::string> cancelButtonTitle,
                         std::vector<std::string> otherButtonTitles)
    : UIView(UIScreen::mainScreen().bounds()),
      title_(std::move(title)),
      message_(std::move(message)),
      delegate_(std::move(delegate)) {
  setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
  card_ = std::make_shared<UIView>();
  card_->setBackgroundColor(UIColor::colorWithWhite(0.97, 1));
  card_->layer().setCornerRadius(13);
  card_->setClipsToBounds(true);
  addSubview(card_);
  titleLabel_ = std::make_shared<UILabel>();
  titleLabel_->setFont(UIFont::boldSystemFontOfSize(17));
  titleLabel_->setTextAlignment(NSTextAlignment::Center);
  titleLabel_->setNumberOfLines(0);
  titleLabel_->setText(title_);
  messageLabel_ = std::make_shared<UILabel>();
  messageLabel_->setFont(UIFont::systemFontOfSize(13));
  messageLabel_->setTextAlignment(NSTextAlignment::Center);
  messageLabel_->setNumberOfLines(0);
  messageLabel_->setText(message_);
  card_->addSubview(titleLabel_);
  card_->addSubview(messageLabel_);
  if (cancelButtonTitle) {
    titles_.push_back(*cancelButtonTitle);
    cancelIndex_ = 0;
  }
  for (auto& t : otherButtonTitles) titles_.push_back(t);
  rebuildButtons();
}

UIAlertView::~UIAlertView() = default;

void UIAlertView::setTitle(std::optional<std::string> title) {
  title_ = std::move(title);
  titleLabel_->setText(title_);
  setNeedsLayout();
}

void UIAlertView::setMessage(std::optional<std::string> message) {
  message_ = std::move(message);
  messageLabel_->setText(message_);
  setNeedsLayout();
}

std::int64_t UIAlertView::addButtonWithTitle(const std::string& title) {
  titles_.push_back(title);
  rebuildButtons();
  return numberOfButtons() - 1;
}

std::optional<std::string> UIAlertView::buttonTitleAtIndex(std::int64_t index) const {
  if (index < 0 || index >= numberOfButtons()) return std::nullopt;
  return titles_[static_cast<std::size_t>(index)];
}

// With a cancel button at 0 the others start at 1, and without one they start at 0. The result is
// -1 when no button stands at that place, as in an alert with only a cancel button.
std::int64_t UIAlertView::firstOtherButtonIndex() const {
  std::int64_t first = cancelIndex_ == 0 ? 1 : 0;
  return first < numberOfButtons() ? first : -1;
}

std::shared_ptr<UIButton> UIAlertView::buttonViewAtIndex(std::int64_t index) const {
  if (index < 0 || index >= static_cast<std::int64_t>(buttons_.size())) return nullptr;
  return buttons_[static_cast<std::size_t>(index)];
}

// Replaces every button view, so a pointer obtained earlier from buttonViewAtIndex no longer
// belongs to the alert after a button is added.
void UIAlertView::rebuildButtons() {
  for (auto& b : buttons_) b->removeFromSuperview();
  buttons_.clear();
  for (std::size_t i = 0; i < titles_.size(); ++i) {
    auto button = std::make_shared<UIButton>(CGRect{}, UIButtonType::System);
    button->setTitle(titles_[i], UIControlStateNormal);
    if (static_cast<std::int64_t>(i) == cancelIndex_) button->titleLabel()->setFont(UIFont::boldSystemFontOfSize(17));
    auto index = static_cast<std::int64_t>(i);
    // The handler holds a raw this, because a shared pointer here would make the alert own itself
    // through its buttons. The life token tells it whether the alert still exists.
    button->addTarget([this, index, life = lifeToken()](UIControl&, UIEvent*) {
      if (!life.expired()) clicked(index);
    }, UIControlEventTouchUpInside);
    buttons_.push_back(button);
    card_->addSubview(button);
  }
  setNeedsLayout();
}

// Stacks title, message and buttons downwards, with y ending as the card's height. For a title 20
// high, a message 16 high and two buttons, y goes 16, 40, 72 and then 116. An empty title of zero
// height also drops the gap of 4 below it.
void UIAlertView::layoutSubviews() {
  CGRect b = bounds();
  double inner = kCardWidth - 2 * kPadding;
  double y = kPadding;
  CGSize ts = titleLabel_->sizeThatFits({inner, 0});
  titleLabel_->setFrame(CGRect::make(kPadding, y, inner, ts.height));
  y += ts.height + (ts.height > 0 ? 4 : 0);
  CGSize ms = messageLabel_->sizeThatFits({inner, 0});
  messageLabel_->setFrame(CGRect::make(kPadding, y, inner, ms.height));
  y += ms.height + kPadding;
  bool sideBySide = buttons_.size() == 2;
  if (sideBySide) {
    // The cancel button goes on the left, as the platform lays two buttons out.
    for (std::size_t i = 0; i < 2; ++i) {
      buttons_[i]->setFrame(CGRect::make(kCardWidth / 2 * static_cast<double>(i), y, kCardWidth / 2, kButtonHeight));
    }
    y += kButtonHeight;
  } else {
    for (auto& button : buttons_) {
      button->setFrame(CGRect::make(0, y, kCardWidth, kButtonHeight));
      y += kButtonHeight;
    }
  }
  // Rounding keeps the card's origin on whole points when the space left over is odd.
  card_->setFrame(CGRect::make(std::round((b.width() - kCardWidth) / 2), std::round((b.height() - y) / 2), kCardWidth, y));
}

void UIAlertView::show() {
  if (window_) return;
  // The window takes a shared pointer to the alert, so an alert that cannot supply one is not
  // shown.
  auto self = sharedAs<UIAlertView>();
  if (!self) return;
  window_ = std::make_shared<UIWindow>();
  window_->setWindowLevel(UIWindowLevelAlert);
  setFrame(window_->bounds());
  window_->addSubview(self);
  layoutIfNeeded();
  if (auto d = delegate()) d->willPresentAlertView(*this);
  window_->makeKeyAndVisible();
  // An animated dismissal leaves the alert's own alpha at 0, so it is restored here in case the
  // alert is shown again. The card starts at 0 to fade in.
  UIView::performWithoutAnimation([&] {
    setAlpha(1);
    card_->setAlpha(0);
  });
  auto life = lifeToken();
  UIView::animateWithDuration(kAlertAnimationDuration, [&] { card_->setAlpha(1); }, [this, life](bool) {
    // The alert may be gone or already closing when the fade ends, and then did present is not
    // reported.
    if (life.expired() || dismissing_) return;
    if (auto d = delegate()) d->didPresentAlertView(*this);
  });
}

void UIAlertView::clicked(std::int64_t index) {
  if (dismissing_) return;
  // Holds the alert through the delegate call, which may drop the last outside reference. If the
  // delegate dismisses the alert itself, the call below finds it closing or closed and returns.
  auto keep = sharedAs<UIAlertView>();
  if (auto d = delegate()) d->alertViewClickedButtonAtIndex(*this, index);
  dismissWithClickedButtonIndex(index, true);
}

void UIAlertView::dismissWithClickedButtonIndex(std::int64_t index, bool animated) {
  if (!window_ || dismissing_) return;
  dismissing_ = true;
  auto keep = sharedAs<UIAlertView>();
  if (auto d = delegate()) d->alertViewWillDismissWithButtonIndex(*this, index);
  // The captured keep owns the alert until the fade is over, even if the caller has released it.
  auto finish = [this, keep, index] {
    if (!window_) return;
    // State is cleared before the delegate is told, so inside did dismiss the alert counts as not
    // visible and can be shown again. The local pointer keeps the window alive while it is hidden
    // and emptied.
    auto window = std::move(window_);
    window_.reset();
    dismissing_ = false;
    window->setHidden(true);
    removeFromSuperview();
    if (auto d = delegate()) d->alertViewDidDismissWithButtonIndex(*this, index);
  };
  if (!animated) return finish();
  UIView::animateWithDuration(kAlertAnimationDuration, [&] { card_->setAlpha(0); setAlpha(0); },
                              [finish](bool) { finish(); });
}

}  // namespace zelvo::platform
