#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/foundation/error.h"
#include "tests/support/app_test.h"
#include "tests/support/fake_host.h"

namespace zelvo::testkit {

// A test of the API clients: the fake server stands as the app's hosts for the whole test.
class ApiTest : public AppTest, public FakeHost {};

// What a NetworkHandler callback was given.
struct Outcome {
  bool called = false;
  int calls = 0;
  nlohmann::json reply;
  std::int64_t status = -1;
  std::optional<platform::NSError> error;
};

}  // namespace zelvo::testkit
