#pragma once

#include <cstdint>
#include <memory>

namespace zelvo::platform {

// The subtypes of the lock screen's and the headphones' control events.
enum UIEventSubtype : std::int32_t {
  UIEventSubtypeRemoteControlPlay = 100,
  UIEventSubtypeRemoteControlPause = 101,
  UIEventSubtypeRemoteControlStop = 102,
  UIEventSubtypeRemoteControlTogglePlayPause = 103,
  UIEventSubtypeRemoteControlNextTrack = 104,
  UIEventSubtypeRemoteControlPreviousTrack = 105,
};

class RemoteControlReceiver {
 public:
  virtual ~RemoteControlReceiver() = default;
  virtual void remoteControlReceivedWithEvent(UIEventSubtype subtype) = 0;
};

// Stand-in of the remote-control events the application receives once it asks for them: they go
// to the responder that asked last, while it lives. The shell or a test sends them.
class RemoteControlEvents {
 public:
  static RemoteControlEvents& shared();

  void beginReceivingRemoteControlEvents(std::weak_ptr<RemoteControlReceiver> receiver);
  void endReceivingRemoteControlEvents();
  bool isReceiving() const { return !receiver_.expired(); }
  // False when nobody receives them.
  bool send(UIEventSubtype subtype);

 private:
  std::weak_ptr<RemoteControlReceiver> receiver_;
};

}  // namespace zelvo::platform
