#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/http_client.h"

namespace zelvo::platform {

// The length of a response that does not say.
inline constexpr std::int64_t NSURLResponseUnknownLength = -1;

// What a loading learns of its answer before the data: the address, the media type, the length
// and the text encoding, and for an HTTP answer its status and headers.
struct NSURLResponse {
  std::string URL;
  std::string MIMEType;
  std::int64_t expectedContentLength = NSURLResponseUnknownLength;
  std::string textEncodingName;
  long statusCode = 0;  // 0 for an answer not from HTTP, a file's
  HttpHeaders headers;
};

enum class NSURLCacheStoragePolicy { Allowed, AllowedInMemoryOnly, NotAllowed };

// A response with its data, as a URL cache keeps it.
struct NSCachedURLResponse {
  NSURLResponse response;
  std::string data;
  NSURLCacheStoragePolicy storagePolicy = NSURLCacheStoragePolicy::Allowed;
};

}  // namespace zelvo::platform
