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

SampleServerTest::SampleServerTest() {
  setenv("ZELVO_GLOBAL_HOST", server.baseURL().c_str(), 1);
  setenv("ZELVO_CDN_API_BASE", server.apiBase().c_str(), 1);
  setenv("ZELVO_PICTURE_HOST", server.pictureHost().c_str(), 1);
  setenv("ZELVO_UPLOAD_HOST", server.uploadHost().c_str(), 1);
}

SampleServerTest::~SampleServerTest() {
  for (const char* name : kHostVariables) unsetenv(name);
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
  EXPECT_TRUE(loop().runUntil([&] { return done; })) << path << " got no answer";
  return heard;
}

SampleServerTest::Heard SampleServerTest::post(const std::string& path, const json& params,
                                               bool jsonBody) {
  Heard heard;
  bool done = false;
  auto url = ZVUrl::api(path, params);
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
  platform::HttpResponse response;
  bool done = false;
  platform::HttpRequest request;
  request.url = address;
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
