/*
 * Reads the scale from the current device profile at each call.
 */
#include "src/core/model/density_tool.h"

#include "platform/foundation/device_profile.h"

namespace zelvo {

double DensityTool::getScaleFactor() { return platform::DeviceProfile::current().scale(); }

}  // namespace zelvo
