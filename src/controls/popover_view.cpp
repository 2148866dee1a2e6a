/*
 * Shows a bubble of content at a point, drawn by a view that covers its whole host. The overloads
 * funnel down: text and strings become labels, the stacking overloads put items into one
 * container, and the last overload places the bubble, attaches the view and animates it in.
 * Stacking also records the items and divider lines, which tapped() and drawRect read later. After
 * that the popover reports taps and dismissal to its delegate, and can swap its items for a
 * spinner or a result picture.
 */
#include "src/controls/popover_view.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/recording_context.h"
#include "platform/graphics/text_measurer.h"
#include "platform/ui/application.h"
#include "platform/ui/control.h"
#include "platform/ui/gestures.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CGContext;
using platform::CGPoint;
using platform::CGRect;
using platform::CGSize;
using platform::UIColor;
using platform::UIView;

namespace {
// The stacking, the placement, the title band and the tap highlight all count on this same margin.
constexpr double kMargin = 10;      // between the bubble's edge and its content, and between items
constexpr double kCorner = 2;       // the bubble's corner radius, and its distance from the point
constexpr double kIconWidth = 18;
constexpr std::uint32_t kSubtitleColor = 0xFF888888;

CGSize measure(const std::string& text, const platform::UIFont& font) { return platform::measureText(text, font); }

std::shared_ptr<platform::UILabel> itemLabel(const std::string& text, const CGRect& frame) {
  auto label = std::make_shared<platform::UILabel>(frame);
  label->setText(text);
  label->setBackgroundColor(UIColor::clearColor());
  label->setFont(PopoverView::itemFont());
  label->setTextColor(PopoverView::itemGrey());
  return label;
}

// The host of a popover: the first subview of the key window (or of the first window).
std::shared_ptr<UIView> hostView() {
  auto& app = platform::UIApplication::sharedApplication();
  auto window = app.keyWindow();
  if (!window) {
    auto windows = app.windows();
    if (windows.empty()) return nullptr;
    window = windows.front();
  }
  if (!window->subviews().empty()) return window->subviews().front();
  // A window without subviews hosts the popover itself.
  return window;
}

// The bubble's rounded rectangle, corners of radius 2.
void addOutline(CGContext& c, double xMin, double yMin, double xMax, double yMax) {
  // The path runs from the left edge along the top, right and bottom and back again. Control
  // points 0.2 from each corner pull the curves close to it.
  c.moveToPoint({xMin, yMin + kCorner});
  c.addCurveToPoint({xMin, yMin + 0.2}, {xMin + 0.2, yMin}, {xMin + kCorner, yMin});
  c.addLineToPoint({xMax - kCorner, yMin});
  c.addCurveToPoint({xMax - 0.2, yMin}, {xMax, yMin + 0.2}, {xMax, yMin + kCorner});
  c.addLineToPoint({xMax, yMax - kCorner});
  c.addCurveToPoint({xMax, yMax - 0.2}, {xMax - 0.2, yMax}, {xMax - kCorner, yMax});
  c.addLineToPoint({xMin + kCorner, yMax});
  c.addCurveToPoint({xMin + 0.2, yMax}, {xMin, yMax - 0.2}, {xMin, yMax - kCorner});
  c.closePath();
}

platform::CGGradient gradient(const UIColor& from, const UIColor& to) { return {{from, to}, {0, 1}}; }
}  // namespace

platform::UIFont PopoverView::itemFont() { return platform::UIFont::fontWithName("HelveticaNeue", 18); }
platform::UIFont PopoverView::titleFont() { return platform::UIFont::fontWithName("HelveticaNeue", 22); }
UIColor PopoverView::itemGrey() { return UIColor::colorWithRGBA(0.329, 0.341, 0.353, 1); }

// The view covers the host, so a clear background is needed for what lies behind the bubble to
// stay visible.
PopoverView::PopoverView(const CGRect& frame) : UIView(frame) { setBackgroundColor(UIColor::clearColor()); }

// Class operations.

std::shared_ptr<PopoverView> PopoverView::showPopoverAtPoint(CGPoint point, UIView& inView, const std::string& text,
                                                             std::weak_ptr<PopoverViewDelegate> delegate) {
  // The popover must be owned by a shared pointer before it is shown, since placement hands shared
  // ownership of it to the host. The host then keeps it alive even if the caller drops the result.
  auto popover = std::make_shared<PopoverView>();
  popover->showAtPoint(point, inView, text);
  // Showing calls no delegate method, so setting the delegate afterwards misses nothing.
  popover->setDelegate(std::move(delegate));
  return popover;
}

