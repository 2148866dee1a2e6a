#include "platform/foundation/http_client.h"

#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "platform/foundation/ascii_text.h"
#include "platform/foundation/cookie_storage.h"
#include "platform/foundation/curl_library.h"
#include "platform/foundation/device_profile.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/shared_instance.h"
#include "platform/foundation/url_protocol.h"

namespace zelvo::platform {

namespace {

NSError transportError(CURLcode code) {
  std::int64_t mapped = NSURLErrorUnknown;
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      mapped = NSURLErrorTimedOut;
      break;
    case CURLE_COULDNT_CONNECT:
      mapped = NSURLErrorCannotConnectToHost;
      break;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      mapped = NSURLErrorCannotFindHost;
      break;
    case CURLE_URL_MALFORMAT:
      mapped = NSURLErrorBadURL;
      break;
    case CURLE_UNSUPPORTED_PROTOCOL:
      mapped = NSURLErrorUnsupportedURL;
      break;
    case CURLE_PEER_FAILED_VERIFICATION:
      mapped = NSURLErrorServerCertificateUntrusted;
      break;
    case CURLE_SSL_CONNECT_ERROR:
      mapped = NSURLErrorSecureConnectionFailed;
      break;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
      mapped = NSURLErrorNetworkConnectionLost;
      break;
    case CURLE_WRITE_ERROR:
      mapped = NSURLErrorCannotWriteToFile;
      break;
    default:
      break;
  }
  // curl's own text names the kind of failure only, never the address or the body.
  return NSError{NSURLErrorDomain, mapped, CurlLibrary::get().easy_strerror(code)};
}

// A progress report: (bytes so far, bytes in all).
using Progress = std::function<void(std::int64_t, std::int64_t)>;

// What a transfer has to tell its owner. Gathered while curl runs and told once curl has returned:
// the owner's callbacks may send or cancel, and curl refuses calls into itself from its callbacks.
struct Notice {
  enum class Kind { Upload, Download, Done };
  std::uint64_t id;
  Kind kind;
  std::int64_t done = 0;
  std::int64_t total = 0;
};

// The file side of a download (see HttpFileTarget).
struct FileSink {
  enum class Body { Undecided, ToFile, ToMemory };

  std::filesystem::path target;
  std::filesystem::path partial;
  bool resume = false;
  std::int64_t offset = 0;  // bytes kept from an earlier transfer and asked for no more
  Body body = Body::Undecided;
  std::FILE* out = nullptr;
  std::int64_t received = 0;
  std::int64_t expected = -1;
  std::optional<NSError> failure;  // why the body was refused

  ~FileSink() {
    if (out) std::fclose(out);
  }
};

struct Transfer {
  std::uint64_t id = 0;
  HttpRequest request;
  std::function<void(HttpResponse)> completion;
  Progress progress;  // a download's
  std::vector<Notice>* notices = nullptr;
  CURL* easy = nullptr;  // while curl runs the transfer
  // The header lines, each ended by '\0', and curl's list over them: two blocks for the whole
  // list rather than two for each line.
  std::string headerLines;
  std::vector<curl_slist> headerList;
  HttpResponse response;
  curl_off_t uploadReported = 0;
  std::unique_ptr<FileSink> file;
};

struct ContentRange {
  std::int64_t first = 0;
  std::int64_t total = -1;  // -1 for "*"
};

// "bytes 500-999/1000" or "bytes 500-999/*".
std::optional<ContentRange> parseContentRange(const std::optional<std::string>& header) {
  if (!header) return std::nullopt;
  long long first = 0, last = 0;
  char total[32] = {};
  if (std::sscanf(header->c_str(), "bytes %lld-%lld/%31s", &first, &last, total) != 3) return std::nullopt;
  ContentRange range{first, -1};
  if (std::string_view(total) != "*") range.total = std::atoll(total);
  return range;
}

// Decides on the reply's first chunk (or at its end when it has none) where its body goes: a 2xx
// body to the partial file, appended when it is the rest of the file, else from the start; any
// other body to memory. False when the body cannot be the file's.
bool openFile(Transfer& transfer) {
  auto& file = *transfer.file;
  long status = 0;
  CurlLibrary::get().easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || status >= 300) {
    file.body = FileSink::Body::ToMemory;
    return true;
  }
  const bool continues = status == 206 && file.offset > 0;
  if (continues) {
    auto range = parseContentRange(transfer.response.header("Content-Range"));
    if (!range || range->first != file.offset) {
      file.failure =
          NSError{NSURLErrorDomain, NSURLErrorBadServerResponse, "the range sent is not the one asked for"};
      return false;
    }
    file.expected = range->total;
  } else {
    file.offset = 0;
  }
  file.out = std::fopen(file.partial.c_str(), continues ? "ab" : "wb");
  if (!file.out) return false;
  if (file.expected < 0) {
    // No total in the range (or no range): the body's own length after the bytes kept.
    curl_off_t length = -1;
    CurlLibrary::get().easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length >= 0) file.expected = file.offset + length;
  }
  file.received = file.offset;
  file.body = FileSink::Body::ToFile;
  return true;
}

