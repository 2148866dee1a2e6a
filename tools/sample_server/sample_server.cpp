/*
 * Builds the server from the content up and hands its requests to the routes. Members are
 * constructed in declaration order, which matters: the state needs the loaded content, and the
 * listener needs the port the state remembers. The reply handler is installed only once the routes
 * are complete.
 */
#include "tools/sample_server/sample_server.h"

#include <stdexcept>

#include "tools/sample_server/sample_routes.h"

namespace zelvo::sample {

namespace {

SampleContent loadContent(const std::filesystem::path& folder) {
  std::string error;
  auto content = SampleContent::load(folder, error);
  if (!content) throw std::runtime_error("the sample content cannot be read: " + error);
  return std::move(*content);
}

// An explicit port is tried as it is and its failure reaches the caller; only port 0 tries the
// remembered one first.
std::unique_ptr<fake::FakeServer> listenOn(int port, int remembered) {
  if (port == 0 && remembered > 0) {
    try {
      return std::make_unique<fake::FakeServer>(remembered);
    } catch (const std::runtime_error&) {
      // Taken meanwhile: any free port.
    }
  }
  return std::make_unique<fake::FakeServer>(port);
}

}  // namespace

SampleServer::SampleServer(const std::filesystem::path& contentFolder, int port,
                           const std::filesystem::path& stateFolder)
    : content_(loadContent(contentFolder)),
      state_(std::make_unique<SampleState>(content_, stateFolder)),
      hosts_(std::make_unique<SampleHosts>()),
      routes_(std::make_unique<SampleRoutes>()),
      server_(listenOn(port, state_->port())) {
  // With a state folder this is saved at once, so the next server over it can ask for the same
  // port.
  state_->setPort(server_->port());
  hosts_->base = server_->baseURL();
  const SampleContext context{*state_, content_, *hosts_};
  addAccountRoutes(*routes_, context);
  addPracticeRoutes(*routes_, context);
  addMessageRoutes(*routes_, context);
  addFileRoutes(*routes_, context);
  addStoreRoutes(*routes_, context);
  addQARoutes(*routes_, context);
  // Routes and state outlive the server's threads: the server goes first.
  server_->respondWith([routes = routes_.get(), state = state_.get()](const fake::RecordedRequest& request) {
    return routes->answer(request, *state);
  });
}

SampleServer::~SampleServer() { server_.reset(); }

}  // namespace zelvo::sample
