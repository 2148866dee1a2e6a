#include "tools/fake_server/fake_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <utility>

namespace zelvo::fake {

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

std::string decodeComponent(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
               std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Whether a route handler saw the request the logger is told of on this thread.
thread_local bool handledHere = false;

void splitTarget(const std::string& target, RecordedRequest& request) {
  auto question = target.find('?');
  request.path = target.substr(0, question);
  if (question != std::string::npos) request.query = target.substr(question + 1);
}

}  // namespace

Pairs decodeForm(std::string_view text) {
  Pairs pairs;
  while (!text.empty()) {
    auto end = text.find('&');
    auto item = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (item.empty()) continue;
    auto equals = item.find('=');
    pairs.emplace_back(decodeComponent(item.substr(0, equals)),
                       equals == std::string_view::npos ? "" : decodeComponent(item.substr(equals + 1)));
  }
  return pairs;
}

std::string RecordedRequest::header(std::string_view name) const {
  for (auto& [key, value] : headers) {
    if (equalsIgnoringCase(key, name)) return value;
  }
  return "";
}

bool RecordedRequest::hasHeader(std::string_view name) const {
  return std::any_of(headers.begin(), headers.end(),
                     [&](auto& pair) { return equalsIgnoringCase(pair.first, name); });
}

Pairs RecordedRequest::queryPairs() const { return decodeForm(query); }
Pairs RecordedRequest::formPairs() const { return decodeForm(body); }

const FormPart* RecordedRequest::part(std::string_view name) const {
  for (auto& part : parts) {
    if (part.name == name) return &part;
  }
  return nullptr;
}

nlohmann::json RecordedRequest::jsonBody() const {
  auto value = nlohmann::json::parse(body, nullptr, false);
  return value.is_discarded() ? nlohmann::json() : value;
}

template <class Change>
FakeRoute& FakeRoute::change(Change&& apply) {
  std::lock_guard lock(server_.mutex_);
  apply(server_.routes_[key_]);
  return *this;
}

FakeRoute& FakeRoute::status(int status) {
  return change([&](FakeReply& reply) { reply.status = status; });
}
FakeRoute& FakeRoute::contentType(std::string type) {
  return change([&](FakeReply& reply) { reply.contentType = std::move(type); });
}
FakeRoute& FakeRoute::body(std::string body) {
  return change([&](FakeReply& reply) { reply.body = std::move(body); });
}
FakeRoute& FakeRoute::json(const nlohmann::json& value) {
  return change([&](FakeReply& reply) {
    reply.body = value.dump();
    reply.contentType = "application/json";
  });
}
FakeRoute& FakeRoute::delay(std::chrono::milliseconds delay) {
  return change([&](FakeReply& reply) { reply.delay = delay; });
}
FakeRoute& FakeRoute::setCookie(std::string cookie) {
  return change([&](FakeReply& reply) { reply.headers.emplace_back("Set-Cookie", std::move(cookie)); });
}
FakeRoute& FakeRoute::header(std::string name, std::string value) {
  return change([&](FakeReply& reply) { reply.headers.emplace_back(std::move(name), std::move(value)); });
}
FakeRoute& FakeRoute::holdAfter(std::size_t bytes) {
  return change([&](FakeReply& reply) { reply.holdAfter = bytes; });
}
FakeRoute& FakeRoute::ignoreRanges() {
  return change([&](FakeReply& reply) { reply.ignoresRanges = true; });
}

struct FakeServer::Impl {
  httplib::Server server;
};

FakeServer::FakeServer(int port) : impl_(std::make_unique<Impl>()) {
  auto& server = impl_->server;
  // One request per connection: a connection kept alive by a client would hold the server's
  // thread, and so its shutdown, for seconds.
  server.set_keep_alive_max_count(1);
  server.set_tcp_nodelay(true);
  // The library's default, SO_REUSEPORT, lets a second server bind a port one listens on, and
  // the two would share its requests; SO_REUSEADDR only lets a port be taken again while its
  // old connections wait out TIME_WAIT.
  server.set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  auto handle = [this](const httplib::Request& in, httplib::Response& out) {
    handledHere = true;
    RecordedRequest request;
    request.method = in.method;
    splitTarget(in.target, request);
    for (auto& [name, value] : in.headers) request.headers.emplace_back(name, value);
    request.body = in.body;
    // The server parses a multipart body into its parts and keeps no raw body.
    for (auto& [name, file] : in.files) {
      request.parts.push_back(FormPart{file.name, file.filename, file.content_type, file.content});
    }
    std::string cookieText = request.header("Cookie");
    std::string_view rest(cookieText);
    while (!rest.empty()) {
      auto end = rest.find(';');
      auto item = trim(rest.substr(0, end));
      rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
      auto equals = item.find('=');
      if (equals != std::string_view::npos) {
        request.cookies[std::string(item.substr(0, equals))] = std::string(item.substr(equals + 1));
      }
    }
    auto reply = replyFor(request);
    // Counted before the request shows, so a release() made once a test sees it lets it go.
    std::uint64_t seen = 0;
    {
      std::lock_guard lock(mutex_);
      seen = releases_;
    }
    record(std::move(request));
    if (!reply) {
      out.status = 404;
      return;
    }
    if (reply->delay.count() > 0 && !waitOrStop(reply->delay)) {
      out.status = 503;
      return;
    }
    // httplib cuts any body it is given to the asked range and adds the Content-Range, but only
    // says 206 when told to. A body that must go whole (an error, a server without ranges) goes
    // chunked, which it leaves alone.
    const bool ranged = !in.ranges.empty();
    const bool whole = ranged && (reply->status != 200 || reply->ignoresRanges);
    out.status = ranged && !whole ? 206 : reply->status;
    for (auto& [name, value] : reply->headers) out.headers.emplace(name, value);
    if (!reply->holdAfter && !whole) {
      if (reply->contentType.empty()) {
        out.body = reply->body;
      } else {
        out.set_content(reply->body, reply->contentType.c_str());
      }
      return;
    }
    auto body = std::make_shared<std::string>(reply->body);
    auto hold = std::make_shared<std::optional<std::size_t>>(reply->holdAfter);
    // Writes the body from the offset up to the end or the hold, waiting out the hold first.
    auto send = [this, body, hold, seen](std::size_t offset, std::size_t end, httplib::DataSink& sink) {
      if (*hold && offset >= **hold) {
        if (!waitForRelease(seen)) return false;
        hold->reset();
      }
      if (*hold) end = std::min(end, **hold);
      return sink.write(body->data() + offset, end - offset);
    };
    auto type = reply->contentType.empty() ? std::string("application/octet-stream") : reply->contentType;
    if (whole) {
      out.set_chunked_content_provider(type, [body, send](std::size_t offset, httplib::DataSink& sink) {
        if (offset >= body->size()) {
          sink.done();
          return true;
        }
        return send(offset, body->size(), sink);
      });
    } else {
      out.set_content_provider(body->size(), type,
                               [send](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                 return send(offset, offset + length, sink);
                               });
    }
  };
  // httplib refuses a query holding a second "?" with 400 before any route sees it (the request
  // line is all it has read then); record what it did read.
  server.set_logger([this](const httplib::Request& in, const httplib::Response&) {
    if (std::exchange(handledHere, false)) return;
    RecordedRequest request;
    request.method = in.method;
    splitTarget(in.target, request);
    record(std::move(request));
  });
  server.Get(".*", handle);
  server.Post(".*", handle);
  server.Put(".*", handle);
  server.Patch(".*", handle);
  server.Delete(".*", handle);
  server.Options(".*", handle);

  if (port == 0) {
    port_ = server.bind_to_any_port("127.0.0.1");
  } else if (server.bind_to_port("127.0.0.1", port)) {
    port_ = port;
  }
  if (port_ <= 0) throw std::runtime_error("the fake server found no port");
  thread_ = std::thread([this] { impl_->server.listen_after_bind(); });
  // stop() only ends a server that is already listening.
  while (!impl_->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeServer::~FakeServer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stopped_.notify_all();
  impl_->server.stop();
  if (thread_.joinable()) thread_.join();
}

std::string FakeServer::baseURL() const { return "http://127.0.0.1:" + std::to_string(port_); }

FakeRoute FakeServer::on(std::string method, std::string path) {
  std::transform(method.begin(), method.end(), method.begin(),
                 [](unsigned char c) { return std::toupper(c); });
  auto key = method + " " + path;
  {
    std::lock_guard lock(mutex_);
    routes_[key] = FakeReply{};
    routes_[key].body = "{}";
  }
  return FakeRoute(*this, key);
}

std::optional<FakeReply> FakeServer::replyFor(const RecordedRequest& request) const {
  const std::string& method = request.method;
  const std::string& path = request.path;
  std::optional<FakeReply> reply;
  Responder responder;
  ReplyFilter filter;
  {
    std::lock_guard lock(mutex_);
    // HEAD is answered like GET, without the body.
    for (auto& key : {method + " " + path, (method == "HEAD" ? "GET " + path : std::string()), "* " + path}) {
      if (key.empty()) continue;
      if (auto it = routes_.find(key); it != routes_.end()) {
        reply = it->second;
        break;
      }
    }
    if (!reply) responder = responder_;
    filter = filter_;
  }
  // Outside the lock: a responder or a filter may take its time, and requests arrive together.
  if (responder) reply = responder(request);
  if (reply && filter) reply = filter(request, std::move(*reply));
  return reply;
}

void FakeServer::respondWith(Responder responder) {
  std::lock_guard lock(mutex_);
  responder_ = std::move(responder);
}

void FakeServer::filterReplies(ReplyFilter filter) {
  std::lock_guard lock(mutex_);
  filter_ = std::move(filter);
}

void FakeServer::record(RecordedRequest request) {
  std::lock_guard lock(mutex_);
  requests_.push_back(std::move(request));
}

bool FakeServer::waitOrStop(std::chrono::milliseconds delay) {
  std::unique_lock lock(mutex_);
  return !stopped_.wait_for(lock, delay, [this] { return stopping_; });
}

bool FakeServer::waitForRelease(std::uint64_t seen) {
  std::unique_lock lock(mutex_);
  stopped_.wait(lock, [&] { return stopping_ || releases_ != seen; });
  return !stopping_;
}

void FakeServer::release() {
  {
    std::lock_guard lock(mutex_);
    ++releases_;
  }
  stopped_.notify_all();
}

std::vector<RecordedRequest> FakeServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::size_t FakeServer::requestCount() const {
  std::lock_guard lock(mutex_);
  return requests_.size();
}

std::optional<RecordedRequest> FakeServer::latestRequest() const {
  std::lock_guard lock(mutex_);
  if (requests_.empty()) return std::nullopt;
  return requests_.back();
}

void FakeServer::clearRequests() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

std::string FakeServer::refusedURL() {
  // Bound but never listening: the kernel refuses connections to it while we hold it, and the
  // port is unlikely to be taken again at once after we let it go.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

}  // namespace zelvo::fake