std::shared_ptr<PopoverView> PopoverView::showPopoverAtPoint(CGPoint point, UIView& inView, const std::string& title,
                                                             const std::string& text,
                                                             std::weak_ptr<PopoverViewDelegate> delegate) {
  auto popover = std::make_shared<PopoverView>();
  popover->showAtPoint(point, inView, title, text);
  popover->setDelegate(std::move(delegate));
  return popover;
}

std::shared_ptr<PopoverView> PopoverView::showPopoverAtPoint(CGPoint point, UIView& inView, const Views& views,
                                                             std::weak_ptr<PopoverViewDelegate> delegate) {
  auto popover = std::make_shared<PopoverView>();
  popover->showAtPoint(point, inView, views);
  popover->setDelegate(std::move(delegate));
  return popover;
}

std::shared_ptr<PopoverView> PopoverView::showPopoverAtPoint(CGPoint point, UIView& inView, const std::string& title,
                                                             const Views& views,
                                                             std::weak_ptr<PopoverViewDelegate> delegate) {
  auto popover = std::make_shared<PopoverView>();
  popover->showAtPoint(point, inView, title, views);
  popover->setDelegate(std::move(delegate));
  return popover;
}

std::shared_ptr<PopoverView> PopoverView::showPopoverAtPoint(CGPoint point, UIView& inView, const Texts& strings,
                                                             std::weak_ptr<PopoverViewDelegate> delegate) {
  auto popover = std::make_shared<PopoverView>();
  popover->showAtPoint(point, inView, strings);
  popover->setDelegate(std::move(delegate));
  return popover;
}

std::shared_ptr<PopoverView> PopoverView::showPopoverAtPoint(CGPoint point, UIView& inView, const std::string& title,
                                                             const Texts& strings,
                                                             std::weak_ptr<PopoverViewDelegate> delegate) {
  auto popover = std::make_shared<PopoverView>();
  popover->showAtPoint(point, inView, title, strings);
  popover->setDelegate(std::move(delegate));
  return popover;
}

std::shared_ptr<PopoverView> PopoverView::showPopoverAtPoint(CGPoint point, UIView& inView, const std::string& title,
                                                             std::shared_ptr<UIView> contentView,
                                                             std::weak_ptr<PopoverViewDelegate> delegate) {
  auto popover = std::make_shared<PopoverView>();
  popover->showAtPoint(point, inView, title, std::move(contentView));
  popover->setDelegate(std::move(delegate));
  return popover;
}

std::shared_ptr<PopoverView> PopoverView::showPopoverAtPoint(CGPoint point, UIView& inView,
                                                             std::shared_ptr<UIView> contentView,
                                                             std::weak_ptr<PopoverViewDelegate> delegate) {
  auto popover = std::make_shared<PopoverView>();
  popover->showAtPoint(point, inView, std::move(contentView));
  popover->setDelegate(std::move(delegate));
  return popover;
}

std::shared_ptr<PopoverView> PopoverView::showPopoverAtPoint(CGPoint point, UIView& inView, const Texts& titles,
                                                             const Texts& icons,
                                                             std::weak_ptr<PopoverViewDelegate> delegate) {
  // A null subtitle list means rows without subtitles, and an unset colour leaves the default
  // greys.
  return showMenu(point, inView, titles, icons, nullptr, std::nullopt, std::move(delegate));
}

std::shared_ptr<PopoverView> PopoverView::showPopoverAtPoint(CGPoint point, UIView& inView, const Texts& titles,
                                                             const Texts& icons, const UIColor& labelColor,
                                                             std::weak_ptr<PopoverViewDelegate> delegate) {
  return showMenu(point, inView, titles, icons, nullptr, labelColor, std::move(delegate));
}

std::shared_ptr<PopoverView> PopoverView::showPopoverAtPoint(CGPoint point, UIView& inView, const Texts& titles,
                                                             const Texts& icons, const Texts& subTitles,
                                                             std::weak_ptr<PopoverViewDelegate> delegate) {
  return showMenu(point, inView, titles, icons, &subTitles, std::nullopt, std::move(delegate));
}