std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  auto* file = transfer.file.get();
  if (!file) {
    transfer.response.body.append(data, bytes);
    return bytes;
  }
  if (file->body == FileSink::Body::Undecided && !openFile(transfer)) return 0;
  if (file->body == FileSink::Body::ToMemory) {
    transfer.response.body.append(data, bytes);
    return bytes;
  }
  // Flushed per chunk, so the progress reported is on disk when a restart resumes from it.
  if (std::fwrite(data, 1, bytes, file->out) != bytes || std::fflush(file->out) != 0) return 0;
  file->received += static_cast<std::int64_t>(bytes);
  transfer.notices->push_back({transfer.id, Notice::Kind::Download, file->received, file->expected});
  return bytes;
}

// Moves a whole 2xx body into place; false when the file cannot be written or renamed.
bool finishFile(Transfer& transfer) {
  auto& file = *transfer.file;
  if (file.body == FileSink::Body::Undecided && !openFile(transfer)) return false;
  if (file.body != FileSink::Body::ToFile) return true;
  bool closed = std::fclose(file.out) == 0;
  file.out = nullptr;
  std::error_code error;
  if (closed) std::filesystem::rename(file.partial, file.target, error);
  return closed && !error;
}

std::size_t writeHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto& response = static_cast<Transfer*>(user)->response;
  std::string_view line(data, size * count);
  if (line.substr(0, 5) == "HTTP/") {
    // A new response begins (after an interim one): keep the final response's headers only.
    response.headers.clear();
  } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
    response.headers.emplace_back(std::string(trimmed(line.substr(0, colon))),
                                  std::string(trimmed(line.substr(colon + 1))));
  }
  return size * count;
}

// Each count of the body sent is reported once.
int onUploadProgress(void* user, curl_off_t, curl_off_t, curl_off_t total, curl_off_t sent) {
  auto& transfer = *static_cast<Transfer*>(user);
  if (total > 0 && sent > transfer.uploadReported) {
    transfer.uploadReported = sent;
    transfer.notices->push_back({transfer.id, Notice::Kind::Upload, sent, total});
  }
  return 0;
}

// Writes the request's headers as curl's header list, held by the transfer until it ends.
void setHeaderList(Transfer& transfer) {
  const auto& headers = transfer.request.headers;
  auto& lines = transfer.headerLines;
  std::size_t length = sizeof "Expect:";
  for (auto& [name, value] : headers) length += name.size() + value.size() + 3;
  lines.reserve(length);
  std::vector<std::size_t> starts;
  starts.reserve(headers.size() + 1);
  auto addLine = [&](std::initializer_list<std::string_view> parts) {
    starts.push_back(lines.size());
    for (auto part : parts) lines += part;
    lines += '\0';
  };
  for (auto& [name, value] : headers) {
    // "Name;" is curl's way of sending a header whose value is empty.
    if (value.empty()) {
      addLine({name, ";"});
    } else {
      addLine({name, ": ", value});
    }
  }
  // No "Expect: 100-continue" round trip before a body.
  addLine({"Expect:"});
  // Pointers into the lines only once they are all written, so none moves.
  auto& list = transfer.headerList;
  list.resize(starts.size());
  for (std::size_t i = 0; i < starts.size(); ++i) {
    list[i].data = lines.data() + starts[i];
    list[i].next = i + 1 < list.size() ? &list[i + 1] : nullptr;
  }
}

