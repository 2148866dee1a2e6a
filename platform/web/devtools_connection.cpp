/*
 * Commands go out as numbered JSON messages, with each handler kept in waiting_ under its number
 * until the answer comes. Incoming text is parsed into inbox_, either when the run loop finds the
 * pipe readable or while sendAndWait blocks, and dispatch hands each message to a waiting command
 * or to a session's handler. A closed pipe first sets ended_; disconnect() follows once the inbox
 * is drained, so messages read before the close are delivered ahead of the errors. watchOn must be
 * called before events can arrive by themselves, and it can be called again to move to another
 * loop.
 */
#include "platform/web/devtools_connection.h"

#include <poll.h>

#include <algorithm>
#include <vector>

#include "platform/foundation/json_values.h"

namespace zelvo::platform {

namespace {

const char* kEndedError = "the browser ended";

std::string serialize(const nlohmann::json& message) {
  return jsonText(message);
}

}  // namespace

DevToolsConnection::DevToolsConnection(std::unique_ptr<BrowserProcess> process)
    : process_(std::move(process)) {}

DevToolsConnection::~DevToolsConnection() { stopWatching(); }

void DevToolsConnection::watchOn(RunLoop& loop) {
  auto current = loop_.lock();
  // Without a live pipe there is nothing to watch, so a repeated call for the same loop changes
  // nothing.
  if (current.get() == &loop && (watchId_ != 0 || !isConnected())) return;
  if (current && watchId_ != 0) current->unwatchFd(watchId_);
  watchId_ = 0;
  if (current.get() != &loop) dispatchScheduled_ = false;  // its block went with the old loop
  loop_ = loop.weak_from_this();
  if (isConnected()) {
    // The watch holds only a weak pointer, so it neither keeps the connection alive nor touches it
    // after destruction.
    std::weak_ptr<DevToolsConnection> weak = weak_from_this();
    watchId_ = loop.watchFd(process_->fd(), POLLIN, [weak](short) {
      if (auto self = weak.lock()) self->readPipe();
    });
  }
  // Messages already read will not make the descriptor readable again, so the new loop needs a
  // block of its own to deliver them.
  if (!inbox_.empty() || ended_) scheduleDispatch();
}

void DevToolsConnection::close() {
  stopWatching();
  // With the flag set and the tables emptied, a block still queued on the loop finds no one to
  // tell.
  disconnected_ = true;
  waiting_.clear();
  disconnectHandlers_.clear();
  sessions_.clear();
  process_.reset();
}

void DevToolsConnection::stopWatching() {
  if (watchId_ == 0) return;
  if (auto loop = loop_.lock()) loop->unwatchFd(watchId_);
  watchId_ = 0;
}

void DevToolsConnection::send(const std::string& method, nlohmann::json params,
                              const std::string& sessionId, ResponseHandler handler) {
  if (!isConnected() || disconnected_) {
    if (handler) {
      // The error is delivered from a later turn of the loop, so the caller's handler does not run
      // inside send().
      RunLoop::main().dispatchAsync([handler] { handler(DevToolsResponse{{}, kEndedError}); });
    }
    return;
  }
  auto id = nextCommandId_++;
  nlohmann::json message{{"id", id}, {"method", method}, {"params", std::move(params)}};
  if (!sessionId.empty()) message["sessionId"] = sessionId;
  waiting_.emplace(id, std::move(handler));
  if (!process_->send(serialize(message))) {
    // The command stays in waiting_, where disconnect() will find it and give it the error.
    ended_ = true;
    stopWatching();
    scheduleDispatch();
  }
}

std::optional<DevToolsResponse> DevToolsConnection::sendAndWait(const std::string& method,
                                                                nlohmann::json params,
                                                                const std::string& sessionId,
                                                                std::chrono::milliseconds timeout) {
  if (!isConnected() || disconnected_) return std::nullopt;
  auto self = shared_from_this();
  std::optional<DevToolsResponse> answer;
  // send() takes this same number for its command, so nothing may send in between.
  auto id = nextCommandId_;
  send(method, std::move(params), sessionId,
       [&answer](const DevToolsResponse& response) { answer = response; });

  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!answer) {
    // Only this command's answer is taken out of the queue; the rest stay in arrival order for the
    // scheduled dispatch. Searching before the time check means an answer from the last read
    // counts even if the deadline has just passed.
    auto found = std::find_if(inbox_.begin(), inbox_.end(), [id](const nlohmann::json& message) {
      auto it = message.find("id");
      return it != message.end() && it->is_number_unsigned() && it->get<std::uint64_t>() == id;
    });
    if (found != inbox_.end()) {
      auto message = std::move(*found);
      inbox_.erase(found);
      dispatch(message);
      break;
    }
    // The cast drops fractions, so 0.9 ms left becomes 0 and ends the wait.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (ended_ || left.count() <= 0) break;
    process_->waitReadable(left);
    readIntoInbox();
  }
  // A late answer finds no handler and is dropped.
  waiting_.erase(id);
  if (!inbox_.empty() || ended_) scheduleDispatch();
  return answer;
}

