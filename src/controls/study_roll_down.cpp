/*
 * Lays the names out in a grid once, in the constructor, and slides that grid in and out of a
 * clipping view. showAtY stacks the blurred snapshot, the dark cover, a clear cover above the line
 * and the clipped grid, then animates them in; dismiss plays the same changes backwards and leaves
 * the superview. Taps on the covers end in dismiss, while taps on items come back through the
 * relay and go on to the delegate as an index.
 */
#include "src/controls/study_roll_down.h"

#include <cmath>

#include "platform/ui/screen.h"
#include "src/controls/overlay_support.h"
#include "src/controls/ui_data_gesture_recognizer.h"

namespace zelvo {

using platform::CGRect;
using platform::UIView;

namespace {
constexpr double kLabelInset = 22;
}  // namespace

std::shared_ptr<StudyRollDown> StudyRollDown::newStudyRollDownWithItems(const std::vector<std::string>& items,
                                                                        double itemHeight, double fontSize) {
  return std::make_shared<StudyRollDown>(items, itemHeight, fontSize);
}

StudyRollDown::StudyRollDown(const std::vector<std::string>& items, double itemHeight, double fontSize)
    : UIView(platform::UIScreen::mainScreen().bounds()) {
  // content_ stays null here, which is why the other methods test it and contentHeight falls back
  // to 0.
  if (items.empty()) return;
  const double screenWidth = bounds().width();
  const double columnWidth = std::floor(screenWidth / 3);
  content_ = std::make_shared<UIView>();
  double bottom = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const auto column = static_cast<double>(i % 3);
    const auto row = static_cast<double>(i / 3);
    // With a 320 point screen and 44 point items, columns are 106 wide, and index 4 lands in
    // column 1, row 1, at (106, 44).
    auto item = std::make_shared<ControlContainer>(CGRect::make(column * columnWidth, row * itemHeight, columnWidth,
                                                                itemHeight));
    // weak_from_this is still empty inside a constructor, so the items are given the relay, which
    // the panel owns.
    item->setDelegate(relay_);
    item->setPositionForSuperView(static_cast<std::int64_t>(i));
    item->setSign(items[i]);

    auto label = std::make_shared<platform::UILabel>();
    label->setText(items[i]);
    label->setFont(platform::UIFont::systemFontOfSize(fontSize));
    label->setTextColor(themeColor(ThemeColor::Text));
    label->setHighlightedTextColor(themeColor(ThemeColor::Accent));
    label->sizeToFit();
    auto size = label->frame().size;
    // Left names start at the inset, middle ones are centred and right ones end at the inset. For
    // a 40 point label in a 106 point column, x is 22, 33 or 44.
    double x = i % 3 == 0   ? kLabelInset
               : i % 3 == 1 ? (columnWidth - size.width) / 2
                            : columnWidth - kLabelInset - size.width;
    label->setFrame(CGRect::make(x, (itemHeight - size.height) / 2, size.width, size.height));
    item->addSubview(label);
    content_->addSubview(item);
    // Labels are stored in item order, so an item's index also finds its label when highlighting.
    cachedItemViews_.push_back(label);
    bottom = std::max(bottom, item->frame().maxY());
  }
  content_->setFrame(CGRect::make(0, 0, screenWidth, std::floor(bottom)));
  content_->layer().setBackgroundColor(themeColor(ThemeColor::Panel));
}

double StudyRollDown::contentHeight() const { return content_ ? content_->frame().height() : 0; }

void StudyRollDown::setHightlightedPosition(std::int32_t position) {
  auto valid = [this](std::int32_t p) { return p >= 0 && static_cast<std::size_t>(p) < cachedItemViews_.size(); };
  // The old highlight is cleared before the new one is set, so choosing the same position again
  // leaves it lit. The first call finds -1 and clears nothing.
  if (valid(cachedHighlightedPosition_)) cachedItemViews_[cachedHighlightedPosition_]->setHighlighted(false);
  if (valid(position)) cachedItemViews_[position]->setHighlighted(true);
  cachedHighlightedPosition_ = position;
}

