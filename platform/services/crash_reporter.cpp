/*
 * Lets the first install call through, keeps its app id and writes one start line.
 */
#include "platform/services/crash_reporter.h"

#include "platform/foundation/shared_instance.h"
#include "platform/services/outbox.h"

namespace zelvo::platform {

CrashReporter& CrashReporter::sharedInstance() {
  static SharedInstance<CrashReporter> shared;
  return shared.get();
}

void CrashReporter::installWithAppId(const std::string& appId, const CrashReporterConfig& config) {
  if (installed_) return;
  // Set before the line is written and whatever append returns, so a failed write is not tried
  // again by a later call.
  installed_ = true;
  appId_ = appId;
  Outbox::append("crash_reports", {{"type", "start"},
                                   {"channel", config.channel},
                                   {"merged_exception_upload", config.mergedExceptionUpload}});
}

}  // namespace zelvo::platform
