// Page → native → page round trips over the page bridge of the real browser (300 in a row, in
// nine repetitions interleaved with the others', so that ours and the baseline share the
// machine's quiet and busy moments):
// at the page host, and through a ZelvoWebView's layers (the message text read as JSON and routed
// to the screen's handler, whose reply goes back once), beside a bare DevTools round trip on a
// browser of its own (a Runtime.evaluate answered by a binding call, with no bridge layers); and
// the time from loading a bundle page into a new page to its first message while the browser
// already runs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "platform/foundation/app_info.h"
#include "platform/foundation/run_loop.h"
#include "platform/web/browser_process.h"
#include "platform/web/chromium_page_host.h"
#include "platform/web/web_bundle.h"
#include "src/web/zelvo_web_view.h"

namespace {

using zelvo::bench::percentile;

using Clock = std::chrono::steady_clock;
using zelvo::platform::RunLoop;

constexpr int kRoundTrips = 300;
constexpr int kRepetitions = 9;
constexpr int kColdLoads = 20;

// Its messages are the JSON texts the web view reads.
const char* kPingPage = R"(<!doctype html><script>
var ping = JSON.stringify({function: 'ping', params: []});
function go(n) { zelvoBridge.send(ping, function () { if (--n > 0) go(n); }); }
zelvoBridge.send(JSON.stringify({function: 'loaded', params: []}));
</script>)";

// Answers every message at once and notes when each arrived.
struct Answering : zelvo::platform::PageHostDelegate {
  std::vector<Clock::time_point> arrivals;
  int finished = 0;
  void pageHostDidFinishLoad(zelvo::platform::PageHost&) override { ++finished; }
  void pageHostDidReceiveMessage(zelvo::platform::PageHost&, const nlohmann::json&,
                                 zelvo::platform::BridgeReply reply) override {
    arrivals.push_back(Clock::now());
    reply(nullptr);
  }
};

// In seconds, as bench/goals reads the counters.
void report(benchmark::State& state, const std::vector<double>& milliseconds) {
  state.counters["median"] = percentile(milliseconds, 0.5) / 1000;
  state.counters["p99"] = percentile(milliseconds, 0.99) / 1000;
}

std::string pingPageURL() {
  auto path = zelvo::platform::webBundleDirectory() / "ping.html";
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << kPingPage;
  return zelvo::platform::fileURLForPath(path);
}

// Runs the round trips through the page's go() and reports the time between arrivals.
void measureRoundTrips(benchmark::State& state, zelvo::platform::PageHost& host,
                       std::vector<Clock::time_point>& arrivals) {
  auto& loop = RunLoop::main();
  std::vector<double> trips;
  for (auto _ : state) {
    arrivals.clear();
    host.evaluateScript("go(" + std::to_string(kRoundTrips + 1) + ")", nullptr);
    if (!loop.runUntil([&] { return arrivals.size() == kRoundTrips + 1; },
                       std::chrono::seconds(60))) {
      state.SkipWithError("round trips stalled");
      return;
    }
    for (std::size_t i = 1; i < arrivals.size(); ++i) {
      trips.push_back(
          std::chrono::duration<double, std::milli>(arrivals[i] - arrivals[i - 1]).count());
    }
  }
  report(state, trips);
}

void BM_BridgeRoundTrip(benchmark::State& state) {
  auto& loop = RunLoop::main();
  auto host = zelvo::platform::ChromiumPageHost::make();
  auto delegate = std::make_shared<Answering>();
  host->setDelegate(delegate);
  host->loadRequest({pingPageURL(), {}});
  if (!loop.runUntil([&] { return delegate->finished == 1 && delegate->arrivals.size() == 1; },
                     std::chrono::seconds(30))) {
    state.SkipWithError("the page did not load");
    return;
  }
  measureRoundTrips(state, *host, delegate->arrivals);
}

void BM_ZelvoWebViewRoundTrip(benchmark::State& state) {
  auto& loop = RunLoop::main();
  pingPageURL();
  std::vector<Clock::time_point> arrivals;
  auto view = std::make_shared<zelvo::ZelvoWebView>(zelvo::platform::CGRect{{0, 0}, {375, 667}});
  view->initJSBridgewithHandler(std::make_shared<zelvo::ZelvoJavascriptHandler>(
      [&arrivals](const nlohmann::json&, const zelvo::BridgeReply& reply) {
        arrivals.push_back(Clock::now());
        reply(nullptr);
        return true;
      }));
  view->loadHtmlFromLocal("ping.html");
  if (!loop.runUntil([&] { return arrivals.size() == 1; }, std::chrono::seconds(30))) {
    state.SkipWithError("the page did not load");
    return;
  }
  measureRoundTrips(state, view->pageHost(), arrivals);
}

// A bare client: one command at a time, reading the pipe until the wanted message comes.
class BareClient {
 public:
  explicit BareClient(std::unique_ptr<zelvo::platform::BrowserProcess> browser)
      : browser_(std::move(browser)) {}

