/*
 * Builds a title and a column of round tiles from a JSON array, then shows and hides them with
 * staggered animations over a blurred, dimmed picture of the screen. showAtYCoor() and dismiss()
 * schedule their steps through after(), which drops a step once the selector is gone, and report
 * progress to the delegate through tell(). The tile and text vectors share one index, which is
 * also the position that is reported and marked. isShow_ decides whether a new position moves the
 * mark at once or waits for the next showing, and dismissLock_ keeps a running dismissal from
 * starting twice.
 */
#include "src/controls/module_selector_view.h"

#include <numbers>

#include "platform/foundation/json_values.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/screen.h"
#include "src/controls/overlay_support.h"
#include "src/controls/ui_data_gesture_recognizer.h"
#include "src/frame/theme/theme.h"

namespace zelvo {

using platform::CABasicAnimation;
using platform::CAMediaTimingFunction;
using platform::CGRect;
using platform::UIView;

namespace {
constexpr double kModuleSelectorBlurRadius = 12;
constexpr double kModuleSelectorCoverAlpha = 0.5;
constexpr double kSpinDuration = 0.3;
constexpr double kMarkDuration = 0.2;
// Offsets within one entry: the tile spans 50 to 138 and its text begins 10 below it, at 148. With
// a step of 146 the next tile starts at 196.
constexpr double kTileSide = 88;
constexpr double kTileTop = 50;
constexpr double kTextTop = 148;

// Overshoots past the end value and settles back.
CAMediaTimingFunction overshoot() { return CAMediaTimingFunction::functionWithControlPoints(0.5, 1.8, 1.0, 1.0); }

// A tile's spin: "transform.scale" and "transform.rotation" side by side. An unset start is what
// the tile shows.
struct Spin {
  std::shared_ptr<CABasicAnimation> scale = CABasicAnimation::animationWithKeyPath("transform.scale");
  std::shared_ptr<CABasicAnimation> rotation = CABasicAnimation::animationWithKeyPath("transform.rotation");
};

// The start values are explicit because the tile's own layer is at full size. Both end values look
// the same as that resting state, a full turn included, so the tile doesn't jump when the
// animations are removed.
Spin spinIn() {
  Spin spin;
  spin.scale->fromValue = 0.0;
  spin.scale->toValue = 1.0;
  spin.scale->timingFunction = overshoot();
  spin.rotation->fromValue = 0.0;
  spin.rotation->toValue = 2 * std::numbers::pi;
  spin.rotation->timingFunction = CAMediaTimingFunction::functionWithName(CAMediaTimingFunction::Name::EaseOut);
  for (auto* a : {spin.scale.get(), spin.rotation.get()}) a->duration = kSpinDuration;
  return spin;
}

// Held at its end, so the tile stays gone until it is hidden.
Spin spinOut() {
  Spin spin;
  // Only end values are set, so a tile that is still spinning in shrinks from the size it has at
  // that moment.
  spin.scale->toValue = 0.0;
  spin.rotation->toValue = -2 * std::numbers::pi;
  for (auto* a : {spin.scale.get(), spin.rotation.get()}) {
    a->duration = kSpinDuration;
    a->timingFunction = CAMediaTimingFunction::functionWithName(CAMediaTimingFunction::Name::EaseIn);
    a->fillMode = platform::CAFillMode::Forwards;
    a->removedOnCompletion = false;
  }
  return spin;
}

std::shared_ptr<ThemeRes> themeRes() { return Theme::defaultThemeManager().currentThemeRes(); }
}  // namespace

ModuleSelectorView::ModuleSelectorView(const std::optional<std::string>& title, const nlohmann::json& contents)
    : UIView(platform::UIScreen::mainScreen().bounds()) {
  const CGRect screen = bounds();
  backgroundView_ = addSubview<platform::UIImageView>(screen);
  backgroundCover_ = addSubview<UIView>(screen);

  // Without a title or entries contentView_ and titleLabel_ stay null, which is why the showing
  // and dismissing code checks them before use.
  if (title && contents.is_array() && !contents.empty()) {
    const double w = screen.width();
    const auto n = static_cast<double>(contents.size());
    // The height, 146 per entry plus 18, ends exactly at the bottom of the last text. Three
    // entries give 456, so on a screen 667 high the column starts at 105.5.
    contentView_ = std::make_shared<UIView>(
        CGRect::make(w / 2 - kColumnWidth / 2, screen.height() / 2 - (kEntryStep * n + 18) / 2, kColumnWidth,
                     kEntryStep * n + 18));
    // The label is as wide as the screen but lies in the 88-wide column, so its x is negative:
    // -143.5 on a screen 375 wide. That centres long titles on the screen instead of cutting them
    // to the column.
    titleLabel_ = std::make_shared<platform::UILabel>(CGRect::make(kColumnWidth / 2 - w / 2, 0, w, 18));
    titleLabel_->setFont(platform::UIFont::boldSystemFontOfSize(18));
    titleLabel_->setTextColor(themeColor(ThemeColor::BarText));
    titleLabel_->setTextAlignment(platform::NSTextAlignment::Center);
    titleLabel_->setText(title);
    contentView_->addSubview(titleLabel_);
    for (std::size_t j = 0; j < contents.size(); ++j) {
      const auto& entry = platform::elementOf(contents, j);
      const double v = kEntryStep * static_cast<double>(j);
      auto tile = std::make_shared<ControlContainer>(CGRect::make(0, v + kTileTop, kTileSide, kTileSide));
      tile->setPositionForSuperView(static_cast<std::int64_t>(j));
      tile->setDelegate(relay_);
      tile->setClipsToBounds(true);
      tile->layer().setBackgroundColor(themeColor(ThemeColor::Panel));
      // Half the side as radius makes the square tile a circle, and the clipping above trims the
      // icon to it.
      tile->layer().setCornerRadius(kTileSide / 2);
      auto icon = std::make_shared<platform::UIImageView>(CGRect::make(10, 0, 68, kTileSide));
      if (auto path = platform::stringValue(platform::fieldOf(entry, kIconImageNameKey))) {
        icon->setImage(platform::UIImage::imageWithContentsOfFile(*path, platform::UIScreen::mainScreen().scale()));
      }
      icon->setContentMode(platform::UIViewContentMode::ScaleAspectFit);
      tile->addSubview(icon);
      auto text = std::make_shared<platform::UILabel>(CGRect::make(kColumnWidth / 2 - w / 2, v + kTextTop, w, 16));
      text->setFont(platform::UIFont::systemFontOfSize(16));
      text->setTextColor(themeColor(ThemeColor::BarText));
      text->setTextAlignment(platform::NSTextAlignment::Center);
      if (entry.is_object()) text->setText(platform::stringValue(platform::fieldOf(entry, kItemTitleKey)));
      contentView_->addSubview(tile);
      contentView_->addSubview(text);
      // Text and tile are pushed together, so equal indexes belong to the same entry; the
      // animation loops rely on that.
      allTitleViews_.push_back(text);
      allIconViews_.push_back(tile);
      cachedBounds_.push_back(tile->frame());
    }
    addSubview(contentView_);
  }
  // No owner to watch: the cover lives in the selector.
  UIDataGestureRecognizer::addGestureForView(*backgroundCover_, {},
                                             [this](UIDataGestureRecognizer&) { backgroundClick(); });
}

std::shared_ptr<CABasicAnimation> ModuleSelectorView::createSelectedShowAnimation() {
  auto animation = CABasicAnimation::animationWithKeyPath("transform.scale");
  animation->fromValue = 0.0;
  animation->toValue = 1.0;
  animation->duration = kMarkDuration;
  animation->timingFunction = overshoot();
  return animation;
}

std::shared_ptr<CABasicAnimation> ModuleSelectorView::createSelectedHideAnimation() {
  return scaleAnimation(std::nullopt, 0.0, kMarkDuration, CAMediaTimingFunction::Name::EaseIn, true);
}

bool ModuleSelectorView::hasTiles() const {
  return contentView_ && !allIconViews_.empty() && allIconViews_.size() == allTitleViews_.size();
}

// The mark covers the tile's top right corner: for position 1 that is x 68, y 196, 20 by 20. The
// index is not checked here; setSelectedPosition lets only valid ones into cacheSelectedPosition_.
CGRect ModuleSelectorView::markFrame(std::int32_t position) const {
  const CGRect tile = allIconViews_[position]->frame();
  return CGRect::make(tile.minX() + kTileSide - kMarkSide, tile.minY(), kMarkSide, kMarkSide);
}

// Makes a fresh view each time, so the picture comes from the theme that is current now. It
// doesn't take an earlier mark off the column; callers do that first or make sure none is there.
void ModuleSelectorView::placeNewMark(std::int32_t position) {
  selectedView_ = std::make_shared<platform::UIImageView>(markFrame(position));
  if (auto res = themeRes()) {
    if (auto path = res->getResPathScale("module_indicator", "png")) {
      selectedView_->setImage(platform::UIImage::imageWithContentsOfFile(*path, platform::UIScreen::mainScreen().scale()));
    }
  }
  contentView_->addSubview(selectedView_);
  selectedView_->layer().addAnimation(createSelectedShowAnimation(), "show");
}

void ModuleSelectorView::setSelectedPosition(std::int32_t position) {
  if (position == cacheSelectedPosition_) return;
  // Out-of-range values are ignored, so passing -1 doesn't clear a choice. Without tiles every
  // position is out of range.
  if (position < 0 || static_cast<std::size_t>(position) >= allIconViews_.size()) return;
  cacheSelectedPosition_ = position;
  if (!isShow_) return;  // the mark shows up with the last tile
  if (selectedView_ && selectedView_->superview()) {
    auto mark = selectedView_;
    mark->layer().addAnimation(createSelectedHideAnimation(), "hide");
    // The mark moves only after it has shrunk, so no jump is seen. Each block carries its own
    // position; after two quick changes the later block runs last and its position stands.
    after(kMarkDuration, [this, mark, position] {
      mark->setFrame(markFrame(position));
      // The shrink animation is held at 0 and would go on hiding the mark at its new place if it
      // were left on the layer.
      mark->layer().removeAllAnimations();
      mark->layer().addAnimation(createSelectedShowAnimation(), "show");
    });
  } else {
    placeNewMark(position);
  }
}

// Reuses the column's present top: the centred one from the constructor, or the one given to the
// last showAtYCoor().
void ModuleSelectorView::show() { showAtYCoor(contentView_ ? contentView_->frame().minY() : 0); }

void ModuleSelectorView::showAtYCoor(double y) {
  isShow_ = true;
  tell(&ModuleSelectorDelegate::moduleSelectorWillShow);
  auto host = lastWindow();
  if (contentView_) {
    auto frame = contentView_->frame();
    contentView_->setFrame(CGRect::make(frame.minX(), y, frame.width(), frame.height()));
  }
  // The snapshot has to come before the selector is added to the window below, or the selector
  // would be in its own background.
  backgroundView_->setImage(blurredScreenSnapshot(kModuleSelectorBlurRadius));
  backgroundCover_->layer().setBackgroundColor(platform::UIColor::blackColor());
  backgroundCover_->setAlpha(0);

  // Without tiles the showing is over when the fade is. With four tiles the last one starts at 0.3
  // and spins for 0.3, so the delegate hears of it after 0.6 seconds.
  double didShowDelay = kFadeDuration;
  if (hasTiles()) {
    auto res = themeRes();
    const bool night = res && res->resMode() == ThemeResModeNight;
    const std::size_t n = allIconViews_.size();
    for (std::size_t i = 0; i < n; ++i) {
      auto tile = allIconViews_[i];
      auto text = allTitleViews_[i];
      text->setAlpha(0);
      if (night && !tile->subviews().empty()) tile->subviews().back()->setAlpha(res->mixedAlpha());
      tile->setHidden(true);
      const bool last = i + 1 == n;
      after(kStagger * static_cast<double>(i), [this, tile, text, spin = spinIn(), last] {
        tile->setHidden(false);
        // A spin-out from an earlier dismissal stays on the layer after it ends, holding the tile
        // at scale 0, so it is cleared before the new spin.
        tile->layer().removeAllAnimations();
        tile->layer().addAnimation(spin.scale, "scaling");
        tile->layer().addAnimation(spin.rotation, "rotating");
        if (last && cacheSelectedPosition_ != -1) {
          // setSelectedPosition may already have placed a mark while the tiles were still coming
          // in; it is removed so that the column doesn't end up with two.
          if (selectedView_ && selectedView_->superview()) {
            selectedView_->layer().removeAllAnimations();
            selectedView_->removeFromSuperview();
          }
          placeNewMark(cacheSelectedPosition_);
        }
        UIView::animateWithDuration(kFadeDuration, [text] { text->setAlpha(1); });
      });
    }
    didShowDelay = static_cast<double>(n - 1) * kStagger + kSpinDuration;
  }
  after(didShowDelay, [this] { tell(&ModuleSelectorDelegate::moduleSelectorDidShow); });

  backgroundView_->setAlpha(0);
  if (host) host->addSubview(sharedAs<UIView>());
  if (titleLabel_) titleLabel_->setAlpha(0);
  UIView::animateWithDuration(kFadeDuration, [this] {
    backgroundCover_->setAlpha(kModuleSelectorCoverAlpha);
    backgroundView_->setAlpha(1);
    if (titleLabel_) titleLabel_->setAlpha(1);
  });
}

void ModuleSelectorView::dismiss() {
  // The lock is held until the final fade completes, so repeated taps on the cover in between do
  // nothing and the delegate gets one pair of calls per dismissal.
  if (dismissLock_) return;
  dismissLock_ = true;
  tell(&ModuleSelectorDelegate::moduleSelectorWillDismiss);

  double fadeDelay = 0;
  if (hasTiles()) {
    if (cacheSelectedPosition_ != -1 && selectedView_ && selectedView_->superview()) {
      auto mark = selectedView_;
      mark->layer().removeAllAnimations();
      mark->layer().addAnimation(createSelectedHideAnimation(), "hide");
      // Removal comes at 0.15, a little before the 0.2 shrink ends. selectedView_ keeps pointing
      // at the view, so other code asks for its superview to learn whether a mark is on display.
      after(0.15, [mark] { mark->removeFromSuperview(); });
    }
    auto res = themeRes();
    const bool night = res && res->resMode() == ThemeResModeNight;
    const std::size_t n = allIconViews_.size();
    for (std::size_t k = 0; k < n; ++k) {
      // Tiles leave in reverse order, the bottom one first.
      auto tile = allIconViews_[n - 1 - k];
      auto text = allTitleViews_[n - 1 - k];
      if (night && !tile->subviews().empty()) tile->subviews().back()->setAlpha(res->mixedAlpha());
      const double start = kStagger * static_cast<double>(k);
      after(start, [tile, text, spin = spinOut()] {
        tile->layer().removeAllAnimations();
        tile->layer().addAnimation(spin.scale, "scaling");
        tile->layer().addAnimation(spin.rotation, "rotating");
        UIView::animateWithDuration(kFadeDuration, [text] { text->setAlpha(0); });
      });
      // The tile is hidden shortly before its 0.3 spin ends.
      after(start + 0.25, [tile] { tile->setHidden(true); });
    }
    // The background starts to fade when the top tile, the last to go, starts its spin. With four
    // tiles that is at 0.3; the top tile is hidden at 0.55 and the fade ends at 0.6, so the tiles
    // are gone before the selector leaves the window.
    fadeDelay = static_cast<double>(n - 1) * kStagger;
  }
  after(fadeDelay, [this] {
    auto self = weakAs<UIResponder>();
    UIView::animateWithDuration(
        kFadeDuration,
        [this] {
          backgroundView_->setAlpha(0);
          backgroundCover_->setAlpha(0);
          if (titleLabel_) titleLabel_->setAlpha(0);
        },
        [this, self](bool) {
          // Removal may drop the window's reference, the last one; this one keeps the selector
          // alive for the lines after it.
          auto keep = self.lock();
          if (!keep) return;
          removeFromSuperview();
          // Both flags are reset before the delegate is told, so it can show the selector again
          // from within that call.
          dismissLock_ = false;
          isShow_ = false;
          tell(&ModuleSelectorDelegate::moduleSelectorDidDismiss);
        });
  });
}

// Only reports the tap. The mark moves when someone calls setSelectedPosition.
void ModuleSelectorView::controlContainerDidClick(ControlContainer& tile) {
  if (auto d = delegate()) d->moduleSelector(*this, static_cast<std::int32_t>(tile.positionForSuperView()));
}

void ModuleSelectorView::after(double seconds, std::function<void()> block) {
  auto self = weakAs<UIResponder>();
  // The block captures the selector weakly, so a pending step doesn't prolong its life; the lock
  // taken while running keeps it alive until the block returns.
  auto run = [self, block = std::move(block)] {
    if (auto keep = self.lock()) block();
  };
  // A zero delay runs the block before after() returns, so the first tile in each loop starts
  // immediately and not on a later turn of the run loop.
  if (seconds <= 0) {
    run();
  } else {
    platform::RunLoop::main().dispatchAfter(seconds, run);
  }
}

void ModuleSelectorView::tell(void (ModuleSelectorDelegate::*call)(ModuleSelectorView&)) {
  // The local shared pointer keeps the delegate alive for the length of the call, even if its
  // owner lets go of it meanwhile.
  if (auto d = delegate()) ((*d).*call)(*this);
}

}  // namespace zelvo
