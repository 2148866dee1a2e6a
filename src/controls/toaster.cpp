/*
 * Builds a toast's views and its entry and exit animations in the constructor, then positions the
 * finished toast on request. The style picks default colours and margins, options replace them,
 * and buildBox or buildBanner sizes the content from the measured text. The three show methods
 * differ only in how they compute a frame; each ends in place, which moves the cover and queues
 * the toast. The content keeps its origin inside the cover, so only the cover is positioned.
 */
#include "src/controls/toaster.h"

#include "platform/ui/application.h"
#include "src/controls/overlay_support.h"
#include "src/controls/toaster_manager.h"
#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CABasicAnimation;
using platform::CAMediaTimingFunction;
using platform::CGAffineTransform;
using platform::CGRect;
using platform::UIEdgeInsets;

namespace {

constexpr double kBoxMinimumHeight = 44;
constexpr double kBannerMinimumHeight = 32;
// Room for both sides together: in a window 320 wide a box grows to at most 296, leaving 12 on
// each side when centred.
constexpr double kBoxSideRoom = 24;
constexpr double kIconSize = 16;
// Kept free when the text is wrapped, 4 more than the icon and gap take, so a full line still
// leaves 2 points at each end with the default insets.
constexpr double kIconRoom = 28;
// The 16-point icon plus 8 points between it and the text.
constexpr double kIconAndGap = 24;
constexpr double kUnlimitedHeight = 99999;

// The leading CC is the alpha, 204 of 255, so these backgrounds are 80 percent opaque.
std::uint32_t bannerColor(std::int32_t context) {
  switch (context) {
    case ToastContextPositive:
    case ToastContextPlain: return 0xCC00CC9C;
    case ToastContextNegative: return 0xCCFF7373;
    default: return 0xCCFFFFFF;
  }
}

std::shared_ptr<CABasicAnimation> linearAnimation(const std::string& key, platform::LayerValue from,
                                                  platform::LayerValue to, bool held) {
  auto animation = CABasicAnimation::animationWithKeyPath(key);
  animation->fromValue = std::move(from);
  animation->toValue = std::move(to);
  animation->duration = Toaster::kAnimationDuration;
  animation->timingFunction = CAMediaTimingFunction::functionWithName(CAMediaTimingFunction::Name::Linear);
  // Forwards fill and staying attached keep the last value showing after the animation ends.
  // Without them the layer would jump back to its own value, so a toast that had just faded out
  // would reappear until its view was removed. An entry animation ends at the layer's normal value
  // and needs neither.
  if (held) {
    animation->fillMode = platform::CAFillMode::Forwards;
    animation->removedOnCompletion = false;
  }
  return animation;
}

}  // namespace

std::shared_ptr<Toaster> Toaster::makeToastWithStyle(std::int32_t style, std::int32_t context,
                                                     std::optional<std::string> content, const ToastOptions& options) {
  // Ownership by a shared_ptr is required, since place calls shared_from_this.
  return std::make_shared<Toaster>(style, context, std::move(content), options);
}

Toaster::Toaster(std::int32_t style, std::int32_t context, std::optional<std::string> content,
                 const ToastOptions& options)
    : style_(style), context_(context), contentText_(content.value_or("")) {
  contentView_ = std::make_shared<platform::UIView>();
  contentCover_ = std::make_shared<platform::UIView>();
  contentLabel_ = std::make_shared<platform::UILabel>();

  // These defaults remain for a style that is neither box nor banner. Such a toast gets no label
  // in its content view, an empty frame and null animations.
  std::uint32_t background = 0xCCFFFFFF;
  double minimumHeight = 0;
  UIEdgeInsets insets{12, 12, 12, 12};
  if (style == ToastStyleBox) {
    background = 0xCC000000;
    minimumHeight = kBoxMinimumHeight;
  } else if (style == ToastStyleBanner) {
    background = bannerColor(context);
    minimumHeight = kBannerMinimumHeight;
    insets = {12, 0, 12, 0};
  }
  double fontSize = options.fontSize.value_or(16);
  // Options are applied before building, because the insets decide how the text wraps and how
  // large the content becomes.
  if (options.backgroundColor) background = *options.backgroundColor;
  if (options.insets) insets = *options.insets;

  auto key = platform::UIApplication::sharedApplication().keyWindow();
  // The width is read once, so the layout stays fitted to the key window as it was when the toast
  // was made.
  double windowWidth = key ? key->bounds().width() : 0;

  contentView_->layer().setBackgroundColor(ColorTool::colorFromHex(background));
  contentLabel_->setFont(platform::UIFont::systemFontOfSize(fontSize));
  contentLabel_->setTextColor(ColorTool::colorFromHex(0xFFFFFFFF));
  contentLabel_->setText(contentText_);
  // Zero lifts the line limit, so long text wraps and adds height.
  contentLabel_->setNumberOfLines(0);

  if (style == ToastStyleBox) {
    buildBox(windowWidth, insets, minimumHeight);
  } else if (style == ToastStyleBanner) {
    buildBanner(windowWidth, insets, minimumHeight);
  }
  // Copied after the build, when the content has its final size. Clipping then hides a banner's
  // content wherever its slide carries it outside the cover.
  contentCover_->setFrame(contentView_->frame());
  contentCover_->setClipsToBounds(true);
  contentCover_->addSubview(contentView_);
}

