#include "platform/foundation/http_client.h"

#include <curl/curl.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/foundation/ascii_text.h"
#include "platform/foundation/cookie_storage.h"
#include "platform/foundation/device_profile.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/shared_instance.h"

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
  return NSError{NSURLErrorDomain, mapped, curl_easy_strerror(code)};
}

// A progress report: (bytes so far, bytes in all).
using Progress = std::function<void(std::int64_t, std::int64_t)>;

// Shared by the main thread and the worker: once cancel has closed it, the transfer no longer
// touches its files, even while the worker has yet to drop it.
struct CancelGate {
  std::mutex mutex;
  bool closed = false;
};

// The file side of a download (see HttpFileTarget). Worker only, but for the gate.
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
  Progress report;
  std::shared_ptr<CancelGate> gate = std::make_shared<CancelGate>();

  ~FileSink() {
    if (out) std::fclose(out);
  }
};

struct Transfer {
  std::uint64_t id = 0;
  HttpRequest request;
  std::weak_ptr<RunLoop> loop;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  HttpResponse response;
  Progress reportUpload;  // set when the request wants upload progress
  curl_off_t uploadReported = 0;
  std::unique_ptr<FileSink> file;

  ~Transfer() {
    if (headerList) curl_slist_free_all(headerList);
    if (easy) curl_easy_cleanup(easy);
  }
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
  curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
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
    curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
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
  std::lock_guard lock(file->gate->mutex);
  if (file->gate->closed) return 0;
  if (file->body == FileSink::Body::Undecided && !openFile(transfer)) return 0;
  if (file->body == FileSink::Body::ToMemory) {
    transfer.response.body.append(data, bytes);
    return bytes;
  }
  // Flushed per chunk, so the progress reported is on disk when a restart resumes from it.
  if (std::fwrite(data, 1, bytes, file->out) != bytes || std::fflush(file->out) != 0) return 0;
  file->received += static_cast<std::int64_t>(bytes);
  if (file->report) file->report(file->received, file->expected);
  return bytes;
}

// Moves a whole 2xx body into place; false when the file cannot be written or renamed.
bool finishFile(Transfer& transfer) {
  auto& file = *transfer.file;
  std::lock_guard lock(file.gate->mutex);
  if (file.gate->closed) return true;  // nobody hears of it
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
    transfer.reportUpload(sent, total);
  }
  return 0;
}

void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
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
  for (auto& [key, value] : headers) {
    if (equalsIgnoringCase(key, name)) return value;
  }
  return std::nullopt;
}

std::vector<std::string> HttpResponse::headerValues(std::string_view name) const {
  std::vector<std::string> values;
  for (auto& [key, value] : headers) {
    if (equalsIgnoringCase(key, name)) values.push_back(value);
  }
  return values;
}

std::string HttpResponse::mimeType() const {
  auto type = header("Content-Type");
  if (!type) return "";
  std::string_view text(*type);
  return lowercased(trimmed(text.substr(0, text.find(';'))));
}

