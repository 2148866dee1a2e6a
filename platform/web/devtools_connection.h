#pragma once

#include <sys/types.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/foundation/clock.h"
#include "platform/foundation/run_loop.h"
#include "platform/web/browser_process.h"

namespace zelvo::platform {

// The answer to one DevTools command.
struct DevToolsResponse {
  nlohmann::json result = nlohmann::json::object();
  std::optional<std::string> error;  // the protocol's error message, or why no answer came

  bool ok() const { return !error; }
};

// Commands and events over one browser's pipe. The pipe is read on the main thread through
// the run loop's descriptor watch, so every handler runs there and nothing needs a lock.
class DevToolsConnection : public std::enable_shared_from_this<DevToolsConnection> {
 public:
  using ResponseHandler = std::function<void(const DevToolsResponse&)>;
  using EventHandler = std::function<void(const std::string& method, const nlohmann::json& params)>;

  explicit DevToolsConnection(std::unique_ptr<BrowserProcess> process);
  ~DevToolsConnection();

  bool isConnected() const { return process_ && process_->isConnected(); }
  pid_t browserProcessId() const { return process_ ? process_->pid() : -1; }

  // Ends the browser at once, telling no one: the app is ending.
  void close();

  // Reads the pipe from the given loop from now on (the main loop, which tests make anew).
  void watchOn(RunLoop& loop);

  // Sends a command to the browser (empty session) or to an attached session. The handler
  // runs once, with the answer or with an error when the browser goes first.
  void send(const std::string& method, nlohmann::json params = nlohmann::json::object(),
            const std::string& sessionId = {}, ResponseHandler handler = {});
  // Sends a command and waits for its answer only; the events and answers that arrive
  // meanwhile are handled afterwards, on the loop, in order. Nothing when the time runs out or
  // the browser goes.
  std::optional<DevToolsResponse> sendAndWait(const std::string& method, nlohmann::json params,
                                              const std::string& sessionId,
                                              std::chrono::milliseconds timeout);

  // Events of one session; browser-level events that name a session (Target.detachedFromTarget)
  // reach that session's handler too.
  void setSessionHandler(const std::string& sessionId, EventHandler handler);
  void removeSessionHandler(const std::string& sessionId);

  // Runs once when the browser goes away, after every waiting command has had its error.
  std::uint64_t addDisconnectHandler(Block handler);
  void removeDisconnectHandler(std::uint64_t id);

 private:
  void readPipe();
  // Reads what is there into the inbox; notes the end of the connection.
  void readIntoInbox();
  void dispatchInbox();
  void dispatch(const nlohmann::json& message);
  void disconnect();
  void scheduleDispatch();
  void stopWatching();

  std::unique_ptr<BrowserProcess> process_;
  std::weak_ptr<RunLoop> loop_;
  std::uint64_t watchId_ = 0;
  std::uint64_t nextCommandId_ = 1;
  std::map<std::uint64_t, ResponseHandler> waiting_;
  std::map<std::string, EventHandler> sessions_;
  std::map<std::uint64_t, Block> disconnectHandlers_;
  std::uint64_t nextHandlerId_ = 1;
  std::deque<nlohmann::json> inbox_;
  bool ended_ = false;  // the pipe has closed; the inbox may still hold messages
  bool dispatchScheduled_ = false;
  bool disconnected_ = false;
};

}  // namespace zelvo::platform