std::shared_ptr<PopoverView> PopoverView::showPopoverAtPoint(CGPoint point, UIView& inView, const Texts& titles,
                                                             const Texts& icons, const Texts& subTitles,
                                                             const UIColor& labelColor,
                                                             std::weak_ptr<PopoverViewDelegate> delegate) {
  return showMenu(point, inView, titles, icons, &subTitles, labelColor, std::move(delegate));
}

std::shared_ptr<PopoverView> PopoverView::showMenu(CGPoint point, UIView& inView, const Texts& titles,
                                                   const Texts& icons, const Texts* subTitles,
                                                   const std::optional<UIColor>& labelColor,
                                                   std::weak_ptr<PopoverViewDelegate> delegate) {
  // The lists are read by the same index, so a difference in length shows nothing and returns
  // nullptr. Empty lists pass, which is why the row height below checks before it takes the last
  // title.
  if (titles.size() != icons.size() || (subTitles && subTitles->size() != titles.size())) return nullptr;
  const auto font = itemFont();
  std::vector<CGSize> titleSizes, subSizes;
  double rowWidth = 0;
  for (std::size_t i = 0; i < titles.size(); ++i) {
    titleSizes.push_back(measure(titles[i], font));
    // A title 60.4 wide gives 60.4 + 10 + 18 + 10 = 98.4, floored to 98. The widest row sets the
    // width of them all.
    double candidate = titleSizes[i].width + 10 + kIconWidth + 10;
    if (subTitles) {
      subSizes.push_back(measure((*subTitles)[i], font));
      // With a title of 60.4 and a subtitle of 30.2 this is 143.6, floored to 143. The title then
      // ends at 83.4 and the subtitle starts at 107.8, which leaves a gap of about 24.
      candidate = titleSizes[i].width + subSizes[i].width + 25 + kIconWidth + 10;
    }
    rowWidth = std::max(rowWidth, std::floor(candidate));
  }
  // Every row takes the height of the last title.
  const double rowHeight = titleSizes.empty() ? 0 : std::floor(titleSizes.back().height + 10);

  Views rows;
  for (std::size_t i = 0; i < titles.size(); ++i) {
    // The origin stays zero because the stacking overload assigns y. A row is not a UILabel, so a
    // tap puts a highlight behind it but does not recolour its texts.
    auto row = std::make_shared<platform::UIControl>(CGRect::make(0, 0, rowWidth, rowHeight));
    row->setBackgroundColor(UIColor::clearColor());
    auto icon = std::make_shared<platform::UIImageView>(CGRect::make(0, 0, kIconWidth, rowHeight));
    icon->setImage(platform::UIImage::imageNamed(icons[i]));
    icon->setContentMode(platform::UIViewContentMode::ScaleAspectFit);
    row->addSubview(icon);
    // The added 10 matches the allowance in the row height, so the text is centred in the row when
    // the titles measure alike.
    auto title = itemLabel(titles[i], CGRect::make(kIconWidth + 5, 0, titleSizes[i].width, titleSizes[i].height + 10));
    title->setTextAlignment(platform::NSTextAlignment::Left);
    if (labelColor) title->setTextColor(*labelColor);
    row->addSubview(title);
    if (subTitles) {
      auto sub = itemLabel((*subTitles)[i], CGRect::make(rowWidth - 5 - subSizes[i].width, 0, subSizes[i].width,
                                                         subSizes[i].height + 10));
      sub->setTextAlignment(platform::NSTextAlignment::Right);
      // A given label colour applies to title and subtitle alike; without one the subtitle has its
      // own grey.
      sub->setTextColor(labelColor.value_or(ColorTool::colorFromHex(kSubtitleColor)));
      row->addSubview(sub);
    }
    rows.push_back(row);
  }
  auto popover = std::make_shared<PopoverView>();
  // Rows go in unchanged and in order, so the index the delegate receives is the index into
  // titles.
  popover->showAtPoint(point, inView, rows);
  popover->setDelegate(std::move(delegate));
  return popover;
}

// Stacking.

