/*
 * Loads one request from a file or over HTTP and reports it to a delegate. start() picks the route
 * by the URL's scheme; loadFile() and finish() each turn their result into an NSURLResponse and
 * meet in deliver(), or report a failure instead. Pending work holds the connection weakly, so the
 * caller must keep the returned pointer for events to arrive. Before each event listener() checks
 * for cancellation and a living delegate.
 */
#include "platform/foundation/url_connection.h"

#include <charconv>

#include "platform/foundation/ascii_text.h"
#include "platform/foundation/file_locations.h"
#include "platform/foundation/file_url.h"
#include "platform/foundation/run_loop.h"

namespace zelvo::platform {

namespace {

// The media type a file's ending names, for the few kinds a page loads.
std::string mimeTypeOfFile(const std::filesystem::path& path) {
  static const std::pair<const char*, const char*> kinds[] = {
      {".html", "text/html"}, {".htm", "text/html"},  {".css", "text/css"},  {".js", "text/javascript"},
      {".json", "application/json"}, {".png", "image/png"}, {".jpg", "image/jpeg"}, {".jpeg", "image/jpeg"},
      {".gif", "image/gif"}};
  const auto extension = path.extension().string();
  for (const auto& [ending, type] : kinds) {
    if (equalsIgnoringCase(extension, ending)) return type;
  }
  return "application/octet-stream";
}

std::int64_t contentLength(const HttpResponse& reply) {
  const auto text = reply.header("Content-Length");
  std::int64_t length = 0;
  // A length counts only when the whole text is a number that fits: "12a", "-5" and an overflowing
  // value all give the unknown length, as a missing header does.
  if (!text || text->empty()) return NSURLResponseUnknownLength;
  auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), length);
  if (error != std::errc() || end != text->data() + text->size() || length < 0) return NSURLResponseUnknownLength;
  return length;
}

}  // namespace

NSURLConnection::NSURLConnection(HttpRequest request, std::weak_ptr<NSURLConnectionDataDelegate> delegate)
    : request_(std::move(request)), delegate_(std::move(delegate)) {}

std::shared_ptr<NSURLConnection> NSURLConnection::connectionWithRequest(
    HttpRequest request, std::weak_ptr<NSURLConnectionDataDelegate> delegate) {
  // start() needs weak_from_this(), which is empty until a shared_ptr owns the object, so loading
  // cannot begin in the constructor.
  auto connection = std::make_shared<NSURLConnection>(std::move(request), std::move(delegate));
  connection->start();
  return connection;
}

std::shared_ptr<NSURLConnectionDataDelegate> NSURLConnection::listener() const {
  // The strong reference returned keeps the delegate alive through the call made on it.
  return cancelled_ ? nullptr : delegate_.lock();
}

void NSURLConnection::start() {
  std::weak_ptr<NSURLConnection> weak = weak_from_this();
  if (equalsIgnoringCase(std::string_view(request_.url).substr(0, 5), "file:")) {
    // Queued rather than run here, so the caller has the connection in hand before the first
    // event. While the work runs, self keeps the connection alive even if the delegate drops its
    // own pointer.
    RunLoop::main().dispatchAsync([weak] {
      if (auto self = weak.lock()) self->loadFile();
    });
    return;
  }
  HttpClient::shared().send(request_, [weak](HttpResponse reply) {
    if (auto self = weak.lock()) self->finish(reply);
  });
}

void NSURLConnection::loadFile() {
  auto path = pathForFileURL(request_.url);
  // A URL that gives no path and a file that cannot be read end in the same error.
  auto data = path ? readFile(*path) : std::nullopt;
  if (!data) {
    if (auto delegate = listener()) {
      delegate->connectionDidFailWithError(*this, {NSURLErrorDomain, NSURLErrorFileDoesNotExist, "file not found"});
    }
    return;
  }
  NSURLResponse response;
  response.URL = request_.url;
  response.MIMEType = mimeTypeOfFile(*path);
  response.expectedContentLength = static_cast<std::int64_t>(data->size());
  deliver(response, *data);
}

void NSURLConnection::finish(const HttpResponse& reply) {
  // Only a set error counts as a failure here; the status code is passed on in the response
  // without being judged.
  if (reply.error) {
    if (auto delegate = listener()) delegate->connectionDidFailWithError(*this, *reply.error);
    return;
  }
  NSURLResponse response;
  response.URL = request_.url;
  response.MIMEType = reply.mimeType();
  response.expectedContentLength = contentLength(reply);
  response.textEncodingName = reply.textEncodingName();
  response.statusCode = reply.statusCode;
  response.headers = reply.headers;
  deliver(response, reply.body);
}

// Each step asks again: the delegate may cancel the connection on hearing the one before.
void NSURLConnection::deliver(const NSURLResponse& response, const std::string& data) {
  if (auto delegate = listener()) delegate->connectionDidReceiveResponse(*this, response);
  // An empty body skips the data event but still finishes.
  if (auto delegate = listener(); delegate && !data.empty()) delegate->connectionDidReceiveData(*this, data);
  if (auto delegate = listener()) delegate->connectionDidFinishLoading(*this);
}

}  // namespace zelvo::platform
