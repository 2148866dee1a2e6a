#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/foundation/http_client.h"
#include "tests/support/app_test.h"
#include "tools/sample_server/sample_server.h"

namespace zelvo::testing {

// The sample server on a free port standing as every host of the deployment, with the login the
// README gives taken from its content; kept in a state folder of the data root when asked.
class SampleServerTest : public AppTest {
 protected:
  explicit SampleServerTest(bool keepsState = false);
  ~SampleServerTest() override;

  // The folder the server keeps its state in; empty when it keeps none.
  const std::filesystem::path& stateFolder() const { return stateFolder_; }
  // Stops the server and starts a new one over the same state folder, as a second run does: on
  // the same port, so every host still leads to it, which the state remembers or, for a state
  // that may be lost, the test names.
  void restartServer(bool portFromState = true);

  // What an endpoint-record request heard.
  struct Heard {
    nlohmann::json reply;
    std::int64_t status = -1;
  };

  const nlohmann::json& student() const { return server->content().accounts["students"][0]; }
  std::string phone() const { return student()["phone"]; }
  std::string smsCode() const { return server->content().accounts["sms_code"]; }
  std::string unregistered() const { return server->content().accounts["unregistered"][0]; }

  // GET or POST (parameters in the body and the query) of a path below the API base.
  Heard get(const std::string& path, const nlohmann::json& params);
  Heard post(const std::string& path, const nlohmann::json& params, bool jsonBody = false);
  // A plain GET of an address, such as a picture's.
  platform::HttpResponse fetch(const std::string& address);
  // A request of exactly this body, with the cookie store's cookies.
  platform::HttpResponse send(platform::HttpMethod method, const std::string& address, const std::string& body,
                              const std::string& contentType);
  // The code login of the README.
  Heard logIn();
  // Serves the main loop until every request sent has been answered.
  static void settle();

  std::unique_ptr<sample::SampleServer> server;

 private:
  void pointHostsAtServer() const;

  std::filesystem::path stateFolder_;
};

}  // namespace zelvo::testing
