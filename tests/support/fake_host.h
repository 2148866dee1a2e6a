#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/support/fake_server.h"

namespace zelvo::testkit {

// The fake server standing as the global host (and under "/cdn" as the content-delivery host)
// while the object lives, with the waits and lookups tests of network code share. A fixture
// takes it as a second base after its AppTest, so the data root and clock exist first.
class FakeHost {
 protected:
  FakeHost();
  ~FakeHost();
  FakeHost(const FakeHost&) = delete;
  FakeHost& operator=(const FakeHost&) = delete;

  // Serves the main loop until the flag is set; fails the test after 10 s.
  static void waitFor(const bool& done);

  // Serves the main loop until every request sent has been answered and its handler has run.
  static void settle();

  // The requests that reached a path, in order of arrival.
  std::vector<RecordedRequest> requestsTo(const std::string& path) const;

  // The decoded parameters of a request: the body of a POST, else the query.
  static std::map<std::string, std::string> paramsOf(const RecordedRequest& request);

  FakeServer server;
};

}  // namespace zelvo::testkit
