/*
 * Builds a complete dialog card in the constructor, working downwards: the content's height places
 * the confirm button, that button's bottom edge places the extra buttons, and the last bottom edge
 * gives the card its height. The finished card then goes to the popup base through setContentView.
 * Later taps arrive in controlContainerDidClick, which tells the buttons apart by the sign given
 * to them here and passes the tap to a weakly held delegate. Nothing here lays the card out again,
 * so the content view needs its final size before the dialog is made.
 */
#include "src/controls/icon_dialog_view.h"

#include <cmath>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "src/controls/overlay_support.h"
#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CGRect;
using platform::UIView;

namespace {
// The badge reaches down to 35 (-35 + 70), so content starting at 55 leaves 20 points under it.
constexpr double kContentTop = 55;
constexpr double kButtonGap = 20;
constexpr double kBottomMargin = 15;
constexpr std::uint32_t kConfirmColor = 0xFFFFCC00;
constexpr std::uint32_t kExtraTextColor = 0xFF5C5C5C;

std::shared_ptr<UIView> makeBadge(std::shared_ptr<const platform::UIImage> image) {
  // Centred on the card, as 90 + 70 / 2 = 125 is half of 250, with its upper half standing above
  // the card's top edge.
  auto badge = std::make_shared<UIView>(CGRect::make(90, -35, 70, 70));
  // The shadow sits on an outer view that does not clip, because clipping would cut the shadow
  // away. The circle inside does the clipping.
  badge->layer().setShadowColor(platform::UIColor::blackColor());
  badge->layer().setShadowOpacity(0.1);
  badge->layer().setShadowRadius(1);
  badge->layer().setShadowOffset({0, 2});
  auto circle = std::make_shared<UIView>(CGRect::make(5, 5, 60, 60));
  circle->setBackgroundColor(platform::UIColor::whiteColor());
  circle->layer().setCornerRadius(30);
  circle->setClipsToBounds(true);
  auto icon = std::make_shared<platform::UIImageView>(CGRect::make(5, 5, 50, 50));
  icon->setImage(std::move(image));
  icon->layer().setCornerRadius(25);
  icon->setClipsToBounds(true);
  icon->setBackgroundColor(themeColor(ThemeColor::Accent));
  circle->addSubview(icon);
  badge->addSubview(circle);
  return badge;
}
}  // namespace

std::shared_ptr<IconDialogView> IconDialogView::makeDialogWithIcon(std::shared_ptr<const platform::UIImage> icon,
                                                                   std::shared_ptr<UIView> contentView,
                                                                   const std::string& buttonTitle,
                                                                   const std::vector<std::string>& extraButtons) {
  return std::make_shared<IconDialogView>(std::move(icon), std::move(contentView), buttonTitle, extraButtons);
}

