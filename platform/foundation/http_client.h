#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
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
  Duration timeout = std::chrono::seconds(60);  // for the whole transfer; a download's: see download
  // Told (bytes of the body sent, bytes of the body) on the main run loop as the body goes
  // out, before the completion; each count is told once.
  std::function<void(std::int64_t sent, std::int64_t total)> uploadProgress;
  // Notes URL protocols keep on the request (NSURLProtocol::setPropertyForKey); never sent.
  std::map<std::string, std::string> properties;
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

// Where a download's body goes instead of memory. The body is written to a partial file beside the
// target (see partialDownloadPath) and renamed over the target once a 2xx reply has arrived whole;
// a reply of any other status keeps its body in memory and leaves the partial file as it was.
struct HttpFileTarget {
  std::filesystem::path path;
  // Continue the partial file an earlier transfer left, asking for the rest with a range request.
  // A server that sends the whole body instead starts the file again.
  bool resume = false;
  // Runs on the main run loop after each chunk is written: the file's bytes so far and its
  // expected size (-1 when the reply does not say).
  std::function<void(std::int64_t received, std::int64_t expected)> progress;
};

// The file a download to the target writes until it completes.
std::filesystem::path partialDownloadPath(const std::filesystem::path& target);

// "zh-Hans-CN;q=1, en;q=0.9": at most six languages, each weighted 0.1 less than the one before.
std::string acceptLanguageHeader(const std::vector<std::string>& languages);

// The process's HTTP transport: a curl multi handle driven by the main run loop, so connections
// are pooled across requests and no other thread is involved. TLS peers are always verified. Each
// request carries the shared cookie store's cookies for its address as they stand when it is sent,
// an "Accept-Language" of the device's languages unless it names one, and no "User-Agent" but its
// own. Cookies a reply sets are stored before its completion runs. Progress and completions run on
// the main run loop on later turns, never inside send; those of requests still running when the
// client goes away are dropped.
class HttpClient {
 public:
  // Given the response to keep: a completion may move the body out instead of copying it.
  using Completion = std::function<void(HttpResponse)>;

  static HttpClient& shared();

  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Call on the main thread.
  void send(HttpRequest request, Completion completion);

  // Sends the request with its body going to the file. Returns an id for cancel. The request's
  // time-out bounds connecting and each stall of the body (counted in whole seconds), not the
  // whole transfer.
  std::uint64_t download(HttpRequest request, HttpFileTarget target, Completion completion);
  // Stops a download: from the return on, it writes no more to its files and neither its
  // completion nor any further progress runs. Its partial file is kept, so a later download with
  // resume continues it. Call on the main thread.
  void cancel(std::uint64_t id);

  // Requests sent and not yet completed.
  std::size_t pendingCount() const;

 private:
  struct Core;
  std::shared_ptr<Core> core_;
};

}  // namespace zelvo::platform
