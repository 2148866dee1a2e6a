/*
 * Claims requests whose URL starts with "http", which covers https too, and answers them at once
 * with a cannot-connect error instead of loading them.
 */
#include "src/practice/offline_url_protocol.h"

namespace zelvo {

bool OfflineURLProtocol::canInitWithRequest(const platform::HttpRequest& request) const {
  return request.url.starts_with("http");
}

void OfflineURLProtocol::startLoading(const platform::HttpRequest&, platform::HttpClient::Completion completion) {
  platform::HttpResponse response;
  response.error = platform::NSError{platform::NSURLErrorDomain, platform::NSURLErrorCannotConnectToHost, "offline"};
  if (completion) completion(std::move(response));
}

}  // namespace zelvo