std::string HttpResponse::textEncodingName() const {
  auto type = header("Content-Type");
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

struct HttpClient::Core : std::enable_shared_from_this<Core> {
  struct Pending {
    std::string url;
    Completion completion;
    Progress uploadProgress;
    Progress progress;
    std::shared_ptr<CancelGate> gate;  // downloads only
  };

  // Main thread only.
  std::map<std::uint64_t, Pending> pending;
  std::uint64_t nextId = 1;

  // Main thread only: the Accept-Language of the device's languages, kept while they stay the same.
  std::vector<std::string> languages;
  std::string languageHeader;

  // Handed from the main thread to the worker.
  std::mutex mutex;
  std::vector<std::unique_ptr<Transfer>> incoming;
  std::vector<std::uint64_t> cancelled;
  bool stopping = false;
  // The worker waits in poll: whoever hands it work clears this and writes to wakeFd.
  bool sleeping = false;
  int wakeFd = -1;

  // Worker only (and the destructor once the worker has ended).
  CURLM* multi = nullptr;
  std::map<CURL*, std::unique_ptr<Transfer>> active;
  std::vector<CURL*> idle;  // finished easy handles, reset for the next transfer
  std::thread worker;

  std::uint64_t submit(HttpRequest request, std::unique_ptr<FileSink> file, Completion completion,
                       Progress progress);
  void run();
  void wait();
  void ring();
  CURL* takeEasy();
  void recycle(Transfer& transfer);
  const std::string& acceptLanguage();
  void start(std::unique_ptr<Transfer> transfer);
  void drop(std::uint64_t id, std::vector<std::unique_ptr<Transfer>>& arrived);
  void complete(CURL* easy, CURLcode result);
  void finish(std::uint64_t id, HttpResponse response);
  Progress reporter(const Transfer& transfer, Progress Pending::*callback);
  void progress(std::uint64_t id, Progress Pending::*callback, std::int64_t done, std::int64_t total);
};

std::uint64_t HttpClient::Core::submit(HttpRequest request, std::unique_ptr<FileSink> file,
                                       Completion completion, Progress progress) {
  auto transfer = std::make_unique<Transfer>();
  transfer->id = nextId++;
  transfer->loop = RunLoop::main().weak_from_this();
  transfer->file = std::move(file);
  auto& headers = request.headers;
  auto cookies = NSHTTPCookieStorage::sharedHTTPCookieStorage().cookieHeaderForURL(request.url);
  if (!cookies.empty()) headers.emplace_back("Cookie", cookies);
  if (!hasHeader(headers, "Accept-Language")) {
    auto& languages = acceptLanguage();
    if (!languages.empty()) headers.emplace_back("Accept-Language", languages);
  }
  const auto id = transfer->id;
  auto gate = transfer->file ? transfer->file->gate : nullptr;
  // The progress callbacks stay on the main thread; the worker only posts reports to them.
  if (transfer->file) transfer->file->report = reporter(*transfer, &Pending::progress);
  if (request.uploadProgress) transfer->reportUpload = reporter(*transfer, &Pending::uploadProgress);
  pending.emplace(id, Pending{request.url, std::move(completion), std::move(request.uploadProgress),
                              std::move(progress), std::move(gate)});
  request.uploadProgress = nullptr;
  transfer->request = std::move(request);
  bool wake = false;
  {
    std::lock_guard lock(mutex);
    incoming.push_back(std::move(transfer));
    wake = std::exchange(sleeping, false);
  }
  if (wake) ring();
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

void HttpClient::Core::ring() {
  std::uint64_t one = 1;
  [[maybe_unused]] auto written = write(wakeFd, &one, sizeof one);
}

// A worker that is busy looks for new work before it next waits, so only a sleeping one is woken
// (see `sleeping`).
void HttpClient::Core::wait() {
  {
    std::lock_guard lock(mutex);
    if (stopping || !incoming.empty() || !cancelled.empty()) return;
    sleeping = true;
  }
  curl_waitfd wakeup{wakeFd, CURL_WAIT_POLLIN, 0};
  curl_multi_poll(multi, &wakeup, 1, 1000, nullptr);
  if (wakeup.revents) {
    std::uint64_t count;
    [[maybe_unused]] auto read = ::read(wakeFd, &count, sizeof count);
  }
  std::lock_guard lock(mutex);
  sleeping = false;
}

CURL* HttpClient::Core::takeEasy() {
  if (idle.empty()) return curl_easy_init();
  CURL* easy = idle.back();
  idle.pop_back();
  return easy;
}

// Keeps a finished transfer's easy handle, options cleared, so the next transfer skips making one.
void HttpClient::Core::recycle(Transfer& transfer) {
  constexpr std::size_t kKept = 8;
  if (idle.size() >= kKept) return;
  curl_easy_reset(transfer.easy);
  idle.push_back(std::exchange(transfer.easy, nullptr));
}

void HttpClient::Core::start(std::unique_ptr<Transfer> transfer) {
  auto& request = transfer->request;
  if (auto& file = transfer->file) {
    // Sized here on the worker, after any cancelled transfer to the same file has let it go.
    std::error_code error;
    auto size = file->resume ? std::filesystem::file_size(file->partial, error) : 0;
    file->offset = error ? 0 : static_cast<std::int64_t>(size);
    if (file->offset > 0) {
      request.headers.emplace_back("Range", "bytes=" + std::to_string(file->offset) + "-");
    }
  }
  CURL* easy = takeEasy();
  transfer->easy = easy;
  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  auto timeoutMs = std::max<long long>(
      1, std::chrono::duration_cast<std::chrono::milliseconds>(request.timeout).count());
  if (transfer->file) {
    // A file may take far longer than any time-out to arrive whole: a download fails only when
    // it cannot connect, or stalls, for that long.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeoutMs));
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>((timeoutMs + 999) / 1000));
  } else {
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
  }
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, writeHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
  if (transfer->reportUpload) {
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onUploadProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  }

  switch (request.method) {
    case HttpMethod::Get:
      curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
      break;
    case HttpMethod::Head:
      curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
      break;
    case HttpMethod::Delete:
      curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "DELETE");
      break;
    case HttpMethod::Post:
    case HttpMethod::Put:
    case HttpMethod::Patch:
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
      if (request.method != HttpMethod::Post) {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, httpMethodName(request.method));
      }
      break;
  }

  for (auto& [name, value] : request.headers) {
    // "Name;" is curl's way of sending a header whose value is empty.
    auto line = value.empty() ? name + ";" : name + ": " + value;
    transfer->headerList = curl_slist_append(transfer->headerList, line.c_str());
  }
  // No "Expect: 100-continue" round trip before a body.
  transfer->headerList = curl_slist_append(transfer->headerList, "Expect:");
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headerList);

  curl_multi_add_handle(multi, easy);
  active.emplace(easy, std::move(transfer));
}

