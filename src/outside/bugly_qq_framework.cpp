/*
 * Starts the crash reporter when the shared object is made and leaves the analytics calls without
 * effect. Through the common protocol the proxy can treat it like the other tools, and enabling
 * its bit is enough to start crash reporting.
 */
#include "src/outside/bugly_qq_framework.h"

#include "platform/foundation/shared_instance.h"
#include "platform/services/crash_reporter.h"
#include "src/core/model/system_tool.h"
#include "src/outside/service_key.h"

namespace zelvo {

BuglyQQFrameWork& BuglyQQFrameWork::frameworkInit() {
  static platform::SharedInstance<BuglyQQFrameWork> shared;
  return shared.get();
}

// Installation is the constructor's only work, so the app id and the channel must be available
// before the first frameworkInit.
BuglyQQFrameWork::BuglyQQFrameWork() {
  platform::CrashReporter::sharedInstance().installWithAppId(
      serviceKey("bugly_qq_app_id"),
      {.channel = SystemTool::getChannel(), .mergedExceptionUpload = true});
}

// The crash reporter only catches and uploads crashes: it takes none of the calls.
void BuglyQQFrameWork::sendEventWithCategory(const std::string& category, const std::string& action,
                                             const std::string& label) {}

// The value is dropped along with the rest of the event.
void BuglyQQFrameWork::sendEventWithCategory(const std::string& category, const std::string& action,
                                             const std::string& label,
                                             const nlohmann::json& value) {}

void BuglyQQFrameWork::sendSocialEventWithNetworkType(std::int32_t networkType,
                                                      const std::string& action,
                                                      const std::string& target) {}

// An error passed here leaves no trace in this tool; the proxy still hands it to the other enabled
// ones.
void BuglyQQFrameWork::reportError(const std::string& description) {}

void BuglyQQFrameWork::reportFatal() {}

}  // namespace zelvo