void DevToolsConnection::setSessionHandler(const std::string& sessionId, EventHandler handler) {
  sessions_[sessionId] = std::move(handler);
}

void DevToolsConnection::removeSessionHandler(const std::string& sessionId) {
  sessions_.erase(sessionId);
}

std::uint64_t DevToolsConnection::addDisconnectHandler(Block handler) {
  auto id = nextHandlerId_++;
  disconnectHandlers_.emplace(id, std::move(handler));
  return id;
}

void DevToolsConnection::removeDisconnectHandler(std::uint64_t id) {
  disconnectHandlers_.erase(id);
}

void DevToolsConnection::readIntoInbox() {
  if (ended_ || !process_) return;
  std::vector<std::string> texts;
  bool open = process_->readAvailable(texts);
  for (auto& text : texts) {
    // With exceptions off, text that is not JSON yields a discarded value, which is no object and
    // is skipped.
    auto message = nlohmann::json::parse(text, nullptr, false);
    if (message.is_object()) inbox_.push_back(std::move(message));
  }
  if (!open) {
    ended_ = true;
    stopWatching();
  }
}

void DevToolsConnection::readPipe() {
  readIntoInbox();
  dispatchInbox();
}

void DevToolsConnection::scheduleDispatch() {
  if (dispatchScheduled_) return;
  auto loop = loop_.lock();
  // With no loop the messages stay in the inbox until watchOn schedules them.
  if (!loop) return;
  dispatchScheduled_ = true;
  std::weak_ptr<DevToolsConnection> weak = weak_from_this();
  loop->dispatchAsync([weak] {
    if (auto self = weak.lock()) {
      // Cleared before dispatching, so that a handler can schedule another round.
      self->dispatchScheduled_ = false;
      self->dispatchInbox();
    }
  });
}

void DevToolsConnection::dispatchInbox() {
  // A handler may drop the last outside reference to this connection; this one keeps it alive
  // through the loop.
  auto self = shared_from_this();
  while (!inbox_.empty()) {
    // The message leaves the queue before its handler runs, because that handler may call
    // sendAndWait, which itself adds to and erases from inbox_.
    auto message = std::move(inbox_.front());
    inbox_.pop_front();
    dispatch(message);
  }
  if (ended_) disconnect();
}

void DevToolsConnection::dispatch(const nlohmann::json& message) {
  // An unsigned id marks an answer, anything else is treated as an event:
  // {"id":7,"error":{"message":"No target"}} gives command 7 the error "No target".
  if (auto id = message.find("id"); id != message.end() && id->is_number_unsigned()) {
    auto it = waiting_.find(id->get<std::uint64_t>());
    if (it == waiting_.end()) return;
    // Taken out of the map before the call, so the handler runs once and may send further
    // commands.
    auto handler = std::move(it->second);
    waiting_.erase(it);
    if (!handler) return;
    DevToolsResponse response;
    if (auto error = message.find("error"); error != message.end()) {
      response.error = error->is_object() ? error->value("message", "error") : "error";
    } else if (auto result = message.find("result"); result != message.end()) {
      response.result = *result;
    }
    handler(response);
    return;
  }

  auto method = message.find("method");
  if (method == message.end() || !method->is_string()) return;
  static const nlohmann::json kNoParams = nlohmann::json::object();
  auto params = message.find("params");
  const auto& eventParams = params != message.end() ? *params : kNoParams;
  std::string sessionId = message.value("sessionId", "");
  if (sessionId.empty() && eventParams.is_object()) {
    // Browser-level news about one session, such as its detaching.
    sessionId = eventParams.value("sessionId", "");
  }
  auto handler = sessions_.find(sessionId);
  if (handler == sessions_.end()) return;
  // The handler may remove or replace its own entry, which would destroy the function while it
  // runs.
  auto copy = handler->second;
  copy(method->get<std::string>(), eventParams);
}

void DevToolsConnection::disconnect() {
  if (disconnected_) return;
  // Set before any handler runs, so a command sent from one of them takes the early error path in
  // send() instead of joining waiting_.
  disconnected_ = true;
  stopWatching();
  // Handlers run from a local map, so changes they make to the members cannot upset the iteration.
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (auto& [id, handler] : waiting) {
    if (handler) handler(DevToolsResponse{{}, kEndedError});
  }
  auto handlers = std::move(disconnectHandlers_);
  disconnectHandlers_.clear();
  for (auto& [id, handler] : handlers) {
    if (handler) handler();
  }
}

}  // namespace zelvo::platform