void PopoverView::showAtPoint(CGPoint point, UIView& inView, const std::string& text) {
  // The label is built in place and passed as a list of one, which makes it item 0 for taps.
  showAtPoint(point, inView, Views{[&] {
                // The text wraps at the screen width less 8, and its measured height is limited to
                // 1000. The label needs zero for its line limit to show those lines.
                auto size = platform::measureText(text, itemFont(),
                                                  {platform::UIScreen::mainScreen().bounds().width() - 8, 1000});
                auto label = itemLabel(text, CGRect::make(0, 0, size.width, size.height));
                label->setUserInteractionEnabled(false);
                label->setNumberOfLines(0);
                label->setTextAlignment(platform::NSTextAlignment::Center);
                return std::static_pointer_cast<UIView>(label);
              }()});
}

void PopoverView::showAtPoint(CGPoint point, UIView& inView, const std::string& title, const std::string& text) {
  auto size = platform::measureText(text, itemFont(), {platform::UIScreen::mainScreen().bounds().width() - 8, 1000});
  auto label = itemLabel(text, CGRect::make(0, 0, size.width, size.height));
  label->setUserInteractionEnabled(false);
  label->setNumberOfLines(0);
  label->setTextAlignment(platform::NSTextAlignment::Center);
  showAtPoint(point, inView, title, Views{label});
}

namespace {
// Makes one centred label per string. The padding is added once to each dimension, so 10 leaves 5
// on each side of the text.
PopoverView::Views stringLabels(const PopoverView::Texts& strings, double padding) {
  PopoverView::Views labels;
  for (const auto& text : strings) {
    auto size = measure(text, PopoverView::itemFont());
    auto label = itemLabel(text, CGRect::make(0, 0, size.width + padding, size.height + padding));
    label->setTextAlignment(platform::NSTextAlignment::Center);
    // The label's background is clear until tapped() fills it, so the radius has nothing to show
    // before then.
    label->layer().setCornerRadius(4);
    labels.push_back(label);
  }
  return labels;
}
}  // namespace

void PopoverView::showAtPoint(CGPoint point, UIView& inView, const Texts& strings) {
  showAtPoint(point, inView, stringLabels(strings, 10));
}

void PopoverView::showAtPoint(CGPoint point, UIView& inView, const std::string& title, const Texts& strings) {
  showAtPoint(point, inView, title, stringLabels(strings, 0));
}

// Stacks the items in two passes, because the common width is known only after the first. Three
// items 30 high land at y 0, 40 and 80, and the container is 110 high: the margin goes between
// items, not after the last.
void PopoverView::showAtPoint(CGPoint point, UIView& inView, const Views& views) {
  auto container = std::make_shared<UIView>();
  double y = 0;
  double width = 0;
  for (std::size_t i = 0; i < views.size(); ++i) {
    auto& item = views[i];
    auto f = item->frame();
    item->setFrame(CGRect::make(f.minX(), y, f.width(), f.height()));
    y += f.height() + (i + 1 < views.size() ? kMargin : 0);
    width = std::max(width, f.width());
    container->addSubview(item);
  }
  container->setFrame(CGRect::make(0, 0, width, y));
  for (std::size_t i = 0; i < views.size(); ++i) {
    auto& item = views[i];
    auto f = item->frame();
    // Labels are stretched to the column, which lines up their centred texts and makes the full
    // width of the row respond to taps.
    if (dynamic_cast<platform::UILabel*>(item.get())) {
      f = CGRect::make(f.minX(), f.minY(), width, f.height());
      item->setFrame(f);
    }
    // The line lies halfway down the gap of 10: an item from 0 to 30 puts it at 35, and the next
    // item starts at 40. The rectangle is in the container's coordinates, and drawRect shifts it.
    if (i + 1 < views.size()) dividerRects_.push_back(CGRect::make(f.minX(), f.maxY() + 5, f.width(), 0.5));
  }
  // tapped() searches this list and reports positions in it, so it has to keep the caller's order.
  subviewsArray_ = views;
  showAtPoint(point, inView, container);
}

