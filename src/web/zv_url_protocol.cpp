/*
 * Serves file addresses either from disk or from a host named in the user defaults. startLoading
 * reads that setting for each load: without a host the file is answered at once, before
 * startLoading returns; with one, a connection is opened and its callbacks are handed on to the
 * protocol's client. On both paths the client hears the response first, then data, then the end.
 */
#include "src/web/zv_url_protocol.h"

#include <fstream>
#include <iterator>
#include <string>

#include "platform/foundation/file_url.h"
#include "platform/foundation/json_values.h"
#include "src/core/model/zelvo_user_defaults.h"

namespace zelvo {

namespace {

constexpr const char* kCustomHost = "custom_host_for_exer";
constexpr std::string_view kWebBundle = "web.bundle";

// Nothing when the file cannot be read.
std::string fileData(const std::string& url) {
  auto path = platform::pathForFileURL(url);
  std::error_code error;
  if (!path || !std::filesystem::is_regular_file(*path, error)) return {};
  std::ifstream in(*path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

bool ZVURLProtocol::canInitWithRequest(const platform::HttpRequest& request) const {
  return request.url.starts_with("file");
}

void ZVURLProtocol::startLoading() {
  const auto stored = ZelvoUserDefaults::getValue(kCustomHost, nullptr);
  // A stored value that is not a string counts as no host, so the file answers.
  const std::string host = stored.is_string() ? platform::stringValue(stored).value_or("") : "";
  if (host.empty()) {
    answerFromFile();
    return;
  }
  const auto& url = request().url;
  const auto bundle = url.find(kWebBundle);
  // Keeps what follows the first "web.bundle": in "x/web.bundle/a.html" the name is found at 2 and
  // is 10 long, so the rest starts at 12 and is "/a.html".
  const auto rest = bundle == std::string::npos ? url : url.substr(bundle + kWebBundle.size());
  // A fresh request, so the headers of the original one are not carried to the host.
  platform::HttpRequest fetch;
  fetch.url = host + "/" + rest;
  // weak_from_this needs this object to be owned by a shared_ptr; otherwise it is empty and the
  // connection has no delegate to call. Keeping the connection lets stopLoading cancel it.
  connection_ = platform::NSURLConnection::connectionWithRequest(std::move(fetch), weak_from_this());
}

void ZVURLProtocol::stopLoading() {
  // There is no connection when the file answered or when the load has already ended.
  if (connection_) connection_->cancel();
}

void ZVURLProtocol::answerFromFile() {
  auto listener = client();
  if (!listener) return;
  platform::NSURLResponse response;
  response.URL = request().url;
  response.MIMEType = "*/*";
  listener->URLProtocolDidReceiveResponse(*this, response, platform::NSURLCacheStoragePolicy::NotAllowed);
  // A missing or empty file makes no data call; the client gets the response and then the end.
  if (auto data = fileData(request().url); !data.empty()) listener->URLProtocolDidLoadData(*this, data);
  listener->URLProtocolDidFinishLoading(*this);
}

void ZVURLProtocol::connectionDidReceiveResponse(platform::NSURLConnection&, const platform::NSURLResponse& response) {
  if (auto listener = client()) {
    listener->URLProtocolDidReceiveResponse(*this, response, platform::NSURLCacheStoragePolicy::Allowed);
  }
}

void ZVURLProtocol::connectionDidReceiveData(platform::NSURLConnection&, const std::string& data) {
  if (auto listener = client()) listener->URLProtocolDidLoadData(*this, data);
}

// The client hears the end too, or its load would wait for ever.
void ZVURLProtocol::connectionDidFinishLoading(platform::NSURLConnection&) {
  connection_.reset();
  if (auto listener = client()) listener->URLProtocolDidFinishLoading(*this);
}

void ZVURLProtocol::connectionDidFailWithError(platform::NSURLConnection&, const platform::NSError& error) {
  // Dropped before the client is told, so a client that calls stopLoading from its callback finds
  // nothing to cancel.
  connection_.reset();
  if (auto listener = client()) listener->URLProtocolDidFailWithError(*this, error);
}

}  // namespace zelvo
