#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/foundation/error.h"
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