void StudyRollDown::showAtY(double y) {
  tell(&StudyRollDownDelegate::studyRollDownWillShow);
  auto window = lastWindow();
  if (!window) return;
  const double width = window->bounds().width();
  const double height = window->bounds().height();

  // The views are built on the first show and reused; a later show renews the image and the
  // frames.
  if (!blurBackgroundView_) {
    backgroundContainer_ = std::make_shared<UIView>();
    backgroundContainer_->setClipsToBounds(true);
    backgroundCover_ = std::make_shared<UIView>();
    backgroundCover_->setBackgroundColor(platform::UIColor::blackColor());
    topCover_ = std::make_shared<UIView>();
    topCover_->setBackgroundColor(platform::UIColor::clearColor());
    contentCover_ = std::make_shared<UIView>();
    contentCover_->setClipsToBounds(true);
    blurBackgroundView_ = backgroundContainer_->addSubview<platform::UIImageView>();
    if (content_) contentCover_->addSubview(content_);
  }
  // Taken before the panel joins the window, or the copy would contain the panel itself.
  blurBackgroundView_->setImage(blurredScreenSnapshot(kBlurRadius));
  // The container starts at y, so shifting the picture up by y lines it up with the screen: with y
  // at 64, its row 64 sits at the container's top.
  blurBackgroundView_->setFrame(CGRect::make(0, -y, width, height));
  backgroundContainer_->setFrame(CGRect::make(0, y, width, height - y));
  backgroundCover_->setFrame(backgroundContainer_->frame());
  topCover_->setFrame(CGRect::make(0, 0, width, y));
  for (auto* cover : {backgroundCover_.get(), topCover_.get()}) {
    UIDataGestureRecognizer::addGestureForView(*cover, weak_from_this(),
                                               [this](UIDataGestureRecognizer&) { backgroundClick(); });
  }

  blurBackgroundView_->setAlpha(0);
  backgroundCover_->setAlpha(0);
  const double contentWidth = content_ ? content_->frame().width() : 0;
  // Starts one full height above the clipping view's top, so nothing of the grid shows until it
  // slides down to 0.
  if (content_) content_->setFrame(CGRect::make(0, -contentHeight(), contentWidth, contentHeight()));
  contentCover_->setFrame(CGRect::make(0, y, contentWidth, contentHeight()));

  // The order sets the stacking: the grid comes last, so its items get taps before the covers
  // beneath them.
  for (auto& part : {backgroundContainer_, backgroundCover_, topCover_, contentCover_}) addSubview(part);
  window->addSubview(sharedAs<UIView>());

  auto self = weakAs<UIResponder>();
  UIView::animateWithDuration(
      kAnimationDuration,
      [this] {
        blurBackgroundView_->setAlpha(1);
        backgroundCover_->setAlpha(kCoverAlpha);
        if (content_) content_->setFrame(CGRect::make(0, 0, content_->frame().width(), contentHeight()));
      },
      [this, self](bool) {
        // The panel may be gone when the animation ends; the lock checks that and keeps it alive
        // during the delegate's call.
        if (auto keep = self.lock()) tell(&StudyRollDownDelegate::studyRollDownDidShow);
      });
}

void StudyRollDown::dismiss() {
  tell(&StudyRollDownDelegate::studyRollDownWillDismiss);
  // Without an earlier show there are no views to animate, so only the will-dismiss call is made.
  if (!blurBackgroundView_) return;
  auto self = weakAs<UIResponder>();
  UIView::animateWithDuration(
      kAnimationDuration,
      [this] {
        blurBackgroundView_->setAlpha(0);
        backgroundCover_->setAlpha(0);
        if (content_) content_->setFrame(CGRect::make(0, -contentHeight(), content_->frame().width(), contentHeight()));
      },
      [this, self](bool) {
        // Leaving the superview may drop the last other owner, so this reference must outlive the
        // delegate call that follows.
        auto keep = self.lock();
        if (!keep) return;
        removeFromSuperview();
        tell(&StudyRollDownDelegate::studyRollDownDidDismiss);
      });
}

void StudyRollDown::backgroundClick() { dismiss(); }

void StudyRollDown::controlContainerDidClick(ControlContainer& item) {
  if (auto d = delegate()) d->studyRollDown(*this, static_cast<std::int32_t>(item.positionForSuperView()));
}

void StudyRollDown::tell(void (StudyRollDownDelegate::*call)(StudyRollDown&)) {
  // Locking holds the delegate for the length of the call; if it is gone, nothing is told.
  if (auto d = delegate()) ((*d).*call)(*this);
}

}  // namespace zelvo
