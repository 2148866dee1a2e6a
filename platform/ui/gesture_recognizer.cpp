/*
 * Runs the state machine shared by gesture recognisers: a gesture goes from possible to began or
 * ended, or it fails, and returns to possible once it is over and its touches are gone. setState
 * is the gate for starting, where required recognisers, the delegate, the views and the window can
 * hold or refuse it. Recognisers linked by a failure requirement tell each other the outcome
 * through weak links. Callbacks may destroy the recogniser, so a life token is checked before its
 * members are used again.
 */
#include "platform/ui/gesture_recognizer.h"

#include <algorithm>

#include "platform/ui/view.h"
#include "platform/ui/weak_link.h"
#include "platform/ui/window.h"

namespace zelvo::platform {

UIGestureRecognizer::UIGestureRecognizer(Action action) { addTarget(std::move(action)); }

UIGestureRecognizer::~UIGestureRecognizer() = default;

void UIGestureRecognizer::addTarget(std::weak_ptr<void> target, Action action) {
  if (!action) return;
  bool hasTarget = linksAnObject(target);
  targets_.push_back({std::move(target), hasTarget, std::move(action)});
}

void UIGestureRecognizer::addTarget(Action action) {
  if (!action) return;
  targets_.push_back({{}, false, std::move(action)});
}

void UIGestureRecognizer::removeTarget(const void* target) {
  if (!target) {
    targets_.clear();
    return;
  }
  std::erase_if(targets_, [&](const Target& t) { return t.hasTarget && t.target.lock().get() == target; });
}

void UIGestureRecognizer::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!enabled) {
    // A running gesture is cancelled while its touches are still listed, so its actions can read a
    // location. Clearing them afterwards lets resetIfDone bring it back to possible.
    if (state_ == State::Began || state_ == State::Changed) {
      setState(State::Cancelled);
    } else if (state_ == State::Possible && !touches_.empty()) {
      enterFailed();
    }
    touches_.clear();
    resetIfDone();
  }
}

CGPoint UIGestureRecognizer::locationInView(const UIView* view) const {
  if (touches_.empty()) return {};
  double x = 0, y = 0;
  for (auto& t : touches_) {
    auto p = t->locationInView(view);
    x += p.x;
    y += p.y;
  }
  // The location is the mean of the touches: (10, 20) and (30, 40) give (20, 30).
  return {x / touches_.size(), y / touches_.size()};
}

CGPoint UIGestureRecognizer::locationOfTouch(std::size_t index, const UIView* view) const {
  if (index >= touches_.size()) return {};
  return touches_[index]->locationInView(view);
}

UIWindow* UIGestureRecognizer::windowOfGesture() const { return view_ ? view_->window() : nullptr; }

bool UIGestureRecognizer::recognizesSimultaneouslyWith(UIGestureRecognizer& other) {
  auto mine = delegate();
  // A yes from either delegate is enough, and each is asked with its own recogniser first.
  if (mine && mine->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(*this, other)) return true;
  auto theirs = other.delegate();
  return theirs && theirs->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(other, *this);
}

bool UIGestureRecognizer::shouldBegin() {
  if (!enabled_ || !view_) return false;
  if (auto d = delegate(); d && !d->gestureRecognizerShouldBegin(*this)) return false;
  if (!view_->gestureRecognizerShouldBegin(*this)) return false;
  for (auto& touch : touches_) {
    auto hit = touch->view();
    // The view under each touch can refuse too, which is how a button keeps an ancestor's tap from
    // starting. The recogniser's own view was asked above and is skipped.
    if (hit && hit.get() != view_ && !hit->gestureRecognizerShouldBegin(*this)) return false;
  }
  return true;
}