void HttpClient::Core::complete(CURL* easy, CURLcode result) {
  auto it = active.find(easy);
  if (it == active.end()) return;
  auto transfer = std::move(it->second);
  active.erase(it);
  curl_multi_remove_handle(multi, easy);

  auto& response = transfer->response;
  if (result == CURLE_OK) {
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    response.statusCode = status;
    if (transfer->file && !finishFile(*transfer)) {
      response = HttpResponse{};
      response.error =
          NSError{NSURLErrorDomain, NSURLErrorCannotWriteToFile, "the file could not be written"};
    }
  } else {
    auto refused = transfer->file ? transfer->file->failure : std::nullopt;
    response = HttpResponse{};
    response.error = refused ? *refused : transportError(result);
  }
  if (auto loop = transfer->loop.lock()) {
    loop->post([weak = weak_from_this(), id = transfer->id, response = std::move(response)]() mutable {
      if (auto core = weak.lock()) core->finish(id, std::move(response));
    });
  }
  recycle(*transfer);
}

void HttpClient::Core::run() {
  while (true) {
    std::vector<std::unique_ptr<Transfer>> arrived;
    std::vector<std::uint64_t> dropped;
    {
      std::lock_guard lock(mutex);
      if (stopping) return;
      arrived.swap(incoming);
      dropped.swap(cancelled);
    }
    for (auto id : dropped) drop(id, arrived);
    for (auto& transfer : arrived) {
      if (transfer) start(std::move(transfer));
    }
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg == CURLMSG_DONE) complete(message->easy_handle, message->data.result);
    }
    wait();
  }
}

void HttpClient::Core::drop(std::uint64_t id, std::vector<std::unique_ptr<Transfer>>& arrived) {
  for (auto& transfer : arrived) {
    if (transfer && transfer->id == id) transfer.reset();
  }
  for (auto it = active.begin(); it != active.end(); ++it) {
    if (it->second->id != id) continue;
    curl_multi_remove_handle(multi, it->first);
    active.erase(it);
    return;
  }
}

// What the worker calls to report to one of the transfer's callbacks: each report is posted to
// the main thread and reaches the callback while the transfer is still pending.
Progress HttpClient::Core::reporter(const Transfer& transfer, Progress Pending::*callback) {
  return [loop = transfer.loop, weak = weak_from_this(), id = transfer.id, callback](std::int64_t done,
                                                                                     std::int64_t total) {
    if (auto main = loop.lock()) {
      main->post([weak, id, callback, done, total] {
        if (auto core = weak.lock()) core->progress(id, callback, done, total);
      });
    }
  };
}

void HttpClient::Core::progress(std::uint64_t id, Progress Pending::*callback, std::int64_t done,
                                std::int64_t total) {
  auto it = pending.find(id);
  if (it == pending.end() || !(it->second.*callback)) return;
  // A copy: the report may cancel the transfer, which drops its entry.
  auto report = it->second.*callback;
  report(done, total);
}

void HttpClient::Core::finish(std::uint64_t id, HttpResponse response) {
  auto it = pending.find(id);
  if (it == pending.end()) return;
  auto entry = std::move(it->second);
  pending.erase(it);
  if (response.statusCode != 0) {
    NSHTTPCookieStorage::sharedHTTPCookieStorage().setCookiesFromHeaders(response.headerValues("Set-Cookie"),
                                                                         entry.url);
  }
  if (entry.completion) entry.completion(std::move(response));
}

HttpClient& HttpClient::shared() {
  static SharedInstance<HttpClient> shared;
  return shared.get();
}

HttpClient::HttpClient() : core_(std::make_shared<Core>()) {
  globalInit();
  core_->wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (core_->wakeFd < 0) throw std::runtime_error("eventfd failed");
  core_->multi = curl_multi_init();
  core_->worker = std::thread([core = core_.get()] { core->run(); });
}

HttpClient::~HttpClient() {
  {
    std::lock_guard lock(core_->mutex);
    core_->stopping = true;
  }
  core_->ring();
  core_->worker.join();
  for (auto& [easy, transfer] : core_->active) curl_multi_remove_handle(core_->multi, easy);
  core_->active.clear();
  core_->incoming.clear();
  for (CURL* easy : core_->idle) curl_easy_cleanup(easy);
  core_->idle.clear();
  curl_multi_cleanup(core_->multi);
  close(core_->wakeFd);
}

void HttpClient::send(HttpRequest request, Completion completion) {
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
  auto found = core_->pending.find(id);
  if (found == core_->pending.end()) return;
  if (auto& gate = found->second.gate) {
    std::lock_guard lock(gate->mutex);
    gate->closed = true;
  }
  core_->pending.erase(found);
  bool wake = false;
  {
    std::lock_guard lock(core_->mutex);
    core_->cancelled.push_back(id);
    wake = std::exchange(core_->sleeping, false);
  }
  if (wake) core_->ring();
}

std::filesystem::path partialDownloadPath(const std::filesystem::path& target) {
  auto partial = target;
  partial += ".partial";
  return partial;
}

std::size_t HttpClient::pendingCount() const { return core_->pending.size(); }

bool hasHeader(const HttpHeaders& headers, std::string_view name) {
  return std::any_of(headers.begin(), headers.end(),
                     [&](const auto& pair) { return equalsIgnoringCase(pair.first, name); });
}

}  // namespace zelvo::platform
