/*
 * Turns property changes made inside an animation closure into layer animations and reports once
 * when they have all stopped. animateWithDuration pushes a block on a shared stack and runs the
 * closure; UIView::actionForLayer then asks the top block for an animation per changed key. Each
 * animation reports to a group shared with its block, and the group must be sealed after the
 * closure before it may run the completion.
 */
#include <memory>
#include <vector>

#include "platform/foundation/run_loop.h"
#include "platform/ui/animation_context.h"
#include "platform/ui/view.h"

namespace zelvo::platform {

namespace {

// Counts the animations one block made and runs its completion when the last has stopped.
struct AnimationCompletionGroup {
  std::function<void(bool)> completion;
  int pending = 0;
  bool finished = true;
  // Set once the closure has returned. Until then an animation that stops early could bring
  // pending to 0 while more are still to be made.
  bool sealed = false;

  void stopped(bool animationFinished) {
    // One interrupted animation is enough to make the completion receive false.
    finished = finished && animationFinished;
    --pending;
    fireIfDone();
  }
  void fireIfDone() {
    if (!sealed || pending > 0 || !completion) return;
    // Moved out before the call, so the completion runs at most once even if it leads back here.
    auto done = std::move(completion);
    completion = nullptr;
    done(finished);
  }
};

class AnimationBlock : public ViewAnimationBlock {
 public:
  AnimationBlock(double duration, double delay, unsigned options, std::shared_ptr<AnimationCompletionGroup> group)
      : duration_(duration), delay_(delay), options_(options), group_(std::move(group)) {}

  std::shared_ptr<CAAnimation> makeAnimation(const std::string& key) override {
    auto animation = CABasicAnimation::animationWithKeyPath(key);
    animation->duration = duration_;
    if (delay_ > 0) {
      animation->beginTime = CACurrentMediaTime() + delay_;
      // Shows the starting value during the delay; the model value has already changed, so the end
      // value would otherwise appear first.
      animation->fillMode = CAFillMode::Backwards;
    }
    using Name = CAMediaTimingFunction::Name;
    // The curve is a two-bit number, not separate flags, so it is masked and compared whole.
    // EaseInOut is 0 and falls to the default.
    switch (options_ & (3u << 16)) {
      case UIViewAnimationOptionCurveEaseIn: animation->timingFunction = CAMediaTimingFunction::functionWithName(Name::EaseIn); break;
      case UIViewAnimationOptionCurveEaseOut: animation->timingFunction = CAMediaTimingFunction::functionWithName(Name::EaseOut); break;
      case UIViewAnimationOptionCurveLinear: animation->timingFunction = CAMediaTimingFunction::functionWithName(Name::Linear); break;
      default: animation->timingFunction = CAMediaTimingFunction::functionWithName(Name::EaseInEaseOut); break;
    }
    if (options_ & UIViewAnimationOptionRepeat) animation->repeatCount = HUGE_VALF_REPEAT;
    if (options_ & UIViewAnimationOptionAutoreverse) animation->autoreverses = true;
    ++group_->pending;
    // Holds the group by shared pointer, because the block itself is gone when animateWithDuration
    // returns.
    animation->didStop = [group = group_](bool finished) { group->stopped(finished); };
    return animation;
  }

 private:
  double duration_;
  double delay_;
  unsigned options_;
  std::shared_ptr<AnimationCompletionGroup> group_;
};

struct AnimationState {
  // Points to blocks on the stack of animateWithDuration, valid only between its push and pop. The
  // innermost is last.
  std::vector<ViewAnimationBlock*> blocks;
  // A counter rather than a flag, so nested performWithoutAnimation calls end correctly.
  int suppressed = 0;
  bool enabled = true;
};

AnimationState& state() {
  static AnimationState s;
  return s;
}

}  // namespace

ViewAnimationBlock* currentViewAnimationBlock() {
  auto& s = state();
  if (s.suppressed > 0 || !s.enabled || s.blocks.empty()) return nullptr;
  return s.blocks.back();
}

bool viewAnimationsSuppressed() { return state().suppressed > 0 || !state().enabled; }

void UIView::animateWithDuration(double duration, double delay, unsigned options, std::function<void()> animations,
                                 std::function<void(bool)> completion) {
  auto group = std::make_shared<AnimationCompletionGroup>();
  group->completion = std::move(completion);
  bool animate = (duration > 0 || delay > 0) && state().enabled;
  if (animate) {
    // A delay without a duration still needs an animation to wait it out, so the duration becomes
    // tiny instead of zero.
    AnimationBlock block(duration > 0 ? duration : 1e-9, delay, options, group);
    state().blocks.push_back(&block);
    if (animations) animations();
    state().blocks.pop_back();
  } else {
    // Suppression also keeps a zero-duration call nested in an animated one from joining the outer
    // block.
    performWithoutAnimation([&] {
      if (animations) animations();
    });
  }
  group->sealed = true;
  if (group->pending == 0 && group->completion) {
    // Nothing animated: the completion still waits for the block's time to pass.
    double wait = animate ? delay + duration : 0;
    auto done = std::move(group->completion);
    group->completion = nullptr;
    if (wait > 0) {
      RunLoop::main().dispatchAfter(wait, [done] { done(true); });
    } else {
      RunLoop::main().dispatchAsync([done] { done(true); });
    }
  }
}

void UIView::performWithoutAnimation(const std::function<void()>& changes) {
  ++state().suppressed;
  if (changes) changes();
  --state().suppressed;
}

void UIView::setAnimationsEnabled(bool enabled) { state().enabled = enabled; }

bool UIView::areAnimationsEnabled() { return state().enabled; }

}  // namespace zelvo::platform
