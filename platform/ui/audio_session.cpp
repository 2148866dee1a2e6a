/*
 * Keeps one shared session that stores the category, unless refusal is switched on, and passes
 * interruptions to a weakly held delegate.
 */
#include "platform/ui/audio_session.h"

#include "platform/foundation/shared_instance.h"

namespace zelvo::platform {

AVAudioSession& AVAudioSession::sharedInstance() {
  static SharedInstance<AVAudioSession> shared;
  return shared.get();
}

bool AVAudioSession::setCategory(const std::string& category) {
  if (refusesCategories_) return false;
  category_ = category;
  return true;
}

void AVAudioSession::beginInterruption() {
  // The locked pointer keeps the delegate alive during the call; with none left the interruption
  // is dropped.
  if (auto told = delegate()) told->beginInterruption();
}

void AVAudioSession::endInterruption(std::uint64_t flags) {
  if (auto told = delegate()) told->endInterruptionWithFlags(flags);
}

}  // namespace zelvo::platform
