/*
 * Shows a navigation item as a row of subviews. A new item, new title attributes, a tint change or
 * an item's onChange leads to rebuild(), which takes the old views out, adds those the item now
 * calls for and requests layout. layoutSubviews() then places the side views first and gives the
 * title what remains. The strip behind the status bar is a separate layer, kept in step by
 * updateStatusBarBackground().
 */
#include "platform/ui/navigation_bar.h"

#include <algorithm>

#include "platform/ui/screen.h"

namespace zelvo::platform {

namespace {
constexpr double kSideMargin = 8;
constexpr double kItemSpacing = 8;
}

UINavigationBar::UINavigationBar(const CGRect& frame) : UIView(frame) {
  statusBarBackground_->setHidden(true);
  layer().insertSublayer(statusBarBackground_, 0);
  setBackgroundColor(UIColor::colorWithWhite(0.97, 1));
  titleLabel_ = std::make_shared<UILabel>();
  titleLabel_->setFont(UIFont::boldSystemFontOfSize(17));
  titleLabel_->setTextAlignment(NSTextAlignment::Center);
  backButton_ = std::make_shared<UIButton>(CGRect{}, UIButtonType::System);
  backButton_->addTarget(
      [this](UIControl&, UIEvent*) {
        if (onBack) onBack();
      },
      UIControlEventTouchUpInside);
}

UINavigationBar::~UINavigationBar() {
  // The item is shared and may outlive the bar, while its handler points back to this bar.
  if (top_) top_->onChange = nullptr;
}

void UINavigationBar::setBarTintColor(std::optional<UIColor> color) {
  barTintColor_ = color;
  // Clearing the tint brings back the near-white default set in the constructor.
  setBackgroundColor(color ? color : std::optional<UIColor>(UIColor::colorWithWhite(0.97, 1)));
}

void UINavigationBar::setBarPosition(UIBarPosition position) {
  position_ = position;
  updateStatusBarBackground();
}

// Overridden so that the strip takes the new colour however the background is changed.
void UINavigationBar::setBackgroundColor(std::optional<UIColor> color) {
  UIView::setBackgroundColor(std::move(color));
  updateStatusBarBackground();
}

void UINavigationBar::updateStatusBarBackground() {
  const double height = UIScreen::mainScreen().statusBarHeight();
  CATransaction::begin();
  // Without this the layer's changes could animate on their own and trail behind the bar.
  CATransaction::setDisableActions(true);
  statusBarBackground_->setHidden(position_ != UIBarPosition::TopAttached);
  statusBarBackground_->setBackgroundColor(backgroundColor());
  // Sits just above the bar's own bounds: a status bar 20 high gives y = -20 and height 20.
  statusBarBackground_->setFrame(CGRect::make(0, -height, bounds().width(), height));
  CATransaction::commit();
}

void UINavigationBar::setTranslucent(bool translucent) {
  translucent_ = translucent;
  if (superviewPointer()) superviewPointer()->setNeedsLayout();
}

void UINavigationBar::setTitleTextAttributes(const TextAttributes& attributes) {
  titleAttributes_ = attributes;
  rebuild();
}

void UINavigationBar::showItem(std::shared_ptr<UINavigationItem> item, std::shared_ptr<UINavigationItem> backItem) {
  // The item being left must stop rebuilding this bar; showing the same item again keeps its
  // handler until it is replaced below.
  if (top_ && top_ != item) top_->onChange = nullptr;
  top_ = std::move(item);
  back_ = std::move(backItem);
  // The life token turns the handler into a no-op once the bar is gone.
  if (top_) top_->onChange = [this, life = lifeToken()] {
    if (!life.expired()) rebuild();
  };
  rebuild();
}

std::shared_ptr<UIView> UINavigationBar::titleView() const { return shownTitleView_; }

std::shared_ptr<UIView> UINavigationBar::viewForItem(const std::shared_ptr<UIBarButtonItem>& item) {
  if (item->customView()) return item->customView();
  auto button = std::make_shared<UIButton>(CGRect{}, UIButtonType::System);
  if (item->image()) button->setImage(item->image(), UIControlStateNormal);
  if (item->title()) button->setTitle(item->title(), UIControlStateNormal);
  button->setTitleColor(item->tintColor().value_or(tintColor()), UIControlStateNormal);
  button->setEnabled(item->isEnabled());
  // The button's action holds the item weakly, so a button does not keep its item alive.
  std::weak_ptr<UIBarButtonItem> weak = item;
  button->addTarget(
      [weak](UIControl&, UIEvent*) {
        if (auto i = weak.lock()) i->performAction();
      },
      UIControlEventTouchUpInside);
  button->sizeToFit();
  CGRect f = button->frame();
  // Narrow buttons are widened to 30, so one that fits in 18 still gets 30, and all take the full
  // bar height.
  button->setFrame(CGRect::make(0, 0, std::max(f.width(), 30.0), kNavigationBarHeight));
  item->onChange = [this, life = lifeToken()] {
    if (!life.expired()) rebuild();
  };
  return button;
}

void UINavigationBar::rebuild() {
  auto life = lifeToken();
  for (auto& v : leftViews_) v->removeFromSuperview();
  for (auto& v : rightViews_) v->removeFromSuperview();
  leftViews_.clear();
  rightViews_.clear();
  if (shownTitleView_) shownTitleView_->removeFromSuperview();
  shownTitleView_.reset();
  titleLabel_->removeFromSuperview();
  backButton_->removeFromSuperview();
  // Checked after the removals, so showing a null item leaves the bar empty.
  if (!top_) return;
  for (auto& item : top_->leftBarButtonItems()) {
    if (item) leftViews_.push_back(viewForItem(item));
  }
  for (auto& item : top_->rightBarButtonItems()) {
    if (item) rightViews_.push_back(viewForItem(item));
  }
  // Tests the views made, not the item's list, so a list holding only null entries still allows
  // the back button. A back item titled "Inbox" gives "‹ Inbox", unless its backBarButtonItem has
  // a title, which comes first.
  if (leftViews_.empty() && back_ && !top_->hidesBackButton()) {
    std::string title = "‹ ";
    if (back_->backBarButtonItem() && back_->backBarButtonItem()->title()) {
      title += *back_->backBarButtonItem()->title();
    } else {
      title += back_->title().value_or("Back");
    }
    backButton_->setTitle(title, UIControlStateNormal);
    backButton_->setTitleColor(tintColor(), UIControlStateNormal);
    backButton_->sizeToFit();
    addSubview(backButton_);
  }
  for (auto& v : leftViews_) addSubview(v);
  for (auto& v : rightViews_) addSubview(v);
  if (top_->titleView()) {
    shownTitleView_ = top_->titleView();
    addSubview(shownTitleView_);
  } else {
    // Defaults go into a copy, so titleTextAttributes() still returns just what was set.
    TextAttributes a = titleAttributes_;
    if (!a.font) a.font = UIFont::boldSystemFontOfSize(17);
    if (!a.foregroundColor) a.foregroundColor = UIColor::blackColor();
    titleLabel_->setAttributedText(NSAttributedString(top_->title().value_or(""), a));
    addSubview(titleLabel_);
  }
  if (!life.expired()) setNeedsLayout();
}

void UINavigationBar::layoutSubviews() {
  // The strip's width follows the bounds, so it is refreshed on each layout.
  updateStatusBarBackground();
  CGRect b = bounds();
  double h = b.height();
  double left = kSideMargin;
  // `x` is the running edge and is moved past each view. From the right in a bar 320 wide it
  // starts at 312; a view 30 wide lands at 282 and the next one ends at 274. The first right item
  // is therefore the outermost.
  auto place = [&](const std::shared_ptr<UIView>& v, double& x, bool fromRight) {
    CGSize s = v->frame().size;
    double y = (h - s.height) / 2;
    if (fromRight) {
      x -= s.width;
      v->setFrame(CGRect::make(x, y, s.width, s.height));
      x -= kItemSpacing;
    } else {
      v->setFrame(CGRect::make(x, y, s.width, s.height));
      x += s.width + kItemSpacing;
    }
  };
  if (backButton_->superviewPointer() == this) {
    CGSize s = backButton_->frame().size;
    backButton_->setFrame(CGRect::make(left, (h - s.height) / 2, s.width, s.height));
    left += s.width + kItemSpacing;
  }
  for (auto& v : leftViews_) place(v, left, false);
  double right = b.width() - kSideMargin;
  for (auto& v : rightViews_) place(v, right, true);
  // A custom title view keeps its own size and is centred without regard to the side views.
  if (shownTitleView_) {
    CGSize s = shownTitleView_->frame().size;
    shownTitleView_->setFrame(CGRect::make((b.width() - s.width) / 2, (h - s.height) / 2, s.width, s.height));
  } else if (titleLabel_->superviewPointer() == this) {
    CGSize s = titleLabel_->sizeThatFits({0, 0});
    // A centred title can grow only as far as the tighter side allows, on both sides. At width 320
    // with a back button 80 wide, left is 96 and right 312, so the gaps are 64 and 152 and the
    // room is 128; a title 200 wide is cut to 128 and starts at 96. Side views reaching past the
    // middle give zero.
    double room = std::max(0.0, 2 * std::min(b.width() / 2 - left, right - b.width() / 2));
    double w = std::min(s.width, room);
    titleLabel_->setFrame(CGRect::make((b.width() - w) / 2, (h - s.height) / 2, w, s.height));
  }
}

}  // namespace zelvo::platform