void Toaster::buildBox(double windowWidth, const UIEdgeInsets& insets, double minimumHeight) {
  // With insets of 12 in a window 320 wide, the text wraps at 320 − 24 − 24 = 272.
  auto size = contentLabel_->sizeThatFits(
      {windowWidth - kBoxSideRoom - insets.left - insets.right, kUnlimitedHeight});
  double width = insets.left + size.width + insets.right;
  // Compares the text alone, without insets: text 40 high stays in a 44-point box with 2 points
  // above and below, while text 50 high gives 12 + 50 + 12 = 74.
  bool tall = size.height > minimumHeight;
  double height = tall ? insets.top + size.height + insets.bottom : minimumHeight;
  double y = tall ? insets.top : (minimumHeight - size.height) / 2;
  contentLabel_->setFrame(CGRect::make((width - size.width) / 2, y, size.width, size.height).integral());
  contentView_->setFrame(CGRect::make(0, 0, width, height).integral());
  contentView_->setClipsToBounds(true);
  contentView_->layer().setCornerRadius(12);
  contentView_->addSubview(contentLabel_);
  startAnimation_ = linearAnimation("opacity", 0.0, 1.0, false);
  endAnimation_ = linearAnimation("opacity", 1.0, 0.0, true);
}

void Toaster::buildBanner(double windowWidth, const UIEdgeInsets& insets, double minimumHeight) {
  // A context outside the three known values also gets an image view, which takes its room but has
  // no image.
  bool withIcon = context_ != ToastContextPlain;
  if (withIcon) {
    contentImageView_ = std::make_shared<platform::UIImageView>();
    if (context_ == ToastContextPositive) {
      contentImageView_->setImage(platform::UIImage::imageNamed("icon_toast_positive"));
    } else if (context_ == ToastContextNegative) {
      contentImageView_->setImage(platform::UIImage::imageNamed("icon_toast_negative"));
    }
  }
  double room = windowWidth - insets.left - insets.right - (withIcon ? kIconRoom : 0);
  auto size = contentLabel_->sizeThatFits({room, kUnlimitedHeight});
  bool tall = size.height > minimumHeight;
  double height = tall ? insets.top + size.height + insets.bottom : minimumHeight;
  double x = (windowWidth - size.width) / 2;
  if (withIcon) {
    double group = size.width + kIconAndGap;
    // Icon and text are centred as one group: text 100 wide in 320 makes a group of 124 starting
    // at 98, with the text at 122.
    double groupX = (windowWidth - group) / 2;
    contentImageView_->setFrame(CGRect::make(groupX, (height - kIconSize) / 2, kIconSize, kIconSize));
    x = groupX + kIconAndGap;
  }
  double y = tall ? insets.top : (minimumHeight - size.height) / 2;
  contentLabel_->setFrame(CGRect::make(x, y, size.width, size.height).integral());
  contentView_->setFrame(CGRect::make(0, 0, windowWidth, height).integral());
  if (contentImageView_) contentView_->addSubview(contentImageView_);
  contentView_->addSubview(contentLabel_);
  // Read back after rounding, so the slide covers the full height: 62.4 becomes 63, and a shift of
  // 62.4 would leave a sliver showing.
  double shown = contentView_->frame().height();
  auto above = CGAffineTransform::makeTranslation(0, -shown);
  startAnimation_ = linearAnimation("transform", above, CGAffineTransform::identity(), false);
  endAnimation_ = linearAnimation("transform", CGAffineTransform::identity(), above, true);
}

void Toaster::show() {
  // The setters can replace either view with null, and then there is nothing to place.
  if (!contentCover_ || !contentView_) return;
  auto window = lastWindow();
  CGRect b = window ? window->bounds() : CGRect{};
  auto size = contentView_->frame().size;
  place(CGRect::make((b.width() - size.width) / 2, (b.height() - size.height) / 2, size.width, size.height));
}

void Toaster::showAtY(double y) {
  if (!contentCover_ || !contentView_) return;
  auto window = lastWindow();
  double w = window ? window->bounds().width() : 0;
  auto size = contentView_->frame().size;
  place(CGRect::make((w - size.width) / 2, y, size.width, size.height));
}

void Toaster::showFor(const platform::UIView& view, std::int32_t alignment) {
  if (!contentCover_ || !contentView_) return;
  auto* parent = view.superviewPointer();
  if (!parent) return;
  // A view's frame is in its superview's coordinates, so the conversion starts from the parent; a
  // null target means window coordinates.
  auto origin = parent->convertPointToView(view.frame().origin, nullptr);
  auto size = contentView_->frame().size;
  CGRect f = view.frame();
  double x, y;
  // The centre flag wins over both lower nibbles.
  if (((alignment >> 8) & 0xF) == 1) {
    x = origin.x + (f.width() - size.width) / 2;
    y = origin.y + (f.height() - size.height) / 2;
  } else {
    // For a view 80 by 40 at (100, 200) and a toast 60 wide, 0x12 means right and top: x = 100 +
    // 80 − 60 = 120 and y = 200.
    switch (alignment & 0xF) {
      case 1: x = origin.x; break;
      case 2: x = origin.x + f.width() - size.width; break;
      default: x = origin.x + (f.width() - size.width) / 2; break;
    }
    switch ((alignment >> 4) & 0xF) {
      case 1: y = origin.y; break;
      case 2: y = origin.y + f.height() - size.height; break;
      default: y = origin.y + (f.height() - size.height) / 2; break;
    }
  }
  place(CGRect::make(x, y, size.width, size.height));
}

void Toaster::place(const CGRect& frame) {
  // The frame is set before queueing, so the manager receives a toast already in position.
  contentCover_->setFrame(frame.integral());
  ToasterManager::sharedManager().addToQueue(shared_from_this());
}

std::shared_ptr<platform::UIView> ToastWindow::hitTest(platform::CGPoint, const platform::UIEvent*) {
  // Neither argument is used, so views inside this window are never found as touch targets through
  // it.
  return platform::UIApplication::sharedApplication().keyWindow();
}

}  // namespace zelvo
