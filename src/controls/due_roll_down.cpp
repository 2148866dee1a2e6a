/*
 * Opens a two-column menu under an anchor point in the key window. show builds both columns above
 * the top of a clipping container, adds covers over the window above and below the strip, and
 * slides the columns down; dismissDueRollDownMenuWithCompletion slides them back and takes the
 * views out. A click in the primary column rebuilds the secondary one from that entry's children
 * before the delegate hears of it. Until show has found a first entry and a window, the menus are
 * null, and selection and dismissal do nothing.
 */
#include "src/controls/due_roll_down.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/text_measurer.h"
#include "platform/ui/application.h"
#include "platform/ui/window.h"
#include "src/controls/ui_data_gesture_recognizer.h"
#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CGRect;
using platform::UIScrollView;
using platform::UIView;

namespace {

std::string plainText(const RollLabel& label) {
  if (const auto* text = std::get_if<std::string>(&label)) return *text;
  if (const auto* styled = std::get_if<platform::NSAttributedString>(&label)) return styled->string();
  return "";
}

// Keeps one item for each entry, a blank one where the entry or its content is null, so a row's
// position in the menu is also its index in the entry list. setupSecondaryMenuForPrimaryMenu
// relies on that.
std::vector<RollItem> contents(const RollTreeItemList& entries) {
  std::vector<RollItem> items;
  items.reserve(entries.size());
  for (const auto& entry : entries) items.push_back(entry && entry->content() ? *entry->content() : RollItem());
  return items;
}

// The widest label on one line, in the rows' font, each width cut to whole points.
double widestLabel(const RollTreeItemList& entries, double itemHeight) {
  const auto font = platform::UIFont::systemFontOfSize(itemHeight / 3);
  double widest = 0;
  for (const auto& entry : entries) {
    if (!entry || !entry->content()) continue;
    const auto text = plainText(entry->content()->label());
    widest = std::max(widest, std::floor(platform::measureText(text, font, {1000000, itemHeight / 3}, 1).width));
  }
  return widest;
}

void moveToY(UIView& view, double y) {
  const auto& frame = view.frame();
  view.setFrame(CGRect::make(frame.minX(), y, frame.width(), frame.height()));
}

}  // namespace

// Items, row height and delegate are stored before show, which reads them. The object has to be
// owned by a shared_ptr by then, since makeMenu and the covers take weak_from_this. It is returned
// even when show finds nothing to open, and in that case the completion isn't called.
std::shared_ptr<DueRollDown> DueRollDown::makeWithAnchorPoint(platform::CGPoint anchorPoint,
                                                              RollTreeItemList rollItems, double itemHeight,
                                                              double totalHeight,
                                                              std::weak_ptr<DueRollDownDelegate> delegate,
                                                              std::function<void()> completion) {
  auto rollDown = std::make_shared<DueRollDown>();
  rollDown->rollItems_ = std::move(rollItems);
  rollDown->itemHeight_ = itemHeight;
  rollDown->setDelegate(std::move(delegate));
  rollDown->show(anchorPoint, totalHeight, std::move(completion));
  return rollDown;
}

std::shared_ptr<RollDownMenu> DueRollDown::makeMenu(const RollTreeItemList& entries, double width,
                                                    std::int32_t style) {
  auto menu = std::make_shared<RollDownMenu>(contents(entries), CGRect::make(0, 0, width, 1), itemHeight_, style,
                                             true);
  menu->setBackgroundColor(platform::UIColor::whiteColor());
  // The menu gets a weak reference, because this object owns the menu in turn.
  menu->setDelegate(weak_from_this());
  return menu;
}

void DueRollDown::show(platform::CGPoint anchorPoint, double totalHeight, std::function<void()> completion) {
  if (rollItems_.empty() || !rollItems_.front()) return;
  auto window = platform::UIApplication::sharedApplication().keyWindow();
  if (!window) return;
  const double width = window->bounds().width();
  const double height = window->bounds().height();
  // The secondary column gets what this leaves: with 44-point rows and a widest label of 80, the
  // primary takes 144 of a 375-point window and the secondary 231.
  const double primaryWidth = std::floor(itemHeight_ + 20 + widestLabel(rollItems_, itemHeight_));

  primaryRollDownMenu_ = makeMenu(rollItems_, primaryWidth, RollDownMenuItemStyleGrey);
  // Both columns start wholly above the container, whose clipping hides them until the slide: with
  // a total height of 300 they span y -300 to 0 there.
  primaryScrollView_ = std::make_shared<UIScrollView>(CGRect::make(0, -totalHeight, primaryWidth, totalHeight));
  primaryScrollView_->addSubview(primaryRollDownMenu_);
  primaryScrollView_->setContentSize(primaryRollDownMenu_->frame().size);
  primaryScrollView_->setBackgroundColor(ColorTool::colorFromHex(kPrimaryColumnColor));
  primaryScrollView_->setShowsVerticalScrollIndicator(false);

  const auto& first = rollItems_.front()->children();
  secondaryRollDownMenu_ = makeMenu(first ? *first : RollTreeItemList(), width - primaryWidth,
                                    RollDownMenuItemStylePlain);
  secondaryScrollView_ = std::make_shared<UIScrollView>(
      CGRect::make(primaryWidth, -totalHeight, width - primaryWidth, totalHeight));
  secondaryScrollView_->addSubview(secondaryRollDownMenu_);
  secondaryScrollView_->setContentSize(secondaryRollDownMenu_->frame().size);
  secondaryScrollView_->setBackgroundColor(platform::UIColor::whiteColor());
  secondaryScrollView_->setShowsVerticalScrollIndicator(false);

  rollDownMenuContainer_ = std::make_shared<UIView>(CGRect::make(anchorPoint.x, anchorPoint.y, width, totalHeight));
  rollDownMenuContainer_->setClipsToBounds(true);
  rollDownMenuContainer_->addSubview(primaryScrollView_);
  rollDownMenuContainer_->addSubview(secondaryScrollView_);
  window->addSubview(rollDownMenuContainer_);

  // The covers leave the menu's strip free for its own touches. With the anchor at y 100, a total
  // height of 300 and a window 667 high, they fill 0 to 100 and 400 to 667.
  const double below = anchorPoint.y + totalHeight;
  rollDownMenuTopCover_ = std::make_shared<UIView>(CGRect::make(0, 0, width, anchorPoint.y));
  rollDownMenuBottomCover_ = std::make_shared<UIView>(CGRect::make(0, below, width, height - below));
  for (auto* cover : {rollDownMenuTopCover_.get(), rollDownMenuBottomCover_.get()}) {
    window->addSubview(cover->sharedAs<UIView>());
    UIDataGestureRecognizer::addGestureForView(*cover, weak_from_this(),
                                               [this](UIDataGestureRecognizer&) { coverClick(); });
  }

  // The blocks own the scroll views and not this object, so the slide doesn't depend on the menu
  // being kept.
  UIView::animateWithDuration(
      kAnimationDuration,
      [primary = primaryScrollView_, secondary = secondaryScrollView_] {
        moveToY(*primary, 0);
        moveToY(*secondary, 0);
      },
      [completion = std::move(completion)](bool) {
        if (completion) completion();
      });
}

