#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace zelvo::fake {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// One part of a multipart/form-data body.
struct FormPart {
  std::string name;
  std::string fileName;     // "" for a plain field
  std::string contentType;  // "" when the part names none
  std::string content;
};

// One request as the fake server received it.
struct RecordedRequest {
  std::string method;
  std::string path;   // as sent, still escaped
  std::string query;  // the raw query text as sent, "" when there is none
  Pairs headers;      // in the order received
  std::string body;                            // "" for a multipart/form-data body: see parts
  std::vector<FormPart> parts;                 // of a multipart/form-data body, ordered by name
  std::map<std::string, std::string> cookies;  // from the Cookie header

  // The first value of a header by case-insensitive name; "" when absent.
  std::string header(std::string_view name) const;
  bool hasHeader(std::string_view name) const;
  // The query and the body read as form text ("+" and %XX decoded), in order.
  Pairs queryPairs() const;
  Pairs formPairs() const;
  // The body as JSON; null when it is not JSON.
  nlohmann::json jsonBody() const;
  // The first part of that name; nullptr when there is none.
  const FormPart* part(std::string_view name) const;
};

// Reads "a=1&b=x%20y" into its decoded pairs.
Pairs decodeForm(std::string_view text);

// What the server answers on one method and path.
struct FakeReply {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
  std::chrono::milliseconds delay{0};
  Pairs headers;  // extra lines, Set-Cookie among them
  std::optional<std::size_t> holdAfter;  // bytes of the body sent before the rest waits
  bool ignoresRanges = false;            // a range request gets the whole body
};

class FakeServer;

// Answers a request that no scripted route names; called on the server's threads, at once for
// requests that arrive together.
using Responder = std::function<FakeReply(const RecordedRequest& request)>;

// Changes a reply, a route's or a responder's, before it is sent; called on the server's threads.
using ReplyFilter = std::function<FakeReply(const RecordedRequest& request, FakeReply reply)>;

// Scripts one route; every setter takes effect at once and returns the route for chaining:
//   server.on("GET", "/api/v1/users/info").status(200).json({{"status", 200}});
class FakeRoute {
 public:
  FakeRoute& status(int status);
  FakeRoute& contentType(std::string type);
  FakeRoute& body(std::string body);
  // The JSON text as the body, typed "application/json".
  FakeRoute& json(const nlohmann::json& value);
  FakeRoute& delay(std::chrono::milliseconds delay);
  FakeRoute& setCookie(std::string cookie);
  FakeRoute& header(std::string name, std::string value);
  // Sends the body up to this offset, then holds the rest until FakeServer::release() or the
  // server stops, so a client can be caught in the middle of a transfer.
  FakeRoute& holdAfter(std::size_t bytes);
  // Answers a range request with the whole body, as a server without range support does.
  FakeRoute& ignoreRanges();

 private:
  friend class FakeServer;
  FakeRoute(FakeServer& server, std::string key) : server_(server), key_(std::move(key)) {}
  template <class Change>
  FakeRoute& change(Change&& apply);
  FakeServer& server_;
  std::string key_;
};

// A real HTTP server on 127.0.0.1 at a free port, running on its own threads from construction to
// destruction. Routes are scripted by method ("*" for any) and path (without the query); a request
// no route names gets 404 with an empty body. A 200 reply to a request for one byte range
// ("Range: bytes=500-") answers 206 with that part of the body and its Content-Range; any other
// reply to a range request sends its whole body. Every request is recorded, scripted or not. One
// limit of the underlying server: a query holding "?" (which is legal) is answered 400 without
// reaching a route, and only its method, path and query are recorded. A responder, when set,
// answers what no route names in place of the 404.
class FakeServer {
 public:
  // Listens on the port, 0 for a free one; throws std::runtime_error when it cannot.
  explicit FakeServer(int port = 0);
  ~FakeServer();
  FakeServer(const FakeServer&) = delete;
  FakeServer& operator=(const FakeServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>"
  std::string baseURL() const;
  std::string url(std::string_view pathAndQuery) const { return baseURL() + std::string(pathAndQuery); }

  // Scripting a route again starts it from a fresh 200 reply with an empty JSON body.
  FakeRoute on(std::string method, std::string path);
  FakeRoute on(std::string path) { return on("*", std::move(path)); }

  // Answers every request that no route names from now on.
  void respondWith(Responder responder);
  // Passes every reply through the filter from now on; an empty one sends replies as they are.
  void filterReplies(ReplyFilter filter);

  std::vector<RecordedRequest> requests() const;
  std::size_t requestCount() const;
  // The latest request; nothing when none arrived.
  std::optional<RecordedRequest> latestRequest() const;
  void clearRequests();
  // Lets the rest of its body go for every reply whose request has arrived (is recorded) so far.
  void release();

  // An address on 127.0.0.1 where nothing listens, so a connection is refused.
  static std::string refusedURL();

 private:
  friend class FakeRoute;
  struct Impl;

  std::optional<FakeReply> replyFor(const RecordedRequest& request) const;
  void record(RecordedRequest request);
  bool waitOrStop(std::chrono::milliseconds delay);
  // Waits until release() is called after `seen` releases, or the server stops; false on a stop.
  bool waitForRelease(std::uint64_t seen);

  std::unique_ptr<Impl> impl_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable stopped_;
  bool stopping_ = false;
  std::uint64_t releases_ = 0;
  std::map<std::string, FakeReply> routes_;  // key "METHOD path"
  Responder responder_;
  ReplyFilter filter_;
  std::vector<RecordedRequest> requests_;
  std::thread thread_;
};

}  // namespace zelvo::fake
