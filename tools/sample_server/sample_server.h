#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "tools/fake_server/fake_server.h"
#include "tools/sample_server/sample_content.h"

namespace zelvo::sample {

class SampleState;
class SampleRoutes;
struct SampleHosts;

// The development server: the app's own server paths answered from the sample content, on
// 127.0.0.1, running on its own threads from construction to destruction. Its one address is
// every host of a deployment: the global host (with the API below "/api/v1", also the
// content-delivery base), the picture host and the upload host. What the app changes (the
// profile, targets, favourites, answers, posts, uploads, sessions) lives as long as the server,
// or, with a state folder, in that folder for the next server over it.
class SampleServer {
 public:
  // Reads the content folder and the state folder (none: nothing is kept) and starts on the
  // port; 0 takes the port the state folder's server last had when it is free, else a free
  // one, so addresses the app keeps still lead here. Throws std::runtime_error when the
  // content cannot be read or the port not taken.
  explicit SampleServer(const std::filesystem::path& contentFolder = SampleContent::defaultFolder(),
                        int port = 0, const std::filesystem::path& stateFolder = {});
  ~SampleServer();
  SampleServer(const SampleServer&) = delete;
  SampleServer& operator=(const SampleServer&) = delete;

  int port() const { return server_->port(); }
  // "http://127.0.0.1:<port>", the global host.
  std::string baseURL() const { return server_->baseURL(); }
  std::string apiBase() const { return baseURL() + "/api/v1"; }
  std::string pictureHost() const { return baseURL() + "/pictures"; }
  std::string uploadHost() const { return baseURL() + "/upload"; }

  const SampleContent& content() const { return content_; }
  // The HTTP server underneath, for a test that changes its replies on their way out.
  fake::FakeServer& httpServer() { return *server_; }

 private:
  SampleContent content_;
  std::unique_ptr<SampleState> state_;
  std::unique_ptr<SampleHosts> hosts_;
  std::unique_ptr<SampleRoutes> routes_;
  std::unique_ptr<fake::FakeServer> server_;
};

}  // namespace zelvo::sample
