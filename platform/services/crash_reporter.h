#pragma once

#include <string>

namespace zelvo::platform {

struct CrashReporterConfig {
  // The distribution channel the reports are filed under.
  std::string channel;
  // Exceptions of one cause are uploaded as one report.
  bool mergedExceptionUpload = false;
};

// Stand-in of the crash reporter. Installing it writes its start line to the "crash_reports"
// outbox; this machine has no crash upload, so nothing else is written.
class CrashReporter {
 public:
  static CrashReporter& sharedInstance();

  // Installs the reporter once; a later call changes nothing. The app id is kept, never
  // written out.
  void installWithAppId(const std::string& appId, const CrashReporterConfig& config);
  bool installed() const { return installed_; }
  const std::string& appId() const { return appId_; }

 private:
  bool installed_ = false;
  std::string appId_;
};

}  // namespace zelvo::platform
