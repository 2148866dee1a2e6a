/*
 * Keeps a sample server running for the length of a test and sends it requests through the app's
 * network code. The server starts before the host variables are set, because they are filled from
 * its addresses. Requests then run the loop until their callback has stored the answer.
 * Destruction and restart both drain pending requests before the server goes.
 */
#include "tests/tools/sample_server/sample_server_fixture.h"

#include <cstdlib>

#include "platform/foundation/run_loop.h"
#include "src/core/net/network_request.h"
#include "src/core/net/zv_url.h"

namespace zelvo::testing {

namespace {

using nlohmann::json;

const char* const kHostVariables[] = {"ZELVO_GLOBAL_HOST", "ZELVO_CDN_API_BASE",
                                      "ZELVO_PICTURE_HOST", "ZELVO_UPLOAD_HOST"};

}  // namespace

SampleServerTest::SampleServerTest(bool keepsState)
    : stateFolder_(keepsState ? home() / "sample_server" : std::filesystem::path()) {
  server = std::make_unique<sample::SampleServer>(sample::SampleContent::defaultFolder(), 0, stateFolder_);
  pointHostsAtServer();
}

SampleServerTest::~SampleServerTest() {
  settle();
  server.reset();
  for (const char* name : kHostVariables) unsetenv(name);
}

void SampleServerTest::pointHostsAtServer() const {
  setenv("ZELVO_GLOBAL_HOST", server->baseURL().c_str(), 1);
  setenv("ZELVO_CDN_API_BASE", server->apiBase().c_str(), 1);
  setenv("ZELVO_PICTURE_HOST", server->pictureHost().c_str(), 1);
  setenv("ZELVO_UPLOAD_HOST", server->uploadHost().c_str(), 1);
}

void SampleServerTest::restartServer(bool portFromState) {
  settle();
  const int port = server->port();
  // Releases the port first. With the assignment alone, make_unique would start the new server
  // while the old one still held the port.
  server.reset();
  // Port 0 leaves the new server to find the port in its state; otherwise the old number is passed
  // in. The host variables are not set again, hence the check that follows.
  server = std::make_unique<sample::SampleServer>(sample::SampleContent::defaultFolder(), portFromState ? 0 : port,
                                                  stateFolder_);
  ASSERT_EQ(server->port(), port) << "the new server is not on the old one's port";
}

SampleServerTest::Heard SampleServerTest::get(const std::string& path, const json& params) {
  Heard heard;
  bool done = false;
  NetworkRequest::defaultRequest().get(
      ZVUrl::api(path, params),
      NetworkHandler::block([&](const json& reply, std::int64_t status, const auto&) {
        heard = {reply, status};
        done = true;
      }));
  // The handler writes to the locals by reference, so the loop runs here until it has been called.
  // If no answer comes, the test fails and heard keeps its status of -1.
  EXPECT_TRUE(loop().runUntil([&] { return done; })) << path << " got no answer";
  return heard;
}

SampleServerTest::Heard SampleServerTest::post(const std::string& path, const json& params,
                                               bool jsonBody) {
  Heard heard;
  bool done = false;
  auto url = ZVUrl::api(path, params);
  // The serializer is chosen on the URL object, so it has to be set before the request is sent.
  if (jsonBody) url->setSerializerType(1);
  NetworkRequest::defaultRequest().weirdPost(
      url, NetworkHandler::block([&](const json& reply, std::int64_t status, const auto&) {
        heard = {reply, status};
        done = true;
      }));
  EXPECT_TRUE(loop().runUntil([&] { return done; })) << path << " got no answer";
  return heard;
}

platform::HttpResponse SampleServerTest::fetch(const std::string& address) {
  return send(platform::HttpMethod::Get, address, "", "");
}

platform::HttpResponse SampleServerTest::send(platform::HttpMethod method, const std::string& address,
                                              const std::string& body, const std::string& contentType) {
  platform::HttpResponse response;
  bool done = false;
  platform::HttpRequest request;
  request.method = method;
  request.url = address;
  request.body = body;
  // An empty type adds no header, which is how fetch() sends its plain GET.
  if (!contentType.empty()) request.headers.emplace_back("Content-Type", contentType);
  platform::HttpClient::shared().send(std::move(request), [&](platform::HttpResponse answer) {
    response = std::move(answer);
    done = true;
  });
  EXPECT_TRUE(loop().runUntil([&] { return done; })) << address << " got no answer";
  return response;
}

SampleServerTest::Heard SampleServerTest::logIn() {
  return get("/users/verify_phone", {{"phone_number", phone()}, {"code", smsCode()}});
}

void SampleServerTest::settle() {
  EXPECT_TRUE(platform::RunLoop::main().runUntil(
      [] { return platform::HttpClient::shared().pendingCount() == 0; }))
      << "requests still running";
}

}  // namespace zelvo::testing
