/*
 * Passes remote-control events to a single receiver held weakly in a shared object; a new
 * registration replaces the previous one, and ending clears it whoever registered.
 */
#include "platform/ui/remote_control_events.h"

#include "platform/foundation/shared_instance.h"

namespace zelvo::platform {

RemoteControlEvents& RemoteControlEvents::shared() {
  static SharedInstance<RemoteControlEvents> shared;
  return shared.get();
}

void RemoteControlEvents::beginReceivingRemoteControlEvents(std::weak_ptr<RemoteControlReceiver> receiver) {
  receiver_ = std::move(receiver);
}

void RemoteControlEvents::endReceivingRemoteControlEvents() { receiver_.reset(); }

bool RemoteControlEvents::send(UIEventSubtype subtype) {
  // The lock keeps the receiver alive until its handler returns.
  auto receiver = receiver_.lock();
  if (!receiver) return false;
  receiver->remoteControlReceivedWithEvent(subtype);
  return true;
}

}  // namespace zelvo::platform
