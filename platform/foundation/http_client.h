#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/clock.h"
#include "platform/foundation/error.h"

namespace zelvo::platform {

enum class HttpMethod { Get, Post, Put, Delete, Head, Patch };

const char* httpMethodName(HttpMethod method);

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// Whether a header of that name (in any case) is among the headers.
bool hasHeader(const HttpHeaders& headers, std::string_view name);

struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url;
  HttpHeaders headers;  // sent as given; later pairs of the same name add further lines
  std::string body;     // sent for POST, PUT and PATCH
  Duration timeout = std::chrono::seconds(60);  // for the whole transfer
  // Told (bytes of the body sent, bytes of the body) on the main run loop as the body goes
  // out, before the completion; each count is told once.
  std::function<void(std::int64_t sent, std::int64_t total)> uploadProgress;
};

struct HttpResponse {
  long statusCode = 0;  // 0 when no response arrived
  HttpHeaders headers;  // of the final response, in the order received
  std::string body;
  std::optional<NSError> error;  // set when the transfer failed (and statusCode is 0)

  // The first value of the header, by case-insensitive name.
  std::optional<std::string> header(std::string_view name) const;
  std::vector<std::string> headerValues(std::string_view name) const;
  // The media type of Content-Type in lower case, without parameters; "" when none is given.
  std::string mimeType() const;
  // The charset parameter of Content-Type in lower case; "" when none is given.
  std::string textEncodingName() const;
};

// "zh-Hans-CN;q=1, en;q=0.9": at most six languages, each weighted 0.1 less than the one before.
std::string acceptLanguageHeader(const std::vector<std::string>& languages);

// The process's HTTP transport: libcurl on one worker thread running a curl multi handle, so
// connections are pooled across requests. TLS peers are always verified. Each request carries
// the shared cookie store's cookies for its address, an "Accept-Language" of the device's
// languages unless it names one, and no "User-Agent" but its own. Cookies a reply sets are stored
// before its completion runs. Completions run on the main run loop, never on the worker; those
// of requests still running when the client goes away are dropped.
class HttpClient {
 public:
  using Completion = std::function<void(const HttpResponse&)>;

  static HttpClient& shared();

  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Call on the main thread.
  void send(HttpRequest request, Completion completion);

  // Requests sent and not yet completed.
  std::size_t pendingCount() const;

 private:
  struct Core;
  std::shared_ptr<Core> core_;
};

}  // namespace zelvo::platform