void PopoverView::showAtPoint(CGPoint point, UIView& inView, const std::string& title, const Views& views) {
  const auto titleSize = measure(title, titleFont());
  auto titleLabel = std::make_shared<platform::UILabel>(CGRect::make(0, 0, titleSize.width, titleSize.height));
  titleLabel->setText(title);
  titleLabel->setBackgroundColor(UIColor::clearColor());
  titleLabel->setFont(titleFont());
  titleLabel->setTextAlignment(platform::NSTextAlignment::Center);
  titleLabel->setTextColor(itemGrey());

  auto container = std::make_shared<UIView>();
  // The title sits at the top of the container and the items start 20 below it. For a title 26
  // high they start at 46, which is 56 from the bubble's top, 10 below the end of the title band.
  // A title that measures zero high leaves just the margin.
  double y = titleSize.height > 0 ? titleSize.height + 2 * kMargin : kMargin;
  // Starting from the title's width keeps the column at least as wide as the title.
  double width = titleSize.width;
  for (std::size_t i = 0; i < views.size(); ++i) {
    auto& item = views[i];
    auto f = item->frame();
    item->setFrame(CGRect::make(0, y, f.width(), f.height()));
    y += f.height() + (i + 1 < views.size() ? kMargin : 0);
    width = std::max(width, f.width());
    container->addSubview(item);
  }
  for (std::size_t i = 0; i < views.size(); ++i) {
    auto& item = views[i];
    auto f = item->frame();
    if (dynamic_cast<platform::UILabel*>(item.get())) f = CGRect::make(f.minX(), f.minY(), width, f.height());
    // A label already fills the column, so centring adds nothing to it. A view 80 wide in a column
    // of 200 gets an offset of 100 - 40 = 60.
    f = CGRect::make(boxFrame_.minX() + width / 2 - f.width() / 2, f.minY(), f.width(), f.height());
    item->setFrame(f);
    if (i + 1 < views.size()) dividerRects_.push_back(CGRect::make(f.minX(), f.maxY() + 5, f.width(), 0.5));
  }
  // The title can be centred only now that the items have settled the width.
  titleLabel->setFrame(CGRect::make(width / 2 - titleSize.width / 2, 0, titleSize.width, titleSize.height));
  // titleView_ is what makes drawRect paint the title band and what setTitleText writes to, so an
  // empty title leaves it unset.
  if (titleSize.height > 0) titleView_ = titleLabel;
  container->addSubview(titleLabel);
  container->setFrame(CGRect::make(0, 0, width, y));
  subviewsArray_ = views;
  showAtPoint(point, inView, container);
}

void PopoverView::showAtPoint(CGPoint point, UIView& inView, const std::string& title,
                              std::shared_ptr<UIView> contentView) {
  // The content becomes a list of one, so a tap on it is reported as index 0.
  showAtPoint(point, inView, title, Views{std::move(contentView)});
}

// Placement.

void PopoverView::showAtPoint(CGPoint point, UIView& inView, std::shared_ptr<UIView> contentView) {
  // The last step of the overloads. The content is stored first, but without a host or content the
  // popover is neither placed nor attached.
  contentView_ = std::move(contentView);
  auto host = hostView();
  if (!host || !contentView_) return;
  // The popover's frame will be the host's bounds, so the point and the bubble are worked out in
  // the host's coordinates.
  CGPoint p = inView.convertPointToView(point, host.get());
  const CGRect hostBounds = host->bounds();
  const double w = hostBounds.width();
  const double h = hostBounds.height();
  // Keeps the point at least 11 from either side. In a host 320 wide, 315 becomes 309 and 4
  // becomes 11.
  if (p.x + 2 > w - 2 - 2 - 5) {
    p.x = w - 11;
  } else if (p.x - 2 < 9) {
    p.x = 11;
  }
  arrowPoint_ = p;

  const CGSize content = contentView_->frame().size;
  const double boxWidth = content.width + 2 * kMargin;
  const double boxHeight = content.height + 2 * kMargin;
  // The bubble is centred on the point and then pushed to stay 2 inside the host. In a host 320
  // wide with the point at 300 and a box of 120, x starts at 240, runs past 318 and becomes 198.
  double x = p.x - boxWidth / 2;
  if (x < hostBounds.minX() + 2) {
    x = hostBounds.minX() + 2;
  } else if (x + boxWidth > hostBounds.maxX() - 2) {
    x = hostBounds.maxX() - 2 - boxWidth;
  }
  // Below the point when the room above is short.
  above_ = !(p.y - content.height - 2 - 50 < hostBounds.minY());
  // For content 100 high the box is 120. With the host's top at 0, a point at y 160 leaves 160 -
  // 152 = 8, so the box goes above, at 38. A point at 150 leaves -2, so it goes below, at 152.
  const double y = above_ ? p.y - 2 - boxHeight : p.y + 2;
  boxFrame_ = CGRect::make(x, y, boxWidth, boxHeight);
  contentView_->setFrame(CGRect::make(x + kMargin, y + kMargin, content.width, content.height));
  addSubview(contentView_);

  // The anchor is the point as a fraction of the host, so the scaling below makes the bubble grow
  // out of that point and shrink back into it.
  layer().setAnchorPoint({p.x / w, p.y / h});
  // Moving the anchor shifts the layer about its position, so the frame has to be set after it. It
  // also has to come before the transform, as a frame is not meaningful under a scale.
  setFrame(hostBounds);
  setNeedsDisplay();
  host->addSubview(sharedAs<UIView>());

  auto tap = std::make_shared<platform::UITapGestureRecognizer>();
  // tapped() takes the last recognizer of the view, so one added after this would be read in its
  // place.
  tap->addTarget(weak_from_this(), [this](platform::UIGestureRecognizer&) { tapped(); });
  addGestureRecognizer(tap);
  setUserInteractionEnabled(true);
  setAlpha(0);
  setTransform(platform::CGAffineTransform::makeScale(0.1, 0.1));
  // A weak reference, so that a pending animation does not prolong the popover's life. The
  // completion locks it before touching any member.
  auto self = weakAs<UIResponder>();
  UIView::animateWithDuration(
      0.2, 0, platform::UIViewAnimationOptionCurveEaseOut,
      [this] {
        setAlpha(1);
        // Overshoots to 1.05 in 0.2 s, then the completion settles back to full size in 0.08 s.
        setTransform(platform::CGAffineTransform::makeScale(1.05, 1.05));
      },
      [this, self](bool) {
        auto keep = self.lock();
        if (!keep) return;
        UIView::animateWithDuration(0.08, [this] { setTransform(platform::CGAffineTransform::identity()); });
      });
}