IconDialogView::IconDialogView(std::shared_ptr<const platform::UIImage> icon, std::shared_ptr<UIView> contentView,
                               const std::string& buttonTitle, const std::vector<std::string>& extraButtons)
    : PopupView(Look{.blurRadius = 12, .coverAlpha = 0.5}) {
  setFrame(platform::UIScreen::mainScreen().bounds());
  auto card = std::make_shared<UIView>();
  badge_ = makeBadge(std::move(icon));
  card->addSubview(badge_);

  // A missing content view counts as zero size, which puts the confirm button at 55 + 0 + 20 = 75;
  // content 100 high puts it at 175.
  const auto contentSize = contentView ? contentView->frame().size : platform::CGSize{};
  if (contentView) {
    // Just the size of the caller's frame is kept. Its origin is replaced to centre the view
    // across the card.
    contentView->setFrame(CGRect::make(kCardWidth / 2 - contentSize.width / 2, kContentTop, contentSize.width,
                                       contentSize.height));
    card->addSubview(contentView);
  }

  confirmButton_ = std::make_shared<ControlContainer>(
      CGRect::make(50, kContentTop + contentSize.height + kButtonGap, 150, 44));
  // Half of the 44-point height, so the button's ends are full half circles.
  confirmButton_->layer().setCornerRadius(22);
  confirmButton_->setClipsToBounds(true);
  confirmButton_->setBackgroundColor(ColorTool::colorFromHex(kConfirmColor));
  confirmButton_->setDelegate(itemDelegate());
  confirmButton_->setSign(kConfirmSign);
  auto confirmLabel = std::make_shared<platform::UILabel>(confirmButton_->bounds());
  confirmLabel->setTextAlignment(platform::NSTextAlignment::Center);
  confirmLabel->setFont(platform::UIFont::systemFontOfSize(18));
  confirmLabel->setTextColor(platform::UIColor::whiteColor());
  confirmLabel->setText(buttonTitle);
  confirmButton_->addSubview(confirmLabel);
  card->addSubview(confirmButton_);

  // The card ends 15 points below its last button, the confirm button included.
  double lastBottom = confirmButton_->frame().maxY();
  for (std::size_t i = 0; i < extraButtons.size(); ++i) {
    auto label = std::make_shared<platform::UILabel>();
    label->setText(extraButtons[i]);
    label->setFont(platform::UIFont::systemFontOfSize(14));
    label->setTextColor(ColorTool::colorFromHex(kExtraTextColor));
    label->setTextAlignment(platform::NSTextAlignment::Center);
    // The huge bounds leave the title unconstrained, so the fit is its natural size. The button
    // below is 10 larger each way, which the label's 5, 5 origin splits evenly.
    auto fit = label->sizeThatFits({99999, 99999});
    label->setFrame(CGRect::make(5, 5, fit.width, fit.height));
    // With no content view the confirm button ends at 119. A title fitting 60 by 17 then gives a
    // button 70 by 27 at x 90, y 134, and the next one starts at 161. The offset uses the button's
    // own height, so rows meet edge to edge when their titles fit to equal heights.
    auto button = std::make_shared<ControlContainer>(
        CGRect::make(kCardWidth / 2 - (fit.width + 10) / 2,
                     confirmButton_->frame().maxY() + 15 + static_cast<double>(i) * (fit.height + 10), fit.width + 10,
                     fit.height + 10));
    button->setBackgroundColor(platform::UIColor::clearColor());
    button->setDelegate(itemDelegate());
    button->setSign(kExtraSign);
    // The index in extraButtons, which the delegate gets back as the position.
    button->setPositionForSuperView(static_cast<std::int64_t>(i));
    button->addSubview(label);
    card->addSubview(button);
    extraButtons_.push_back(button);
    lastBottom = button->frame().maxY();
  }
  const double height = std::floor(lastBottom + kBottomMargin);

  // The frame has to be set before card->bounds() is read for the white background below.
  card->setFrame(CGRect::make(0, 0, kCardWidth, height));
  setBackgroundColor(platform::UIColor::clearColor());
  contentBackgroundView_ = std::make_shared<UIView>(card->bounds());
  contentBackgroundView_->layer().setCornerRadius(8);
  contentBackgroundView_->setClipsToBounds(true);
  contentBackgroundView_->setBackgroundColor(platform::UIColor::whiteColor());
  // Goes in at index 0 because the badge, content and buttons are already there and must stay
  // above it. The rounding and clipping are on this view and not on the card, which lets the badge
  // stand out over the top edge.
  card->insertSubview(contentBackgroundView_, 0);
  setContentView(card);
}

// The delegate is locked for the length of the call. Without one, or with an unknown sign, the tap
// has no effect.
void IconDialogView::controlContainerDidClick(ControlContainer& item) {
  auto d = delegate();
  if (!d) return;
  if (item.sign() == kConfirmSign) {
    d->iconDialogViewDidClickAtConfirmButton(*this);
  } else if (item.sign() == kExtraSign) {
    d->iconDialogViewDidClickExtraButtonAtPosition(*this, static_cast<std::int32_t>(item.positionForSuperView()));
  }
}

}  // namespace zelvo