void UIGestureRecognizer::setState(State next) {
  std::weak_ptr<int> life = life_.token();
  auto keep = weak_from_this().lock();
  bool starting = state_ == State::Possible && (next == State::Began || next == State::Ended);
  if (starting) {
    UIWindow* window = windowOfGesture();
    // While a required recogniser may still succeed, the wanted state is only noted and the state
    // stays possible. requiredDidFail replays it later through this method, so the checks below
    // run at that time.
    if (waitsForRequired()) {
      held_ = next;
      return;
    }
    if (!shouldBegin() || (window && !window->gestureMayBegin(*this))) {
      enterFailed();
      if (!life.expired()) resetIfDone();
      return;
    }
    // The state is set before the window and the dependants hear of it, and the dependants fail
    // before this recogniser's own actions run. The list is copied because those calls may change
    // it.
    state_ = next;
    if (window) window->gestureDidBegin(*this);
    for (auto& weak : std::vector(dependants_)) {
      if (auto dependant = weak.lock()) dependant->requiredDidRecognize();
    }
    if (life.expired()) return;
    sendActions();
  } else {
    // A failed or cancelled gesture accepts no further state here, and an ended one only possible.
    // One that has begun can no longer fail, only end or be cancelled.
    if (state_ == State::Failed || state_ == State::Cancelled ||
        (state_ == State::Ended && next != State::Possible)) {
      return;
    }
    if (next == State::Failed && state_ != State::Possible) return;
    if (next == State::Failed) {
      enterFailed();
      if (!life.expired()) resetIfDone();
      return;
    }
    state_ = next;
    if (next == State::Changed || next == State::Ended || next == State::Cancelled) sendActions();
  }
  if (!life.expired()) resetIfDone();
}

void UIGestureRecognizer::sendActions() {
  std::weak_ptr<int> life = life_.token();
  auto targets = targets_;
  for (auto& t : targets) {
    if (life.expired()) return;
    if (t.hasTarget) {
      auto alive = t.target.lock();
      if (!alive) continue;
      t.action(*this);
    } else {
      t.action(*this);
    }
  }
}

void UIGestureRecognizer::forceFail() {
  if (state_ != State::Possible) return;
  std::weak_ptr<int> life = life_.token();
  enterFailed();
  if (!life.expired()) resetIfDone();
}

void UIGestureRecognizer::requireGestureRecognizerToFail(const std::shared_ptr<UIGestureRecognizer>& other) {
  if (!other || other.get() == this) return;
  required_.push_back(other);
  // The recogniser must already be owned by a shared pointer, or this link is empty and it will
  // not hear the outcome. Both directions are weak, so neither keeps the other alive.
  other->dependants_.push_back(weak_from_this());
}

void UIGestureRecognizer::enterFailed() {
  held_.reset();
  // Must come before the dependants are told, since waitsForRequired looks for recognisers still
  // in the possible state.
  state_ = State::Failed;
  for (auto& weak : std::vector(dependants_)) {
    if (auto dependant = weak.lock()) dependant->requiredDidFail();
  }
}

bool UIGestureRecognizer::waitsForRequired() const {
  return std::any_of(required_.begin(), required_.end(), [](const std::weak_ptr<UIGestureRecognizer>& weak) {
    auto other = weak.lock();
    return other && other->state_ == State::Possible && other->awaitsGesture();
  });
}

void UIGestureRecognizer::requiredDidFail() {
  // With several requirements, the held state goes ahead only when the last one stops blocking.
  if (!held_ || waitsForRequired()) return;
  auto next = *held_;
  held_.reset();
  setState(next);
}

void UIGestureRecognizer::requiredDidRecognize() {
  held_.reset();
  if (state_ == State::Possible) forceFail();
}

void UIGestureRecognizer::resetIfDone() {
  bool terminal = state_ == State::Ended || state_ == State::Cancelled || state_ == State::Failed;
  // Waits for the last touch to go, so a finger still down cannot start the same gesture again.
  if (terminal && touches_.empty()) reset();
}

void UIGestureRecognizer::touchesCancelled(const TouchSet&, UIEvent*) {
  // A gesture under way reports its cancellation to its targets. One still possible fails without
  // running actions, though its dependants are told.
  if (state_ == State::Began || state_ == State::Changed) {
    setState(State::Cancelled);
  } else if (state_ == State::Possible) {
    enterFailed();
  }
}

void UIGestureRecognizer::reset() {
  held_.reset();
  state_ = State::Possible;
  touches_.clear();
}

}  // namespace zelvo::platform
