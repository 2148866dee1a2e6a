/*
 * Supplies the shared device profile, reading the hardware model once at construction and leaving
 * it empty if uname fails.
 */
#include "platform/foundation/device_profile.h"

#include <sys/utsname.h>

#include "platform/foundation/shared_instance.h"

namespace zelvo::platform {

DeviceProfile& DeviceProfile::current() {
  static SharedInstance<DeviceProfile> shared;
  return shared.get();
}

DeviceProfile::DeviceProfile() {
  struct utsname name {};
  if (uname(&name) == 0) model_ = name.machine;
}

}  // namespace zelvo::platform