// Sets the easy handle's options for the request. The handle comes reset, so nothing of an
// earlier transfer carries over.
void configure(Transfer& transfer) {
  const auto& curl = CurlLibrary::get();
  auto& request = transfer.request;
  CURL* easy = transfer.easy;
  curl.easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
  curl.easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl.easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl.easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  auto timeoutMs = std::max<long long>(
      1, std::chrono::duration_cast<std::chrono::milliseconds>(request.timeout).count());
  if (transfer.file) {
    // A file may take far longer than any time-out to arrive whole: a download fails only when
    // it cannot connect, or stalls, for that long.
    curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeoutMs));
    curl.easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl.easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>((timeoutMs + 999) / 1000));
  } else {
    curl.easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
  }
  curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeBody);
  curl.easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  curl.easy_setopt(easy, CURLOPT_HEADERFUNCTION, writeHeader);
  curl.easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
  if (request.uploadProgress) {
    curl.easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onUploadProgress);
    curl.easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
    curl.easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  }

  switch (request.method) {
    case HttpMethod::Get:
      curl.easy_setopt(easy, CURLOPT_HTTPGET, 1L);
      break;
    case HttpMethod::Head:
      curl.easy_setopt(easy, CURLOPT_NOBODY, 1L);
      break;
    case HttpMethod::Delete:
      curl.easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "DELETE");
      break;
    case HttpMethod::Post:
    case HttpMethod::Put:
    case HttpMethod::Patch:
      curl.easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
      curl.easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
      if (request.method != HttpMethod::Post) {
        curl.easy_setopt(easy, CURLOPT_CUSTOMREQUEST, httpMethodName(request.method));
      }
      break;
  }

  setHeaderList(transfer);
  curl.easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headerList.data());
}

// The first value of the header, by case-insensitive name; nullptr when there is none.
const std::string* firstHeaderValue(const HttpHeaders& headers, std::string_view name) {
  for (auto& [key, value] : headers) {
    if (equalsIgnoringCase(key, name)) return &value;
  }
  return nullptr;
}

}  // namespace

const char* httpMethodName(HttpMethod method) {
  switch (method) {
    case HttpMethod::Get:
      return "GET";
    case HttpMethod::Post:
      return "POST";
    case HttpMethod::Put:
      return "PUT";
    case HttpMethod::Delete:
      return "DELETE";
    case HttpMethod::Head:
      return "HEAD";
    case HttpMethod::Patch:
      return "PATCH";
  }
  return "GET";
}

std::optional<std::string> HttpResponse::header(std::string_view name) const {
  const auto* value = firstHeaderValue(headers, name);
  if (!value) return std::nullopt;
  return *value;
}

std::vector<std::string> HttpResponse::headerValues(std::string_view name) const {
  std::vector<std::string> values;
  for (auto& [key, value] : headers) {
    if (equalsIgnoringCase(key, name)) values.push_back(value);
  }
  return values;
}

std::string HttpResponse::mimeType() const {
  const auto* type = firstHeaderValue(headers, "Content-Type");
  if (!type) return "";
  std::string_view text(*type);
  return lowercased(trimmed(text.substr(0, text.find(';'))));
}

