#pragma once

#include <cstdint>
#include <string>

namespace zelvo::platform {

// A failure handed to a caller as a value: where it comes from, a code within that domain and a
// text for people.
struct NSError {
  std::string domain;
  std::int64_t code = 0;
  std::string localizedDescription;
};

inline constexpr const char* NSURLErrorDomain = "NSURLErrorDomain";
inline constexpr const char* NSCocoaErrorDomain = "NSCocoaErrorDomain";

// Codes of NSURLErrorDomain.
enum NSURLErrorCode : std::int64_t {
  NSURLErrorUnknown = -1,
  NSURLErrorCancelled = -999,
  NSURLErrorBadURL = -1000,
  NSURLErrorTimedOut = -1001,
  NSURLErrorUnsupportedURL = -1002,
  NSURLErrorCannotFindHost = -1003,
  NSURLErrorCannotConnectToHost = -1004,
  NSURLErrorNetworkConnectionLost = -1005,
  NSURLErrorBadServerResponse = -1011,
  NSURLErrorCannotDecodeContentData = -1016,
  NSURLErrorFileDoesNotExist = -1100,
  NSURLErrorSecureConnectionFailed = -1200,
  NSURLErrorServerCertificateUntrusted = -1202,
  NSURLErrorCannotWriteToFile = -3003,
};

// NSCocoaErrorDomain: a body that is not JSON.
inline constexpr std::int64_t NSPropertyListReadCorruptError = 3840;

}  // namespace zelvo::platform