// Touches.

void PopoverView::tapped() {
  // Takes the recognizer that placement added last. The tap is tested against the items in order,
  // and the first one hit ends the search.
  auto tap = gestureRecognizers().empty() ? nullptr : gestureRecognizers().back();
  if (!tap || !contentView_) return;
  // The delegate may drop its reference to the popover during the callback; this one keeps it
  // alive until the method returns.
  auto keep = sharedAs<PopoverView>();
  // Item frames are in the content view's coordinates, so the tap has to be as well.
  const CGPoint location = tap->locationInView(contentView_.get());
  for (std::size_t i = 0; i < subviewsArray_.size(); ++i) {
    auto& item = subviewsArray_[i];
    if (!item->frame().contains(location)) continue;
    if (auto* label = dynamic_cast<platform::UILabel*>(item.get())) {
      label->setBackgroundColor(itemGrey());
      label->setTextColor(UIColor::whiteColor());
    }
    const CGRect f = item->frame();
    // The highlight reaches over the side margins and halfway into the gaps: an item from 40 to 70
    // gets one from 35 to 75.
    auto highlight = std::make_shared<UIView>(CGRect::make(-kMargin, f.minY() - 5, f.width() + 2 * kMargin,
                                                           f.height() + 2 * 5));
    highlight->setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
    // Placed under the item so that its text stays readable on top.
    contentView_->insertSubviewBelow(highlight, item.get());
    // Choosing an item does not close the popover; whoever handles the choice calls dismiss().
    if (auto d = delegate()) d->popoverView(*this, static_cast<std::int64_t>(i));
    return;
  }
  // A tap on the title or between items does nothing. The content's bounds leave out the bubble's
  // margin of 10, so a tap there dismisses just like one outside the bubble.
  if (!contentView_->bounds().contains(location)) dismiss();
}

void PopoverView::dismiss() {
  // The delegate hears of the dismissal before the animation starts, and again once the view has
  // left its host.
  if (auto d = delegate()) d->popoverViewWillDismiss(*this);
  auto self = weakAs<UIResponder>();
  UIView::animateWithDuration(
      0.3,
      [this] {
        setAlpha(0.1);
        setTransform(platform::CGAffineTransform::makeScale(0.1, 0.1));
      },
      [this, self](bool) {
        // Removal from the host may release the last other reference, so this lock has to last
        // until the delegate has been called.
        auto keep = self.lock();
        if (!keep) return;
        removeFromSuperview();
        if (auto d = delegate()) d->popoverViewDidDismiss(*this);
      });
}

