#pragma once

#include "tools/fake_server/fake_server.h"

namespace zelvo::testkit {

using fake::decodeForm;
using fake::FakeReply;
using fake::FakeRoute;
using fake::FormPart;
using fake::Pairs;
using fake::RecordedRequest;
using fake::Responder;

// The fake server as tests use it: a real HTTP server on 127.0.0.1 whose routes the test scripts
// (tools/fake_server/fake_server.h tells how it answers).
class FakeServer : public fake::FakeServer {
 public:
  // The latest request; fails the test when none arrived.
  RecordedRequest lastRequest() const;
};

}  // namespace zelvo::testkit
