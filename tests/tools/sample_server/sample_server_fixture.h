#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/foundation/http_client.h"
#include "platform/foundation/run_loop.h"
#include "src/core/net/network_request.h"
#include "src/core/net/zv_url.h"
#include "tests/support/app_test.h"
#include "tools/sample_server/sample_server.h"

namespace zelvo::testkit {

// The deployment's hosts that the sample server stands as.
inline constexpr const char* kSampleServerHostVariables[] = {"ZELVO_GLOBAL_HOST", "ZELVO_CDN_API_BASE",
                                                             "ZELVO_PICTURE_HOST", "ZELVO_UPLOAD_HOST"};

// What an endpoint-record request heard.
struct SampleHeard {
  nlohmann::json reply;
  std::int64_t status = -1;
};

// Serves the main loop until every request sent has been answered.
inline void settleSampleRequests() {
  EXPECT_TRUE(platform::RunLoop::main().runUntil([] { return platform::HttpClient::shared().pendingCount() == 0; }))
      << "requests still running";
}

// The sample server on a free port standing as every host of the deployment, with the login the
// README gives taken from its content; kept in a state folder of the data root when asked. Over
// any base with a data root (AppTest or one of its kind, such as ScreenshotTest).
template <class Base>
class SampleServerOn : public Base {
 protected:
  explicit SampleServerOn(bool keepsState = false)
      : stateFolder_(keepsState ? this->home() / "sample_server" : std::filesystem::path()) {
    server = std::make_unique<sample::SampleServer>(sample::SampleContent::defaultFolder(), 0, stateFolder_);
    pointHostsAtServer();
  }
  ~SampleServerOn() override {
    settle();
    server.reset();
    for (const char* name : kSampleServerHostVariables) unsetenv(name);
  }

  // The folder the server keeps its state in; empty when it keeps none.
  const std::filesystem::path& stateFolder() const { return stateFolder_; }
  // Stops the server and starts a new one over the same state folder, as a second run does: on
  // the same port, so every host still leads to it, which the state remembers or, for a state
  // that may be lost, the test names.
  void restartServer(bool portFromState = true) {
    settle();
    const int port = server->port();
    server.reset();
    server = std::make_unique<sample::SampleServer>(sample::SampleContent::defaultFolder(), portFromState ? 0 : port,
                                                    stateFolder_);
    ASSERT_EQ(server->port(), port) << "the new server is not on the old one's port";
  }

  using Heard = SampleHeard;

  const nlohmann::json& student() const { return server->content().accounts["students"][0]; }
  std::string phone() const { return student()["phone"]; }
  std::string smsCode() const { return server->content().accounts["sms_code"]; }
  std::string unregistered() const { return server->content().accounts["unregistered"][0]; }

  // GET or POST (parameters in the body and the query) of a path below the API base.
  Heard get(const std::string& path, const nlohmann::json& params) {
    Heard heard;
    bool done = false;
    NetworkRequest::defaultRequest().get(
        ZVUrl::api(path, params), NetworkHandler::block([&](const nlohmann::json& reply, std::int64_t status, const auto&) {
          heard = {reply, status};
          done = true;
        }));
    EXPECT_TRUE(this->loop().runUntil([&] { return done; })) << path << " got no answer";
    return heard;
  }
  Heard post(const std::string& path, const nlohmann::json& params, bool jsonBody = false) {
    Heard heard;
    bool done = false;
    auto url = ZVUrl::api(path, params);
    if (jsonBody) url->setSerializerType(1);
    NetworkRequest::defaultRequest().weirdPost(
        url, NetworkHandler::block([&](const nlohmann::json& reply, std::int64_t status, const auto&) {
          heard = {reply, status};
          done = true;
        }));
    EXPECT_TRUE(this->loop().runUntil([&] { return done; })) << path << " got no answer";
    return heard;
  }
  // A plain GET of an address, such as a picture's.
  platform::HttpResponse fetch(const std::string& address) { return send(platform::HttpMethod::Get, address, "", ""); }
  // A request of exactly this body, with the cookie store's cookies.
  platform::HttpResponse send(platform::HttpMethod method, const std::string& address, const std::string& body,
                              const std::string& contentType) {
    platform::HttpResponse response;
    bool done = false;
    platform::HttpRequest request;
    request.method = method;
    request.url = address;
    request.body = body;
    if (!contentType.empty()) request.headers.emplace_back("Content-Type", contentType);
    platform::HttpClient::shared().send(std::move(request), [&](platform::HttpResponse answer) {
      response = std::move(answer);
      done = true;
    });
    EXPECT_TRUE(this->loop().runUntil([&] { return done; })) << address << " got no answer";
    return response;
  }
  // The code login of the README.
  Heard logIn() { return get("/users/verify_phone", {{"phone_number", phone()}, {"code", smsCode()}}); }
  static void settle() { settleSampleRequests(); }

  std::unique_ptr<sample::SampleServer> server;

 private:
  void pointHostsAtServer() const {
    setenv("ZELVO_GLOBAL_HOST", server->baseURL().c_str(), 1);
    setenv("ZELVO_CDN_API_BASE", server->apiBase().c_str(), 1);
    setenv("ZELVO_PICTURE_HOST", server->pictureHost().c_str(), 1);
    setenv("ZELVO_UPLOAD_HOST", server->uploadHost().c_str(), 1);
  }

  std::filesystem::path stateFolder_;
};

using SampleServerTest = SampleServerOn<AppTest>;

}  // namespace zelvo::testkit