// States.

void PopoverView::setTitleText(const std::string& text) {
  // Casting a null titleView_ gives null, so a popover without a title ignores the text. The label
  // keeps the frame measured for its first title; a longer text does not widen it.
  if (auto* label = dynamic_cast<platform::UILabel*>(titleView_.get())) label->setText(text);
}

void PopoverView::fadeItems(double duration) {
  if (subviewsArray_.empty()) return;
  // The animation block gets its own copy of the list, so it does not depend on the popover.
  auto items = subviewsArray_;
  UIView::animateWithDuration(duration, [items] {
    for (auto& item : items) item->setAlpha(0);
  });
  // Dividers are drawn, not views, so they cannot fade along: they vanish with the next redraw
  // while the items are still fading.
  showDividerRects_ = false;
  setNeedsDisplay();
}

void PopoverView::showActivityIndicatorWithMessage(const std::string& message) {
  // Changes the title, fades the items away and puts a spinner in their place. Repeated calls
  // replace the earlier spinner, so there is one in the content at most.
  setTitleText(message);
  fadeItems(0.2);
  if (activityIndicator_) activityIndicator_->removeFromSuperview();
  if (!contentView_) return;
  const CGRect content = contentView_->bounds();
  activityIndicator_ = std::make_shared<platform::UIActivityIndicatorView>(platform::UIActivityIndicatorViewStyle::Gray);
  // A stopped spinner would normally disappear at once; staying visible lets the hide method fade
  // it out.
  activityIndicator_->setHidesWhenStopped(false);
  // The spinner is 20 square, centred across the content with its top 10 below the middle.
  activityIndicator_->setFrame(CGRect::make(content.midX() - 10, content.midY() + 10, 20, 20));
  contentView_->addSubview(activityIndicator_);
  activityIndicator_->startAnimating();
}

void PopoverView::hideActivityIndicatorWithMessage(const std::string& message) {
  setTitleText(message);
  if (!activityIndicator_) return;
  // The blocks hold this spinner and not the member, so a new spinner shown during the fade is
  // left alone.
  auto spinner = activityIndicator_;
  spinner->stopAnimating();
  UIView::animateWithDuration(
      0.1, [spinner] { spinner->setAlpha(0); }, [spinner](bool) { spinner->removeFromSuperview(); });
}

// Fades the items out, then pops the picture in. It uses contentView_ unchecked, so callers must
// make sure there is one.
void PopoverView::showResult(std::shared_ptr<const platform::UIImage> image, const CGRect& frame, double duration) {
  auto picture = std::make_shared<platform::UIImageView>(frame);
  picture->setImage(std::move(image));
  picture->setAlpha(0);
  picture->setTransform(platform::CGAffineTransform::makeScale(0.1, 0.1));
  contentView_->addSubview(picture);
  fadeItems(duration);
  // The delay equals the duration, so the picture waits for the items: at 0.2 they fade until 0.2
  // s and the picture grows from then until 0.4 s.
  UIView::animateWithDuration(duration, duration, platform::UIViewAnimationOptionCurveEaseOut, [picture] {
    picture->setAlpha(1);
    picture->setTransform(platform::CGAffineTransform::identity());
  });
}

void PopoverView::showImage(std::shared_ptr<const platform::UIImage> image, const std::optional<std::string>& message) {
  if (!contentView_ || !image) return;
  const CGRect content = contentView_->bounds();
  const CGSize size = image->size();
  // An unset message leaves the title as it is, while an empty string clears it.
  if (message) setTitleText(*message);
  showResult(image,
             CGRect::make(content.midX() - size.width / 2, content.midY() - size.height / 2 + 20, size.width,
                          size.height),
             0.2);
}

void PopoverView::showError() {
  if (!contentView_) return;
  const CGRect content = contentView_->bounds();
  // The picture is 40 square with its top at the content's middle. Fade and appearance take 0.1 s
  // each, so 0.2 s in all.
  showResult(platform::UIImage::imageNamed("error"), CGRect::make(content.midX() - 20, content.midY(), 40, 40), 0.1);
}

void PopoverView::showSuccess() {
  if (!contentView_) return;
  const CGRect content = contentView_->bounds();
  showResult(platform::UIImage::imageNamed("success"), CGRect::make(content.midX() - 20, content.midY(), 40, 40), 0.1);
}

