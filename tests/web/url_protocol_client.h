/*
 * Turns the callbacks of a URL protocol's loading into a record that a test can read: each
 * callback adds its name to `events`, and those that bring a value keep it. requestFor builds a
 * request to start from, setting just its URL.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/url_protocol.h"

namespace zelvo::testkit {

inline platform::HttpRequest requestFor(std::string url) {
  platform::HttpRequest request;
  request.url = std::move(url);
  return request;
}

// What a URL protocol's loading told its client, in order.
struct RecordingProtocolClient : platform::NSURLProtocolClient {
  std::vector<std::string> events;
  std::optional<platform::NSURLResponse> response;
  std::optional<platform::NSURLCacheStoragePolicy> policy;
  std::string data;
  std::optional<platform::NSError> error;

  void URLProtocolDidReceiveResponse(platform::NSURLProtocol&, const platform::NSURLResponse& received,
                                     platform::NSURLCacheStoragePolicy storage) override {
    response = received;
    policy = storage;
    events.push_back("response");
  }
  void URLProtocolDidLoadData(platform::NSURLProtocol&, const std::string& received) override {
    // Data may come in several pieces; they are joined here, with one event for each.
    data += received;
    events.push_back("data");
  }
  void URLProtocolDidFinishLoading(platform::NSURLProtocol&) override { events.push_back("end"); }
  void URLProtocolDidFailWithError(platform::NSURLProtocol&, const platform::NSError& failure) override {
    error = failure;
    events.push_back("failure");
  }
  // False until a callback has come, then decided by the last event: response, data, end is over;
  // response, data is not.
  bool over() const { return !events.empty() && (events.back() == "end" || events.back() == "failure"); }
};

}  // namespace zelvo::testkit
