/*
 * Runs one toast at a time through a chain of delayed steps on the main run loop: toast() shows
 * it, the first delayed step swaps its start animation for its end animation, and finish() takes
 * the cover away and starts a waiting toast. inToastAction_ is the gate the steps share: toast()
 * raises it, finish() lowers it, and addToQueue and scheduleNext read it before they show
 * anything.
 */
#include "src/controls/toaster_manager.h"

#include "platform/foundation/run_loop.h"
#include "platform/foundation/shared_instance.h"
#include "src/controls/overlay_support.h"

namespace zelvo {

namespace {
constexpr const char* kStartedKey = "toastStarted";
constexpr const char* kEndedKey = "toastEnded";
// The cover goes this long before the end animation would finish.
constexpr double kRemovalLead = 0.05;
}  // namespace

ToasterManager& ToasterManager::sharedManager() {
  static platform::SharedInstance<ToasterManager> instance;
  return instance.get();
}

void ToasterManager::addToQueue(const std::shared_ptr<Toaster>& toast) {
  if (!toast) return;
  if (toastQueue_.count() > 0 || inToastAction_) {
    toastQueue_.enqueue(toast);
  } else {
    this->toast(toast);
  }
}

void ToasterManager::toast(const std::shared_ptr<Toaster>& toast) {
  inToastAction_ = true;
  current_ = toast;
  if (auto window = lastWindow(); window && toast->contentCover()) window->addSubview(toast->contentCover());
  if (toast->toastStartAnimation() && toast->contentView()) {
    toast->contentView()->layer().addAnimation(toast->toastStartAnimation(), kStartedKey);
  }
  // The steps hold the toast until it is removed.
  platform::RunLoop::main().dispatchAfter(toast->duration(), [this, life = life_.token(), toast] {
    // Tested before any member is touched, since the manager may be gone when the step runs.
    if (life.expired()) return;
    auto& end = toast->toastEndAnimation();
    auto& content = toast->contentView();
    if (!end || !content) {
      finish(toast);
      return;
    }
    content->layer().removeAllAnimations();
    content->layer().addAnimation(end, kEndedKey);
    // An end animation of 0.3 s gives a delay of 0.25 s.
    platform::RunLoop::main().dispatchAfter(end->effectiveDuration() - kRemovalLead, [this, life, toast] {
      if (life.expired()) return;
      if (toast->contentView()) toast->contentView()->layer().removeAllAnimations();
      finish(toast);
    });
  });
}

void ToasterManager::finish(const std::shared_ptr<Toaster>& toast) {
  if (toast->contentCover()) toast->contentCover()->removeFromSuperview();
  // Lowered before scheduleNext, which returns at once while it is set.
  inToastAction_ = false;
  // A direct call to toast() may have put another toast here, which must stay.
  if (current_ == toast) current_.reset();
  scheduleNext();
}

void ToasterManager::scheduleNext() {
  if (toastQueue_.count() == 0 || inToastAction_) return;
  toast(toastQueue_.dequeue());
}

}  // namespace zelvo
