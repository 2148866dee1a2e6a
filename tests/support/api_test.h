#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/error.h"
#include "platform/foundation/http_client.h"
#include "tests/support/app_test.h"
#include "tests/support/fake_server.h"

namespace zelvo::testing {

// A test of the API clients: the fake server stands as the global host (and under "/cdn" as the
// content-delivery host) for the whole test.
class ApiTest : public AppTest {
 protected:
  ApiTest() {
    setenv("ZELVO_GLOBAL_HOST", server.baseURL().c_str(), 1);
    setenv("ZELVO_CDN_API_BASE", server.url("/cdn/api/v1").c_str(), 1);
  }
  ~ApiTest() override {
    unsetenv("ZELVO_GLOBAL_HOST");
    unsetenv("ZELVO_CDN_API_BASE");
  }

  // Serves the main loop until the flag is set; fails the test after 10 s.
  void waitFor(const bool& done) {
    EXPECT_TRUE(loop().runUntil([&] { return done; })) << "no callback";
  }

  // Serves the main loop until every request sent has been answered and its handler has run.
  void settle() {
    EXPECT_TRUE(loop().runUntil([] { return platform::HttpClient::shared().pendingCount() == 0; }))
        << "requests still running";
  }

  // The requests that reached a path, in order of arrival.
  std::vector<RecordedRequest> requestsTo(const std::string& path) const {
    std::vector<RecordedRequest> found;
    for (auto& request : server.requests()) {
      if (request.path == path) found.push_back(request);
    }
    return found;
  }

  // The decoded parameters of a request: the body of a POST, else the query.
  static std::map<std::string, std::string> paramsOf(const RecordedRequest& request) {
    std::map<std::string, std::string> params;
    for (auto& [key, value] :
         request.method == "POST" ? request.formPairs() : request.queryPairs()) {
      params[key] = value;
    }
    return params;
  }

  FakeServer server;
};

// What a NetworkHandler callback was given.
struct Outcome {
  bool called = false;
  int calls = 0;
  nlohmann::json reply;
  std::int64_t status = -1;
  std::optional<platform::NSError> error;
};

}  // namespace zelvo::testing