void DueRollDown::setPrimaryMenuSelected(bool selected, std::int32_t forItem) {
  if (primaryRollDownMenu_) primaryRollDownMenu_->setSelected(selected, forItem);
}

void DueRollDown::setSecondaryMenuSelected(bool selected, std::int32_t forItem) {
  if (secondaryRollDownMenu_) secondaryRollDownMenu_->setSelected(selected, forItem);
}

void DueRollDown::setupSecondaryMenuForPrimaryMenu(std::int32_t position) {
  // A position outside the list, a null entry and one without children all lead to an empty
  // secondary column. The reference below is bound to a temporary copy of the pointer, which lives
  // to the end of the function.
  const bool inside = position >= 0 && static_cast<std::size_t>(position) < rollItems_.size();
  const auto& entry = inside ? rollItems_[position] : nullptr;
  setupSecondaryMenu(entry && entry->children() ? *entry->children() : RollTreeItemList());
}

void DueRollDown::setupSecondaryMenu(const RollTreeItemList& entries) {
  if (secondaryRollDownMenu_) secondaryRollDownMenu_->removeFromSuperview();
  if (!secondaryScrollView_ || !platform::UIApplication::sharedApplication().keyWindow()) return;
  // A rebuilt column is a new menu without the old one's selection, so setSecondaryMenuSelected
  // has to come after this.
  secondaryRollDownMenu_ = makeMenu(entries, secondaryScrollView_->frame().width(), RollDownMenuItemStylePlain);
  secondaryScrollView_->setContentSize(secondaryRollDownMenu_->frame().size);
  secondaryScrollView_->addSubview(secondaryRollDownMenu_);
}

void DueRollDown::dismissDueRollDownMenuWithCompletion(std::function<void()> completion) {
  if (!primaryRollDownMenu_ || !secondaryRollDownMenu_) return;
  tell(&DueRollDownDelegate::rollDownWillDismiss);
  // The views leave the window even when the menu is dropped meanwhile.
  std::vector<std::shared_ptr<UIView>> views = {primaryScrollView_,     secondaryScrollView_,
                                                primaryRollDownMenu_,   secondaryRollDownMenu_,
                                                rollDownMenuContainer_, rollDownMenuTopCover_,
                                                rollDownMenuBottomCover_};
  // Only a weak reference goes into the animation: if the menu is gone by its end,
  // rollDownDidDismiss is skipped but the completion still runs.
  std::weak_ptr<DueRollDown> self = weak_from_this();
  UIView::animateWithDuration(
      kAnimationDuration,
      [primary = primaryScrollView_, secondary = secondaryScrollView_] {
        moveToY(*primary, -primary->frame().height());
        moveToY(*secondary, -secondary->frame().height());
      },
      [self, views = std::move(views), completion = std::move(completion)](bool) {
        // The views go first, so the delegate and the completion find the window already cleared
        // of the menu.
        for (const auto& view : views) view->removeFromSuperview();
        if (auto rollDown = self.lock()) rollDown->tell(&DueRollDownDelegate::rollDownDidDismiss);
        if (completion) completion();
      });
}

void DueRollDown::rollDownMenu(RollDownMenu& menu, std::int64_t position) {
  // A rebuild drops the secondary menu, which may be the one reporting.
  auto reporting = menu.sharedAs<RollDownMenu>();
  const auto index = static_cast<std::int32_t>(position);
  const bool primary = &menu == primaryRollDownMenu_.get();
  // Done before the delegate is told and even without one, so a delegate can select a row of the
  // new secondary column from inside its callback.
  if (primary) setupSecondaryMenuForPrimaryMenu(index);
  auto d = delegate();
  if (!d) return;
  if (primary) {
    d->dueRollDownDidClickOnPrimaryItem(*this, index);
  } else {
    d->dueRollDownDidClickOnSecondaryItem(*this, index);
  }
}

void DueRollDown::tell(void (DueRollDownDelegate::*call)(DueRollDown&)) {
  if (auto d = delegate()) ((*d).*call)(*this);
}

}  // namespace zelvo
