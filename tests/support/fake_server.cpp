/*
 * Looking up the latest request when none came records a failure and returns an empty one.
 */
#include "tests/support/fake_server.h"

#include <gtest/gtest.h>

namespace zelvo::testkit {

RecordedRequest FakeServer::lastRequest() const {
  auto latest = latestRequest();
  if (!latest) {
    ADD_FAILURE() << "the fake server received no request";
    return {};
  }
  return *latest;
}

}  // namespace zelvo::testkit
