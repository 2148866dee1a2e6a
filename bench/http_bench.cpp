// 1,000 sequential small GETs through NetworkRequest, beside the same 1,000 through one bare
// libcurl easy handle, against a keep-alive HTTP server on 127.0.0.1 in the same process.
// BM_NetworkRequest is ours, BM_BareCurlEasy the baseline. On a busy machine one run of each
// can land in a quiet and a loaded moment: by default both run in interleaved repetitions and
// the medians are reported (flags given on the command line override these).

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/run_loop.h"
#include "src/core/net/network_request.h"

namespace {

constexpr int kRequests = 1000;

class LoopbackServer {
 public:
  LoopbackServer() {
    server_.set_tcp_nodelay(true);
    server_.set_keep_alive_max_count(1000000);
    server_.Get("/api/v1/ping", [](const httplib::Request&, httplib::Response& res) {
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

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

LoopbackServer& server() {
  static LoopbackServer shared;
  return shared;
}

void BM_NetworkRequest(benchmark::State& state) {
  auto& loop = zelvo::platform::RunLoop::main();
  auto& client = zelvo::NetworkRequest::defaultRequest();
  auto url = zelvo::ZVUrl::api("/ping", {{"qid", "12345"}, {"kemu", "gaozhongshuxue"}});
  for (auto _ : state) {
    for (int i = 0; i < kRequests; ++i) {
      bool done = false;
      client.get(url, zelvo::NetworkHandler::block(
                          [&](const nlohmann::json& reply, std::int64_t status, const auto&) {
                            benchmark::DoNotOptimize(reply);
                            done = status == 200;
                          }));
      if (!loop.runUntil([&] { return done; })) state.SkipWithError("a request failed");
    }
  }
  state.SetItemsProcessed(state.iterations() * kRequests);
}

std::size_t keepBody(char* data, std::size_t size, std::size_t count, void* body) {
  static_cast<std::string*>(body)->append(data, size * count);
  return size * count;
}

void BM_BareCurlEasy(benchmark::State& state) {
  CURL* easy = curl_easy_init();
  auto address = server().base() + "/api/v1/ping?kemu=gaozhongshuxue&qid=12345";
  std::string body;
  curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, keepBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
  for (auto _ : state) {
    for (int i = 0; i < kRequests; ++i) {
      body.clear();
      if (curl_easy_perform(easy) != CURLE_OK) state.SkipWithError("a request failed");
      benchmark::DoNotOptimize(body);
    }
  }
  curl_easy_cleanup(easy);
  state.SetItemsProcessed(state.iterations() * kRequests);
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

  std::vector<char*> args{argv[0]};
  char repetitions[] = "--benchmark_repetitions=15";
  char interleaved[] = "--benchmark_enable_random_interleaving=true";
  char aggregates[] = "--benchmark_report_aggregates_only=true";
  char minTime[] = "--benchmark_min_time=0.05";
  args.insert(args.end(), {repetitions, interleaved, aggregates, minTime});
  args.insert(args.end(), argv + 1, argv + argc);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::filesystem::remove_all(home);
  return 0;
}