  nlohmann::json call(const std::string& method, nlohmann::json params,
                      const std::string& session = {}) {
    auto id = next_++;
    nlohmann::json message{{"id", id}, {"method", method}, {"params", std::move(params)}};
    if (!session.empty()) message["sessionId"] = session;
    browser_->send(message.dump());
    return waitFor([id](const nlohmann::json& m) { return m.value("id", 0) == id; });
  }
  void post(const std::string& method, nlohmann::json params, const std::string& session) {
    nlohmann::json message{
        {"id", next_++}, {"method", method}, {"params", std::move(params)}, {"sessionId", session}};
    browser_->send(message.dump());
  }
  template <class Wanted>
  nlohmann::json waitFor(Wanted wanted) {
    while (browser_->isConnected()) {
      for (; read_ < inbox_.size(); ++read_) {
        auto message = nlohmann::json::parse(inbox_[read_], nullptr, false);
        if (wanted(message)) {
          ++read_;
          return message;
        }
      }
      browser_->waitReadable(std::chrono::milliseconds(1000));
      browser_->readAvailable(inbox_);
    }
    return nullptr;
  }

 private:
  std::unique_ptr<zelvo::platform::BrowserProcess> browser_;
  std::vector<std::string> inbox_;
  std::size_t read_ = 0;
  int next_ = 1;
};

// A bare browser with one page whose binding is set up, for every repetition.
struct BarePage {
  std::unique_ptr<BareClient> client;
  std::string session;

  BarePage() {
    auto browser = zelvo::platform::BrowserProcess::launch();
    if (!browser) return;
    client = std::make_unique<BareClient>(std::move(browser));
    auto target = client->call("Target.createTarget", {{"url", "about:blank"}});
    auto targetId = target["result"].value("targetId", "");
    auto attached = client->call("Target.attachToTarget", {{"targetId", targetId}, {"flatten", true}});
    session = attached["result"].value("sessionId", "");
    client->call("Runtime.enable", nlohmann::json::object(), session);
    client->call("Runtime.addBinding", {{"name", "bare"}}, session);
  }
};

void BM_BareDevToolsRoundTrip(benchmark::State& state) {
  static BarePage bare;
  if (!bare.client) {
    state.SkipWithError("no browser");
    return;
  }
  auto& client = *bare.client;
  const auto& session = bare.session;

  auto bindingCalled = [](const nlohmann::json& m) {
    return m.value("method", "") == "Runtime.bindingCalled";
  };
  std::vector<double> trips;
  for (auto _ : state) {
    for (int i = 0; i < kRoundTrips; ++i) {
      auto start = Clock::now();
      client.post("Runtime.evaluate", {{"expression", "bare('ping')"}}, session);
      if (client.waitFor(bindingCalled).is_null()) {
        state.SkipWithError("the browser went away");
        return;
      }
      trips.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
  }
  report(state, trips);
}

void BM_FirstMessageOfANewPage(benchmark::State& state) {
  auto& loop = RunLoop::main();
  auto url = pingPageURL();
  {
    // Warm the browser up.
    auto host = zelvo::platform::ChromiumPageHost::make();
    auto delegate = std::make_shared<Answering>();
    host->setDelegate(delegate);
    host->loadRequest({url, {}});
    loop.runUntil([&] { return !delegate->arrivals.empty(); }, std::chrono::seconds(30));
  }
  std::vector<double> waits;
  for (auto _ : state) {
    for (int i = 0; i < kColdLoads; ++i) {
      auto host = zelvo::platform::ChromiumPageHost::make();
      auto delegate = std::make_shared<Answering>();
      host->setDelegate(delegate);
      host->setViewport({375, 667}, 2);
      auto start = Clock::now();
      host->loadRequest({url, {}});
      if (!loop.runUntil([&] { return !delegate->arrivals.empty(); }, std::chrono::seconds(30))) {
        state.SkipWithError("no first message");
        return;
      }
      waits.push_back(
          std::chrono::duration<double, std::milli>(delegate->arrivals[0] - start).count());
      // A person opens pages some time apart; the browser settles in between.
      loop.runUntil([] { return false; }, std::chrono::milliseconds(500));
    }
  }
  report(state, waits);
}

BENCHMARK(BM_BareDevToolsRoundTrip)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BridgeRoundTrip)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ZelvoWebViewRoundTrip)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FirstMessageOfANewPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  std::string home = (std::filesystem::temp_directory_path() / "zelvo-bench-XXXXXX").string();
  if (!mkdtemp(home.data())) return 1;
  setenv("ZELVO_HOME", home.c_str(), 1);
  auto resources = std::filesystem::path(home) / "resources";
  setenv("ZELVO_RESOURCES", resources.c_str(), 1);
  // The app's own details, for the request headers of the web view.
  std::filesystem::create_directories(resources);
  std::filesystem::copy_file(zelvo::platform::builtResourcesDirectory() / "Info.json",
                             resources / "Info.json");

  std::vector<char*> args{argv[0]};
  char interleaved[] = "--benchmark_enable_random_interleaving=true";
  args.push_back(interleaved);
  args.insert(args.end(), argv + 1, argv + argc);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::filesystem::remove_all(home);
  return 0;
}