std::string HttpResponse::textEncodingName() const {
  const auto* type = firstHeaderValue(headers, "Content-Type");
  if (!type) return "";
  std::string_view text(*type);
  for (auto semicolon = text.find(';'); semicolon != std::string_view::npos;) {
    text.remove_prefix(semicolon + 1);
    semicolon = text.find(';');
    auto parameter = trimmed(text.substr(0, semicolon));
    auto equals = parameter.find('=');
    if (equals == std::string_view::npos ||
        !equalsIgnoringCase(trimmed(parameter.substr(0, equals)), "charset")) {
      continue;
    }
    auto value = trimmed(parameter.substr(equals + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    return lowercased(value);
  }
  return "";
}

std::string acceptLanguageHeader(const std::vector<std::string>& languages) {
  std::string header;
  for (std::size_t i = 0; i < languages.size() && i < 6; ++i) {
    char weight[16];
    std::snprintf(weight, sizeof weight, "%0.1g", 1.0 - 0.1 * static_cast<double>(i));
    if (!header.empty()) header += ", ";
    header += languages[i] + ";q=" + weight;
  }
  return header;
}

// Everything here runs on the main thread. The run loop watches the sockets curl names and, while
// curl wants a time-out, a timerfd on the real monotonic clock (a test's manual clock must not
// hold back curl's time-outs); each wake-up hands the event to curl_multi_socket_action.
struct HttpClient::Core : std::enable_shared_from_this<Core> {
  std::weak_ptr<RunLoop> loop;
  CURLM* multi = nullptr;
  // Sent and not yet completed, by id.
  std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers;
  std::uint64_t nextId = 1;
  // Sent and not yet handed to curl: curl takes them on the next turn of the loop, so a launch
  // sends its first requests without waiting for the library to load.
  std::vector<std::uint64_t> queued;
  std::vector<CURL*> idle;  // finished easy handles, reset for the next transfer
  std::vector<Notice> notices;
  std::map<curl_socket_t, std::uint64_t> sockets;  // the run loop's watch of each
  int timerFd = -1;
  std::uint64_t timerWatch = 0;  // only while curl wants a time-out
  bool kickQueued = false;       // a time-out of zero waits on the main queue
  // When curl wants to be woken, and when the timerfd is set to fire. Every transfer pushes
  // curl's time-out a little later; the timerfd is set again only when it would fire late, and
  // a timer that fires early is set on to curl's time.
  std::chrono::steady_clock::time_point wanted{};
  std::chrono::steady_clock::time_point armed{};

  // The Accept-Language of the device's languages, kept while they stay the same.
  std::vector<std::string> languages;
  std::string languageHeader;

  void open();
  void close();
  void startQueued();
  std::uint64_t submit(HttpRequest request, std::unique_ptr<FileSink> file, Completion completion,
                       Progress progress);
  const std::string& acceptLanguage();
  CURL* takeEasy();
  void release(Transfer& transfer);
  void act(curl_socket_t socket, int events);
  void complete(Transfer& transfer, CURLcode result);
  void deliver();
  void tell(const Notice& notice);

  static int onSocket(CURL*, curl_socket_t socket, int what, void* user, void*);
  static int onTimer(CURLM*, long timeoutMs, void* user);
  void onReady(curl_socket_t socket, short revents);
  void setTimer(long timeoutMs);
  void arm(std::chrono::steady_clock::time_point due);
  void onTimerFired();
};

void HttpClient::Core::open() {
  loop = RunLoop::main().weak_from_this();
  timerFd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (timerFd < 0) throw std::runtime_error("timerfd_create failed");
}

// Hands the queued transfers to curl, making the multi handle the first time.
void HttpClient::Core::startQueued() {
  const auto& curl = CurlLibrary::get();
  if (!multi) {
    multi = curl.multi_init();
    curl.multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, onSocket);
    curl.multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
    curl.multi_setopt(multi, CURLMOPT_TIMERFUNCTION, onTimer);
    curl.multi_setopt(multi, CURLMOPT_TIMERDATA, this);
  }
  for (std::uint64_t id : std::exchange(queued, {})) {
    auto found = transfers.find(id);
    if (found == transfers.end()) continue;  // cancelled before it started
    Transfer& transfer = *found->second;
    transfer.easy = takeEasy();
    configure(transfer);
    // curl starts it from the loop, on the time-out of zero it asks for now.
    curl.multi_add_handle(multi, transfer.easy);
  }
}

// Drops every transfer unheard and lets go of curl and of the run loop's watches.
void HttpClient::Core::close() {
  for (auto& [id, transfer] : transfers) release(*transfer);
  transfers.clear();
  notices.clear();
  queued.clear();
  if (multi) {
    const auto& curl = CurlLibrary::get();
    curl.multi_cleanup(multi);
    multi = nullptr;
    for (CURL* easy : idle) curl.easy_cleanup(easy);
    idle.clear();
  }
  if (auto current = loop.lock()) {
    for (auto& [socket, watch] : sockets) current->unwatchFd(watch);
    if (timerWatch) current->unwatchFd(timerWatch);
  }
  sockets.clear();
  timerWatch = 0;
  ::close(timerFd);
}

std::uint64_t HttpClient::Core::submit(HttpRequest request, std::unique_ptr<FileSink> file,
                                       Completion completion, Progress progress) {
  auto transfer = std::make_unique<Transfer>();
  transfer->id = nextId++;
  auto& headers = request.headers;
  // Fixed now: a logout may delete the cookies right after sending a request that must carry them.
  auto cookies = NSHTTPCookieStorage::sharedHTTPCookieStorage().cookieHeaderForURL(request.url);
  if (!cookies.empty()) headers.emplace_back("Cookie", cookies);
  if (!hasHeader(headers, "Accept-Language")) {
    auto& languages = acceptLanguage();
    if (!languages.empty()) headers.emplace_back("Accept-Language", languages);
  }
  if (file) {
    // A cancelled transfer to the same file has closed it by now.
    std::error_code error;
    auto size = file->resume ? std::filesystem::file_size(file->partial, error) : 0;
    file->offset = error ? 0 : static_cast<std::int64_t>(size);
    if (file->offset > 0) headers.emplace_back("Range", "bytes=" + std::to_string(file->offset) + "-");
  }
  transfer->request = std::move(request);
  transfer->file = std::move(file);
  transfer->completion = std::move(completion);
  transfer->progress = std::move(progress);
  transfer->notices = &notices;
  const auto id = transfer->id;
  transfers.emplace(id, std::move(transfer));
  queued.push_back(id);
  if (queued.size() == 1) {
    if (auto current = loop.lock()) {
      current->dispatchAsync([weak = weak_from_this()] {
        if (auto self = weak.lock()) self->startQueued();
      });
    }
  }
  return id;
}

const std::string& HttpClient::Core::acceptLanguage() {
  auto& current = DeviceProfile::current().preferredLanguages();
  if (current != languages) {
    languages = current;
    languageHeader = acceptLanguageHeader(current);
  }
  return languageHeader;
}

CURL* HttpClient::Core::takeEasy() {
  if (idle.empty()) return CurlLibrary::get().easy_init();
  CURL* easy = idle.back();
  idle.pop_back();
  return easy;
}

// Takes the transfer out of curl, keeping its easy handle, options cleared, so the next transfer
// skips making one.
void HttpClient::Core::release(Transfer& transfer) {
  CURL* easy = std::exchange(transfer.easy, nullptr);
  if (!easy) return;
  CurlLibrary::get().multi_remove_handle(multi, easy);
  constexpr std::size_t kKept = 8;
  if (idle.size() >= kKept) {
    CurlLibrary::get().easy_cleanup(easy);
    return;
  }
  CurlLibrary::get().easy_reset(easy);
  idle.push_back(easy);
}

void HttpClient::Core::act(curl_socket_t socket, int events) {
  if (!multi) return;
  int running = 0;
  CurlLibrary::get().multi_socket_action(multi, socket, events, &running);
  int left = 0;
  while (CURLMsg* message = CurlLibrary::get().multi_info_read(multi, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    // The message is gone once its handle leaves the multi handle.
    const CURLcode result = message->data.result;
    Transfer* transfer = nullptr;
    CurlLibrary::get().easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
    if (transfer) complete(*transfer, result);
  }
  deliver();
}

void HttpClient::Core::complete(Transfer& transfer, CURLcode result) {
  auto& response = transfer.response;
  if (result == CURLE_OK) {
    long status = 0;
    CurlLibrary::get().easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    response.statusCode = status;
    if (transfer.file && !finishFile(transfer)) {
      response = HttpResponse{};
      response.error =
          NSError{NSURLErrorDomain, NSURLErrorCannotWriteToFile, "the file could not be written"};
    }
  } else {
    auto refused = transfer.file ? transfer.file->failure : std::nullopt;
    response = HttpResponse{};
    response.error = refused ? *refused : transportError(result);
  }
  transfer.file.reset();
  release(transfer);
  notices.push_back({transfer.id, Notice::Kind::Done});
}

void HttpClient::Core::deliver() {
  while (!notices.empty()) {
    for (auto& notice : std::exchange(notices, {})) tell(notice);
  }
}

// Reaches the transfer's callback while the transfer is still pending.
void HttpClient::Core::tell(const Notice& notice) {
  auto it = transfers.find(notice.id);
  if (it == transfers.end()) return;  // cancelled, or the client went away
  if (notice.kind != Notice::Kind::Done) {
    auto& transfer = *it->second;
    // A copy: the report may cancel the transfer, which drops it.
    auto report = notice.kind == Notice::Kind::Upload ? transfer.request.uploadProgress : transfer.progress;
    if (report) report(notice.done, notice.total);
    return;
  }
  auto transfer = std::move(it->second);
  transfers.erase(it);
  auto& response = transfer->response;
  if (response.statusCode != 0) {
    NSHTTPCookieStorage::sharedHTTPCookieStorage().setCookiesFromHeaders(response.headerValues("Set-Cookie"),
                                                                         transfer->request.url);
  }
  if (transfer->completion) transfer->completion(std::move(response));
}

int HttpClient::Core::onSocket(CURL*, curl_socket_t socket, int what, void* user, void*) {
  auto& core = *static_cast<Core*>(user);
  auto current = core.loop.lock();
  if (!current) return 0;
  auto it = core.sockets.find(socket);
  if (what == CURL_POLL_REMOVE) {
    if (it != core.sockets.end()) {
      current->unwatchFd(it->second);
      core.sockets.erase(it);
    }
    return 0;
  }
  short events = 0;
  if (what & CURL_POLL_IN) events |= POLLIN;
  if (what & CURL_POLL_OUT) events |= POLLOUT;
  if (it != core.sockets.end()) {
    current->setWatchedEvents(it->second, events);
    return 0;
  }
  auto watch = current->watchFd(socket, events, [weak = core.weak_from_this(), socket](short revents) {
    if (auto self = weak.lock()) self->onReady(socket, revents);
  });
  core.sockets.emplace(socket, watch);
  return 0;
}

void HttpClient::Core::onReady(curl_socket_t socket, short revents) {
  if (revents & POLLNVAL) {
    // Closed without curl saying so: nothing more will come of it.
    if (auto it = sockets.find(socket); it != sockets.end()) {
      if (auto current = loop.lock()) current->unwatchFd(it->second);
      sockets.erase(it);
    }
    return;
  }
  int events = 0;
  if (revents & (POLLIN | POLLHUP | POLLERR)) events |= CURL_CSELECT_IN;
  if (revents & POLLOUT) events |= CURL_CSELECT_OUT;
  if (revents & POLLERR) events |= CURL_CSELECT_ERR;
  act(socket, events);
}

int HttpClient::Core::onTimer(CURLM*, long timeoutMs, void* user) {
  static_cast<Core*>(user)->setTimer(timeoutMs);
  return 0;
}

// Each call replaces the time-out before it; -1 asks for none.
void HttpClient::Core::setTimer(long timeoutMs) {
  auto current = loop.lock();
  if (!current) return;
  if (timeoutMs <= 0) {
    // The timerfd stays set, unwatched: a fire nobody hears is cleared when it is set again.
    if (timerWatch) current->unwatchFd(std::exchange(timerWatch, 0));
    if (timeoutMs == 0 && !std::exchange(kickQueued, true)) {
      current->dispatchAsync([weak = weak_from_this()] {
        auto self = weak.lock();
        if (!self) return;
        self->kickQueued = false;
        self->act(CURL_SOCKET_TIMEOUT, 0);
      });
    }
    return;
  }
  const auto now = std::chrono::steady_clock::now();
  wanted = now + std::chrono::milliseconds(timeoutMs);
  if (armed <= now || armed > wanted) arm(wanted);
  if (timerWatch) return;
  timerWatch = current->watchFd(timerFd, POLLIN, [weak = weak_from_this()](short) {
    if (auto self = weak.lock()) self->onTimerFired();
  });
}

// Sets the timerfd, on CLOCK_MONOTONIC as steady_clock is, to fire once at the time.
void HttpClient::Core::arm(std::chrono::steady_clock::time_point due) {
  armed = due;
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(due.time_since_epoch()).count();
  itimerspec at{};
  at.it_value.tv_sec = static_cast<time_t>(ns / 1000000000);
  at.it_value.tv_nsec = static_cast<long>(ns % 1000000000);
  timerfd_settime(timerFd, TFD_TIMER_ABSTIME, &at, nullptr);
}

void HttpClient::Core::onTimerFired() {
  std::uint64_t expirations = 0;
  // Nothing to read when the timer was set again since poll saw it fire.
  if (::read(timerFd, &expirations, sizeof expirations) != sizeof expirations) return;
  // Set for a time-out that has moved on since: curl, not asked again, would never be woken.
  if (std::chrono::steady_clock::now() < wanted) {
    arm(wanted);
    return;
  }
  armed = {};
  act(CURL_SOCKET_TIMEOUT, 0);
}

HttpClient& HttpClient::shared() {
  static SharedInstance<HttpClient> shared;
  return shared.get();
}

HttpClient::HttpClient() : core_(std::make_shared<Core>()) { core_->open(); }

// A callback running now may hold the core a little longer; it finds nothing left to tell.
HttpClient::~HttpClient() { core_->close(); }

void HttpClient::send(HttpRequest request, Completion completion) {
  if (auto protocol = NSURLProtocol::claim(request)) {
    auto canonical = protocol->canonicalRequestForRequest(request);
    protocol->startLoading(canonical, [weak = std::weak_ptr<Core>(core_), completion = std::move(completion)](
                                          HttpResponse response) mutable {
      RunLoop::main().dispatchAsync([weak, completion = std::move(completion), response = std::move(response)]() mutable {
        if (weak.lock() && completion) completion(std::move(response));
      });
    });
    return;
  }
  core_->submit(std::move(request), nullptr, std::move(completion), {});
}

std::uint64_t HttpClient::download(HttpRequest request, HttpFileTarget target, Completion completion) {
  auto file = std::make_unique<FileSink>();
  file->partial = partialDownloadPath(target.path);
  file->target = std::move(target.path);
  file->resume = target.resume;
  return core_->submit(std::move(request), std::move(file), std::move(completion),
                       std::move(target.progress));
}

void HttpClient::cancel(std::uint64_t id) {
  auto found = core_->transfers.find(id);
  if (found == core_->transfers.end()) return;
  // Out of curl and its file closed before the return.
  core_->release(*found->second);
  core_->transfers.erase(found);
}

std::filesystem::path partialDownloadPath(const std::filesystem::path& target) {
  auto partial = target;
  partial += ".partial";
  return partial;
}

std::size_t HttpClient::pendingCount() const { return core_->transfers.size(); }

bool hasHeader(const HttpHeaders& headers, std::string_view name) {
  return std::any_of(headers.begin(), headers.end(),
                     [&](const auto& pair) { return equalsIgnoringCase(pair.first, name); });
}

}  // namespace zelvo::platform
