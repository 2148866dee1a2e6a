/*
 * Points the app's host settings at a local server through environment variables and pumps the
 * main loop while tests wait for callbacks or pending requests. The server member is built before
 * the constructor's body runs, so its address is known when the variables are set.
 */
#include "tests/support/fake_host.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/foundation/http_client.h"
#include "platform/foundation/run_loop.h"

namespace zelvo::testkit {

FakeHost::FakeHost() {
  setenv("ZELVO_GLOBAL_HOST", server.baseURL().c_str(), 1);
  setenv("ZELVO_CDN_API_BASE", server.url("/cdn/api/v1").c_str(), 1);
}

FakeHost::~FakeHost() {
  unsetenv("ZELVO_GLOBAL_HOST");
  unsetenv("ZELVO_CDN_API_BASE");
}

void FakeHost::waitFor(const bool& done) {
  // The flag is captured by reference, so a callback run by the loop can end the wait.
  EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return done; })) << "no callback";
}

void FakeHost::settle() {
  EXPECT_TRUE(platform::RunLoop::main().runUntil([] { return platform::HttpClient::shared().pendingCount() == 0; }))
      << "requests still running";
}

std::vector<RecordedRequest> FakeHost::requestsTo(const std::string& path) const {
  std::vector<RecordedRequest> found;
  for (auto& request : server.requests()) {
    if (request.path == path) found.push_back(request);
  }
  return found;
}

std::map<std::string, std::string> FakeHost::paramsOf(const RecordedRequest& request) {
  std::map<std::string, std::string> params;
  for (auto& [key, value] : request.method == "POST" ? request.formPairs() : request.queryPairs()) {
    // A repeated key keeps its last value.
    params[key] = value;
  }
  return params;
}

}  // namespace zelvo::testkit
