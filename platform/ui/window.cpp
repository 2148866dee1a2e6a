/*
 * Touch input enters at sendTouchEvent, which hit-tests new fingers, ties each touch to the
 * recognisers up the view chain and passes the changes to deliver, where recognisers hear of them
 * before views. The recognisers compete in arena_: gestureMayBegin checks it for conflicts, and
 * gestureDidBegin fails rivals and may take touches away from views. Showing, hiding and changing
 * the root wrap the view change in the controller's begin and end appearance calls. Hiding also
 * cancels the touches in progress through the ordinary delivery path.
 */
#include "platform/ui/window.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/animation.h"
#include "platform/ui/application.h"
#include "platform/ui/gesture_recognizer.h"
#include "platform/ui/screen.h"
#include "platform/ui/view_controller.h"

namespace zelvo::platform {

CGPoint UITouch::locationInView(const UIView* view) const {
  if (!view) return location_;
  // The stored point is in window coordinates, which the null source view stands for.
  return view->convertPointFromView(location_, nullptr);
}

CGPoint UITouch::previousLocationInView(const UIView* view) const {
  if (!view) return previous_;
  return view->convertPointFromView(previous_, nullptr);
}

TouchSet UIEvent::touchesForView(const UIView* view) const {
  TouchSet out;
  for (auto& t : touches_) {
    auto v = t->view();
    if (v && v.get() == view) out.push_back(t);
  }
  return out;
}

UIWindow::UIWindow() : UIWindow(UIScreen::mainScreen().bounds()) {}

UIWindow::UIWindow(const CGRect& frame) : UIView(frame) {
  layer().setIsWindowRoot(true);
  // The base method is called by name because UIWindow's own would also report to the application,
  // here for a window still being built.
  UIView::setHidden(true);
}

UIWindow::~UIWindow() = default;

namespace {
// Whether `controller` is among what `root` presents, directly or through other presented ones.
bool presentedBy(const UIViewController* controller, const UIViewController* root) {
  // Climbs the presenting chain: if A presents B and B presents C, then C reaches A through B. A
  // null controller yields false, so clearing the root detaches everything the old one presents.
  for (auto* p = controller ? controller->presentingViewController() : nullptr; p; p = p->presentingViewController()) {
    if (p == root) return true;
  }
  return false;
}
}  // namespace

void UIWindow::setRootViewController(std::shared_ptr<UIViewController> controller) {
  if (controller == root_) return;
  // Keeps the old controller alive through its disappearance and after root_ is overwritten.
  auto old = root_;
  bool visible = !isHidden();
  if (old) {
    // A controller the old root presents may become the root while it stays presented.
    if (!presentedBy(controller.get(), old.get())) old->detachPresentations();
    if (visible) old->beginAppearanceTransition(false, false);
    // viewIfLoaded avoids loading a view just to remove it, and the superview check leaves alone a
    // view that has since been placed elsewhere.
    if (auto v = old->viewIfLoaded(); v && v->superviewPointer() == this) v->removeFromSuperview();
    if (visible) old->endAppearanceTransition();
  }
  root_ = std::move(controller);
  if (root_) {
    auto v = root_->view();
    v->setFrame(bounds());
    // Index 0 puts the root's view beneath any subviews the window already has.
    insertSubview(v, 0);
    if (visible) {
      root_->beginAppearanceTransition(true, false);
      root_->endAppearanceTransition();
    }
  }
}

void UIWindow::layoutSubviews() {
  if (root_) {
    if (auto v = root_->viewIfLoaded(); v && v->superviewPointer() == this) v->setFrame(bounds());
  }
}

void UIWindow::makeKeyAndVisible() {
  setHidden(false);
  makeKeyWindow();
}

void UIWindow::makeKeyWindow() { UIApplication::sharedApplication().setKeyWindow(this); }

bool UIWindow::isKeyWindow() const { return UIApplication::sharedApplication().keyWindow().get() == this; }

void UIWindow::setWindowLevel(double level) {
  level_ = level;
  // A hidden window only stores its level; the application is told when setHidden shows the
  // window.
  if (!isHidden()) UIApplication::sharedApplication().windowDidChangeVisibility(*this);
}

void UIWindow::setHidden(bool hidden) {
  // Returning on an unchanged value keeps the begin and end appearance calls below paired and
  // avoids needless reports.
  if (hidden == isHidden()) return;
  // Touches are cancelled and typing focus is given up while the window still counts as visible,
  // before the controller starts to disappear.
  if (hidden) cancelAllTouches();
  if (auto current = firstResponderView(); hidden && current) current->stopBeingFirstResponder(*this);
  if (hidden && root_) root_->beginAppearanceTransition(false, false);
  if (!hidden && root_) root_->beginAppearanceTransition(true, false);
  UIView::setHidden(hidden);
  UIApplication::sharedApplication().windowDidChangeVisibility(*this);
  if (root_) root_->endAppearanceTransition();
}

void UIWindow::sendTouchEvent(const std::vector<TouchInput>& changes) {
  // Handlers may release the last outside reference to the window, so it holds itself until the
  // call is over.
  auto keep = sharedAs<UIWindow>();
  double now = CACurrentMediaTime();
  event_.timestamp_ = now;
  TouchSet began, moved, ended, cancelled;
  for (auto& input : changes) {
    auto it = touches_.find(input.identifier);
    if (input.phase == UITouchPhase::Began) {
      if (it != touches_.end()) continue;  // a finger already down cannot go down again
      auto touch = std::make_shared<UITouch>();
      touch->identifier_ = input.identifier;
      touch->phase_ = UITouchPhase::Began;
      touch->timestamp_ = now;
      touch->location_ = touch->previous_ = input.location;
      touch->window_ = sharedAs<UIWindow>();
      // A touch continues a tap series within 0.35 seconds and 40 units of the last lift. After a
      // lift at (100, 100) at 10.0, a touch at (110, 120) at 10.3 is about 22 away, so a count of
      // 1 becomes 2. The initial time of -1 means no lift yet.
      bool nearLast = lastTapTime_ >= 0 && now - lastTapTime_ <= 0.35 &&
                      std::hypot(input.location.x - lastTapPoint_.x, input.location.y - lastTapPoint_.y) <= 40;
      touch->tapCount_ = nearLast ? lastTapCount_ + 1 : 1;
      auto hit = hitTest(input.location, &event_);
      // A blocked finger is still tracked, but with no view and no recognisers, so its later moves
      // and lift are absorbed.
      if (hit && blockedByExclusiveTouch(*hit)) hit = nullptr;
      touch->view_ = hit;
      touch->deliveredToView_ = hit != nullptr;
      // The recognisers of the hit view and its ancestors, deepest first.
      for (UIView* v = hit.get(); v; v = v->superviewPointer()) {
        for (auto& r : v->gestureRecognizers()) {
          if (!r->isEnabled() || r->state() == UIGestureRecognizer::State::Failed) continue;
          if (auto d = r->delegate(); d && !d->gestureRecognizerShouldReceiveTouch(*r, *touch)) continue;
          // The link goes both ways, weakly from touch to recogniser, and is undone after the
          // touch ends. The arena holds the recogniser strongly and lists it once, however many
          // fingers it tracks.
          touch->recognizers_.push_back(r);
          r->touches_.push_back(touch);
          if (std::find(arena_.begin(), arena_.end(), r) == arena_.end()) arena_.push_back(r);
        }
      }
      touches_[input.identifier] = touch;
      began.push_back(touch);
      continue;
    }
    // Changes for a finger that never went down here, or has already ended, are ignored.
    if (it == touches_.end()) continue;
    auto& touch = it->second;
    touch->previous_ = touch->location_;
    touch->location_ = input.location;
    touch->timestamp_ = now;
    touch->phase_ = input.phase;
    if (input.phase == UITouchPhase::Moved || input.phase == UITouchPhase::Stationary) {
      moved.push_back(touch);
    } else if (input.phase == UITouchPhase::Ended) {
      ended.push_back(touch);
    } else {
      cancelled.push_back(touch);
    }
  }
  event_.touches_.clear();
  // Fingers that are lifting are still in touches_, so handlers see them in the event; they are
  // erased only after delivery.
  for (auto& [id, t] : touches_) event_.touches_.push_back(t);

  deliver(began, UITouchPhase::Began);
  deliver(moved, UITouchPhase::Moved);
  deliver(ended, UITouchPhase::Ended);
  deliver(cancelled, UITouchPhase::Cancelled);

  // Runs after delivery because deliver matches touches through each recogniser's own list. The
  // touch leaves that list before resetIfDone, so the recogniser judges itself by the fingers that
  // remain.
  for (auto& list : {ended, cancelled}) {
    for (auto& t : list) {
      touches_.erase(t->identifier_);
      for (auto& weak : t->recognizers_) {
        if (auto r = weak.lock()) {
          std::erase(r->touches_, t);
          r->resetIfDone();
        }
      }
      // Cancelled touches leave the tap history as it was, so they neither start nor extend a tap
      // series.
      if (t->phase_ == UITouchPhase::Ended) {
        lastTapPoint_ = t->location_;
        lastTapTime_ = now;
        lastTapCount_ = t->tapCount_;
      }
    }
  }
  cleanUpArena();
}

bool UIWindow::blockedByExclusiveTouch(const UIView& hit) const {
  // Exclusivity works both ways: an exclusive view refuses to share with a held view, and a held
  // exclusive view blocks others. More fingers on the same view are allowed. The new touch is not
  // in touches_ yet, so it cannot block itself.
  for (auto& [id, t] : touches_) {
    auto other = t->view();
    if (other && other.get() != &hit && (other->isExclusiveTouch() || hit.isExclusiveTouch())) return true;
  }
  return false;
}

void UIWindow::deliver(const TouchSet& changed, UITouchPhase phase) {
  if (changed.empty()) return;
  // Recognisers first, each with the touches it tracks.
  auto arena = arena_;
  for (auto& r : arena) {
    // Read afresh on each turn, since an earlier recogniser in this loop may have begun and failed
    // this one. The loop walks a copy because handlers can change arena_.
    auto state = r->state();
    if (state == UIGestureRecognizer::State::Failed || state == UIGestureRecognizer::State::Cancelled ||
        state == UIGestureRecognizer::State::Ended) {
      continue;
    }
    TouchSet mine;
    for (auto& t : changed) {
      if (std::find(r->touches_.begin(), r->touches_.end(), t) != r->touches_.end()) mine.push_back(t);
    }
    if (mine.empty()) continue;
    switch (phase) {
      case UITouchPhase::Began: r->touchesBegan(mine, &event_); break;
      case UITouchPhase::Moved:
      case UITouchPhase::Stationary: r->touchesMoved(mine, &event_); break;
      case UITouchPhase::Ended: r->touchesEnded(mine, &event_); break;
      case UITouchPhase::Cancelled: r->touchesCancelled(mine, &event_); break;
    }
  }
  // Then the views, grouped by view, for the touches no recogniser took away.
  std::vector<std::pair<std::shared_ptr<UIView>, TouchSet>> byView;
  for (auto& t : changed) {
    // Checked after the recognisers have run: one that began just now may have cleared the flag,
    // and the view then gets no further phases of that touch.
    if (!t->deliveredToView_) continue;
    auto v = t->view();
    if (!v) continue;
    auto it = std::find_if(byView.begin(), byView.end(), [&](auto& e) { return e.first == v; });
    if (it == byView.end()) {
      byView.push_back({v, {t}});
    } else {
      it->second.push_back(t);
    }
  }
  for (auto& [view, touches] : byView) {
    switch (phase) {
      case UITouchPhase::Began: view->touchesBegan(touches, &event_); break;
      case UITouchPhase::Moved:
      case UITouchPhase::Stationary: view->touchesMoved(touches, &event_); break;
      case UITouchPhase::Ended: view->touchesEnded(touches, &event_); break;
      case UITouchPhase::Cancelled: view->touchesCancelled(touches, &event_); break;
    }
  }
}

void UIWindow::cancelAllTouches() {
  if (touches_.empty()) return;
  std::vector<TouchInput> changes;
  // The list is built first because sendTouchEvent erases from touches_. Each touch is cancelled
  // at its current location.
  for (auto& [id, t] : touches_) changes.push_back({id, UITouchPhase::Cancelled, t->location_});
  sendTouchEvent(changes);
}

void UIWindow::cleanUpArena() {
  std::erase_if(arena_, [](const std::shared_ptr<UIGestureRecognizer>& r) {
    // A recogniser still in Began or Changed stays even without fingers, and so keeps blocking
    // rivals in gestureMayBegin.
    return r->touches_.empty() && (r->state() == UIGestureRecognizer::State::Possible ||
                                   r->state() == UIGestureRecognizer::State::Failed);
  });
}

bool UIWindow::gestureMayBegin(UIGestureRecognizer& recognizer) {
  for (auto& other : arena_) {
    if (other.get() == &recognizer) continue;
    auto s = other->state();
    // Ended counts as active while fingers remain: after a two-finger gesture ends on the first
    // lift, the second finger cannot start a conflicting one.
    bool active = s == UIGestureRecognizer::State::Began || s == UIGestureRecognizer::State::Changed ||
                  (s == UIGestureRecognizer::State::Ended && !other->touches_.empty());
    if (active && !recognizer.recognizesSimultaneouslyWith(*other)) return false;
  }
  return true;
}

void UIWindow::gestureDidBegin(UIGestureRecognizer& recognizer) {
  auto arena = arena_;
  for (auto& other : arena) {
    if (other.get() == &recognizer) continue;
    // Only undecided rivals are failed; those already under way passed the check in
    // gestureMayBegin or are left to run. The copy guards against forceFail changing arena_.
    if (other->state() == UIGestureRecognizer::State::Possible && !recognizer.recognizesSimultaneouslyWith(*other)) {
      other->forceFail();
    }
  }
  if (!recognizer.cancelsTouchesInView()) return;
  std::vector<std::pair<std::shared_ptr<UIView>, TouchSet>> byView;
  for (auto& t : recognizer.touches_) {
    if (!t->deliveredToView_) continue;
    // Cleared before any view is told, so deliver skips the touch from now on and the view is
    // cancelled only once.
    t->deliveredToView_ = false;
    auto v = t->view();
    if (!v) continue;
    auto it = std::find_if(byView.begin(), byView.end(), [&](auto& e) { return e.first == v; });
    if (it == byView.end()) {
      byView.push_back({v, {t}});
    } else {
      it->second.push_back(t);
    }
  }
  for (auto& [view, touches] : byView) view->touchesCancelled(touches, &event_);
}

}  // namespace zelvo::platform
