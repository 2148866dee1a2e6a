// 1,000 sequential small GETs through NetworkRequest, beside the same 1,000 through one bare
// libcurl easy handle, against a keep-alive HTTP server on 127.0.0.1 in the same process.
// BM_NetworkRequest is ours, BM_BareCurlEasy the baseline. The baseline sends the very request
// ours sends: the address with its query, the seven fixed headers and the Accept-Language, all
// taken once before its loop from where our client makes them (the API client object and the
// device's languages), as a bare program would set them once. Before timing, one request of each
// is recorded at the server and the run stops when the two differ. On a busy machine one run of each
// can land in a quiet and a loaded moment: by default both run in interleaved repetitions and
// the medians are reported (flags given on the command line override these).

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_support.h"
#include "platform/foundation/device_profile.h"
#include "platform/foundation/run_loop.h"
#include "src/core/net/api_manager.h"
#include "src/core/net/network_request.h"

namespace {

constexpr int kRequests = 1000;

class LoopbackServer {
 public:
  LoopbackServer() {
    server_.set_tcp_nodelay(true);
    server_.set_keep_alive_max_count(1000000);
    server_.Get("/api/v1/ping", [this](const httplib::Request& req, httplib::Response& res) {
      if (recording_) record(req);
      res.set_content(R"({"status":200})", "application/json");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackServer() {
    server_.stop();
    thread_.join();
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // What the server receives from the requests sent from now on, until taken.
  void startRecording() { recording_ = true; }
  std::string takeRecorded() {
    recording_ = false;
    std::lock_guard lock(mutex_);
    return std::exchange(recorded_, {});
  }

 private:
  // The request line and the headers, without the notes the server adds of the connection.
  void record(const httplib::Request& req) {
    std::string text = req.method + " " + req.target + " " + req.version + "\n";
    for (auto& [name, value] : req.headers) {
      if (name.starts_with("REMOTE_") || name.starts_with("LOCAL_")) continue;
      text += name + ": " + value + "\n";
    }
    std::lock_guard lock(mutex_);
    recorded_ += text;
  }

  std::atomic<bool> recording_ = false;
  std::mutex mutex_;
  std::string recorded_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

LoopbackServer& server() {
  static LoopbackServer shared;
  return shared;
}

std::shared_ptr<zelvo::ZVUrl> pingRecord() {
  return zelvo::ZVUrl::api("/ping", {{"qid", "12345"}, {"kemu", "gaozhongshuxue"}});
}

// Ours: sends the record through the shared client and runs the loop until the reply is in.
class OurRequests {
 public:
  bool sendOne() {
    bool done = false;
    client_.get(url_, zelvo::NetworkHandler::block(
                          [&](const nlohmann::json& reply, std::int64_t status, const auto&) {
                            benchmark::DoNotOptimize(reply);
                            done = status == 200;
                          }));
    return loop_.runUntil([&] { return done; }) && done;
  }

 private:
  zelvo::platform::RunLoop& loop_ = zelvo::platform::RunLoop::main();
  zelvo::NetworkRequest& client_ = zelvo::NetworkRequest::defaultRequest();
  std::shared_ptr<zelvo::ZVUrl> url_ = pingRecord();
};

std::size_t keepBody(char* data, std::size_t size, std::size_t count, void* body) {
  static_cast<std::string*>(body)->append(data, size * count);
  return size * count;
}

// The baseline: one easy handle, set once with the request ours sends. Our transport adds the
// Accept-Language after the client object's headers, so the lines go out in the same order.
class BareRequests {
 public:
  BareRequests() {
    auto record = pingRecord();
    auto request = zelvo::makeAPIManager()->requestWithMethod(zelvo::platform::HttpMethod::Get,
                                                              record->url(), record->params());
    address_ = request.url;
    auto languages =
        zelvo::platform::acceptLanguageHeader(zelvo::platform::DeviceProfile::current().preferredLanguages());
    if (!languages.empty()) request.headers.emplace_back("Accept-Language", languages);
    for (auto& [name, value] : request.headers) {
      headers_ = curl_slist_append(headers_, (name + ": " + value).c_str());
    }
    curl_easy_setopt(easy_, CURLOPT_URL, address_.c_str());
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, keepBody);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, &body_);
  }
  ~BareRequests() {
    curl_easy_cleanup(easy_);
    curl_slist_free_all(headers_);
  }

  bool sendOne() {
    body_.clear();
    bool done = curl_easy_perform(easy_) == CURLE_OK;
    benchmark::DoNotOptimize(body_);
    return done;
  }

 private:
  CURL* easy_ = curl_easy_init();
  curl_slist* headers_ = nullptr;
  std::string address_;
  std::string body_;
};

template <typename Requests>
void runRequests(benchmark::State& state) {
  Requests requests;
  for (auto _ : state) {
    for (int i = 0; i < kRequests; ++i) {
      if (!requests.sendOne()) state.SkipWithError("a request failed");
    }
  }
  state.SetItemsProcessed(state.iterations() * kRequests);
}

void BM_NetworkRequest(benchmark::State& state) { runRequests<OurRequests>(state); }
void BM_BareCurlEasy(benchmark::State& state) { runRequests<BareRequests>(state); }

// What the server receives of one request sent by the kind.
template <typename Requests>
std::string oneRecorded() {
  Requests requests;
  server().startRecording();
  bool sent = requests.sendOne();
  auto recorded = server().takeRecorded();
  return sent ? recorded : std::string();
}

// The two must ask the same of the server, or the ratio compares unlike work.
bool sameRequestOnTheWire() {
  auto ours = oneRecorded<OurRequests>();
  auto bare = oneRecorded<BareRequests>();
  if (!ours.empty() && ours == bare) return true;
  std::fprintf(stderr, "The baseline's request differs from ours.\nOurs:\n%s\nThe baseline's:\n%s\n",
               ours.c_str(), bare.c_str());
  return false;
}

BENCHMARK(BM_BareCurlEasy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NetworkRequest)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // A private data root, and the loopback server as the own server.
  std::string home = (std::filesystem::temp_directory_path() / "zelvo-bench-XXXXXX").string();
  if (!mkdtemp(home.data())) return 1;
  setenv("ZELVO_HOME", home.c_str(), 1);
  setenv("ZELVO_GLOBAL_HOST", server().base().c_str(), 1);
  curl_global_init(CURL_GLOBAL_DEFAULT);
  if (!sameRequestOnTheWire()) {
    std::filesystem::remove_all(home);
    return 1;
  }

  zelvo::bench::runInterleavedRepetitions(argc, argv);

  std::filesystem::remove_all(home);
  return 0;
}