// Drawing.

void PopoverView::drawRect(const CGRect&) {
  // Paints from back to front: shadow, bubble fill, title band, then dividers. The content is a
  // subview and so appears over all of it.
  auto* c = platform::UIGraphicsGetCurrentContext();
  if (!c) return;
  const double xMin = boxFrame_.minX(), yMin = boxFrame_.minY();
  const double xMax = boxFrame_.maxX(), yMax = boxFrame_.maxY();
  const double midX = boxFrame_.midX();

  auto fill = contentBackgroundColor_
                  ? gradient(*contentBackgroundColor_, *contentBackgroundColor_)
                  : gradient(UIColor::colorWithWhite(1, 0.95), UIColor::colorWithWhite(0.98, 0.95));
  // The saved state undoes the clip and the shadow afterwards, which would otherwise affect the
  // band and the dividers.
  c->saveGState();
  c->beginPath();
  addOutline(*c, xMin, yMin, xMax, yMax);
  // The soft shadow goes round the whole bubble, outside the clip its fill is drawn in.
  c->setShadowWithColor({0, 1}, 10, UIColor::colorWithWhite(0, 0.4));
  c->fillShadowOfPath(c->currentPath());
  // The shadow is switched off before the gradient is drawn, so that the fill does not cast one of
  // its own.
  c->setShadowWithColor({}, 0, std::nullopt);
  c->clip();
  // The gradient runs 2 further on the side facing the point: past the bottom when the bubble is
  // above it, past the top when below.
  c->drawLinearGradient(fill, {midX, above_ ? yMin : yMin - 2}, {midX, above_ ? yMax + 2 : yMax}, 0);
  c->restoreGState();

  if (titleView_) {
    // The band covers the title with a margin above and below: a title 26 high gives 46.
    const double band = titleView_->frame().height() + 2 * kMargin;
    if (band > 0) {
      c->saveGState();
      c->beginPath();
      // The band has the bubble's rounded top corners but a straight lower edge, so the path is
      // written out here and not taken from addOutline.
      c->moveToPoint({xMin, yMin + band});
      c->addLineToPoint({xMin, yMin + kCorner});
      c->addCurveToPoint({xMin, yMin + 0.2}, {xMin + 0.2, yMin}, {xMin + kCorner, yMin});
      if (!above_) {
        // The spike up to the point.
        const CGPoint a = arrowPoint_;
        // The bubble's top is 2 below the point, so for a point at (100, 50) the spike leaves the
        // edge at (98, 52), touches the point and returns at (102, 52).
        c->addLineToPoint({a.x - 2, yMin});
        c->addCurveToPoint({a.x + 4, yMin}, a, a);
        c->addCurveToPoint(a, {a.x - 4, yMin}, {a.x + 2, yMin});
      }
      c->addLineToPoint({xMax - kCorner, yMin});
      c->addCurveToPoint({xMax - 0.2, yMin}, {xMax, yMin + 0.2}, {xMax, yMin + kCorner});
      c->addLineToPoint({xMax, yMin + band});
      c->addLineToPoint({xMin, yMin + band});
      c->closePath();
      c->beginTransparencyLayer();
      // Restricts the gradient to the band's path, spike included, until the state is restored.
      c->clip();
      c->drawLinearGradient(gradient(UIColor::colorWithWhite(1, 0.95), UIColor::colorWithWhite(0.93, 0.95)),
                            {midX, above_ ? yMin : yMin - 2}, {midX, yMin + band}, 0);
      c->endTransparencyLayer();
      c->restoreGState();
      c->setFillColor(UIColor::colorWithRGBA(0.741, 0.741, 0.741, 0.5));
      // A hairline separates band and items. It is drawn after the state is restored, since it
      // lies just below the band's clip.
      c->fillRect(CGRect::make(xMin, yMin + band, xMax - xMin, 0.5));
    }
  }

  if (showDividerRects_ && contentView_) {
    const CGPoint origin = contentView_->frame().origin;
    c->setFillColor(itemGrey().colorWithAlphaComponent(0.15));
    // Dividers were stored relative to the container. With the content at (50, 48), one stored at
    // y 35 is painted at 83.
    for (const auto& divider : dividerRects_) c->fillRect(divider.offsetBy(origin.x, origin.y));
  }
}

}  // namespace zelvo
