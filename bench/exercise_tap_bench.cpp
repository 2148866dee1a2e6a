// A chapter's pencil tapped on the study tab to the first item drawn in the exercise screen's
// page, in the app's own process with its own delegate: warm (the browser running, as for every
// tap after the first) and cold (a browser just started, as for the first tap after launch: the
// shell starts it on the first idle turn after the first frame, and the tap comes at once).
// Beside them a bare DevTools load of the same page answering the same item, with no app layers.
// The chapter's list and its items are stored ahead, as a visit's refill leaves them, and every
// host refuses connections. Goals (bench/goals): warm under 150 ms and within 1.5x of the bare
// load; cold under 1 s.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_support.h"
#include "platform/foundation/file_url.h"
#include "platform/foundation/json_values.h"
#include "platform/foundation/run_loop.h"
#include "platform/graphics/cairo_context.h"
#include "platform/ui/application.h"
#include "platform/ui/application_events.h"
#include "platform/ui/application_main.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/renderer.h"
#include "platform/ui/tab_bar_controller.h"
#include "platform/web/browser_process.h"
#include "platform/web/web_bundle.h"
#include "platform/web/web_engine.h"
#include "src/core/db/user_info_entity.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/frame/zelvo_app_delegate.h"
#include "src/practice/item_detail.h"
#include "src/practice/item_proxy.h"
#include "src/practice/item_store.h"
#include "src/practice/screens/base_exercise_controller.h"
#include "src/practice/screens/common_study_cell.h"
#include "src/practice/screens/study_controller.h"
#include "src/web/common_js_interface.h"
#include "src/web/zelvo_web_view.h"

namespace zelvo {
namespace {

using zelvo::bench::percentile;
using zelvo::bench::refusingHost;

using Clock = std::chrono::steady_clock;
using nlohmann::json;
using platform::RunLoop;
using platform::fieldOf;
using platform::stringValue;

constexpr std::int32_t kMath = 1;
constexpr std::int32_t kTextbookTasktype = 287;
constexpr int kItems = 200;
constexpr auto kPageWait = std::chrono::seconds(60);
// Between one tap's item drawn and the next tap: the push's slide, the way back and a moment.
constexpr auto kSlide = std::chrono::milliseconds(500);
constexpr auto kRest = std::chrono::milliseconds(800);

json item(int number) {
  return {{"id", "bench-" + std::to_string(number)},
          {"type", 1},
          {"content", "<p>已知集合 A = {x | x² − 3x + 2 = 0}，B = {1, 2, 3}，则 A ∩ B =</p>"},
          {"options", {"{1}", "{2}", "{1, 2}", "{1, 2, 3}"}},
          {"answer", 3},
          {"analysis", "<p>解方程得 A = {1, 2}，故 A ∩ B = {1, 2}，选 C。</p>"}};
}

// In seconds, as bench/goals reads the counters.
void report(benchmark::State& state, const std::vector<double>& seconds) {
  state.counters["median"] = percentile(seconds, 0.5);
  state.counters["p90"] = percentile(seconds, 0.9);
}

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The app launched once for the program, for a senior student who has logged in and seen the
// guide and the coach marks, on a data root removed when the program ends.
class LaunchedApp {
 public:
  static LaunchedApp& shared() {
    static LaunchedApp app;
    return app;
  }
  ~LaunchedApp() {
    std::error_code ignored;
    if (!home_.empty()) std::filesystem::remove_all(home_, ignored);
  }

  bool ready() const { return tab_ != nullptr && !chapter_.empty(); }

  // Taps the first chapter's pencil and gives the seconds until the page has drawn its item (the
  // bare load's end too); a negative time when it never did. The screen is closed again
  // afterwards, untimed.
  double tapToFirstItem() {
    auto& loop = RunLoop::main();
    auto cell = pencilRow();
    if (!cell) return -1;
    auto drawn = std::make_shared<bool>(false);
    ZelvoWebView::setCommonHandler([this, drawn](const json& message, const BridgeReply& reply) {
      if (stringValue(fieldOf(message, "function")) != "getQuestionDetail") {
        return ZelvoCommonJSInterface::processJavascriptMessage(message, reply);
      }
      // The page draws the item as the reply arrives, so a script sent after it runs once the
      // item is drawn.
      return ZelvoCommonJSInterface::processJavascriptMessage(message, [this, drawn, reply](const json& value) {
        reply(value);
        auto exercise = std::dynamic_pointer_cast<BaseExerciseController>(navigation()->topViewController());
        if (!exercise) return;
        exercise->webView()->pageHost().evaluateScript("page.item ? 'drawn' : ''", [drawn](const std::string& text) {
          if (text == "drawn") *drawn = true;
        });
      });
    });
    const auto start = Clock::now();
    tab_->controlContainerDidClick(*cell->exerIconMark());
    loop.runUntil([drawn] { return *drawn; }, kPageWait);
    const double seconds = since(start);
    ZelvoWebView::setCommonHandler(nullptr);
    // The push's slide ends before the screen goes again; the screen and its page go as the
    // student goes back, a moment before the next tap.
    loop.runUntil([] { return false; }, kSlide);
    navigation()->popToRootViewControllerAnimated(false);
    loop.runUntil([] { return false; }, kRest - kSlide);
    return *drawn ? seconds : -1;
  }

 private:
  LaunchedApp() {
    platform::installGraphicsBackend();
    char folder[] = "/tmp/zelvo-tap-bench-XXXXXX";
    if (!mkdtemp(folder)) return;
    home_ = folder;
    setenv("ZELVO_HOME", folder, 1);
    const std::string host = refusingHost();
    for (const char* name : {"ZELVO_GLOBAL_HOST", "ZELVO_SECOND_REMOTE_HOST", "ZELVO_PICTURE_HOST", "ZELVO_UPLOAD_HOST"}) {
      setenv(name, host.c_str(), 1);
    }
    setenv("ZELVO_CDN_API_BASE", (host + "/api/v1").c_str(), 1);
    ZelvoUserDefaults::setIsFirstTimeVisit(false);
    ZelvoUserDefaults::setIsLogin(true);
    ZelvoUserDefaults::setStage(1);
    ZelvoUserDefaults::insertBool(false, StudyController::kFirstEnterKey);
    ZelvoUserDefaults::insertBool(false, "first_visit_exercise_page");
    if (!platform::ApplicationEvents::launch(platform::UIApplicationDelegateClasses::make("AppDelegate"))) return;
    UserInfoEntity user;
    user.setUniqueId("bench-student");
    user.setSubjectCategory(1);
    ZelvoDB::defaultDatabase().insertUserInfo(user);
    platform::ScreenRenderer frames;
    frames.renderFrame();
    RunLoop::main().runUntil([] { return false; }, std::chrono::milliseconds(300));
    frames.renderFrame();
    auto tabs = ZelvoAppDelegate::getAppDelegate() ? ZelvoAppDelegate::getAppDelegate()->rootController() : nullptr;
    if (!tabs || tabs->viewControllers().empty()) return;
    auto study = std::dynamic_pointer_cast<platform::UINavigationController>(tabs->viewControllers()[0]);
    tab_ = study ? std::dynamic_pointer_cast<StudyController>(study->viewControllers().front()) : nullptr;
    if (!tab_ || !tab_->rootTreeItem() || !tab_->rootTreeItem()->children() || tab_->rootTreeItem()->children()->empty()) {
      tab_.reset();
      return;
    }
    chapter_ = tab_->rootTreeItem()->children()->front()->content()->name().value_or("");
    json ids = json::array();
    for (int number = 1; number <= kItems; ++number) {
      ids.push_back("bench-" + std::to_string(number));
      ItemDetail::putItem(ids.back(), item(number).dump());
    }
    ItemStore::storeData(kMath, chapter_, ItemProxy::alterFlag(kMath, chapter_, kTextbookTasktype), ids);
  }

  platform::UINavigationController* navigation() const { return tab_->navigationController(); }

  std::shared_ptr<CommonStudyCell> pencilRow() {
    auto& tree = *tab_->treeView();
    for (std::int64_t index = 0; index < tree.numberOfRows(); ++index) {
      auto node = tree.itemForRow(index).as<TreeItem>();
      if (node && node->content()->name() == chapter_) {
        return std::dynamic_pointer_cast<CommonStudyCell>(tree.cellForItem(platform::TreeViewItem(node)));
      }
    }
    return nullptr;
  }

  std::filesystem::path home_;
  std::shared_ptr<StudyController> tab_;
  std::string chapter_;
};

void BM_TapToFirstItemWarm(benchmark::State& state) {
  auto& app = LaunchedApp::shared();
  if (!app.ready()) return state.SkipWithError("the study tab did not show its chapters");
  // The first tap starts the browser.
  platform::WebEngine::shared().warmUp();
  if (app.tapToFirstItem() < 0) return state.SkipWithError("the page drew no item");
  std::vector<double> taps;
  for (auto _ : state) {
    const double seconds = app.tapToFirstItem();
    if (seconds < 0) return state.SkipWithError("the page drew no item");
    taps.push_back(seconds);
  }
  report(state, taps);
}

void BM_TapToFirstItemCold(benchmark::State& state) {
  auto& app = LaunchedApp::shared();
  if (!app.ready()) return state.SkipWithError("the study tab did not show its chapters");
  std::vector<double> taps;
  for (auto _ : state) {
    state.PauseTiming();
    platform::WebEngine::shared().terminate();
    RunLoop::main().runUntil([] { return false; }, std::chrono::milliseconds(200));
    state.ResumeTiming();
    // The shell's start after the first frame, and the tap at once.
    platform::WebEngine::shared().warmUp();
    const double seconds = app.tapToFirstItem();
    if (seconds < 0) return state.SkipWithError("the page drew no item");
    taps.push_back(seconds);
  }
  report(state, taps);
}

// One command at a time over a browser of its own, reading the pipe until the wanted message
// comes.
class BareClient {
 public:
  explicit BareClient(std::unique_ptr<platform::BrowserProcess> browser) : browser_(std::move(browser)) {}

  json call(const std::string& method, json params, const std::string& session = {}) {
    auto id = next_++;
    json message{{"id", id}, {"method", method}, {"params", std::move(params)}};
    if (!session.empty()) message["sessionId"] = session;
    browser_->send(message.dump());
    return waitFor([id](const json& m) { return m.value("id", 0) == id; });
  }
  template <class Wanted>
  json waitFor(Wanted wanted) {
    while (browser_->isConnected()) {
      for (; read_ < inbox_.size(); ++read_) {
        auto message = json::parse(inbox_[read_], nullptr, false);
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
  std::unique_ptr<platform::BrowserProcess> browser_;
  std::vector<std::string> inbox_;
  std::size_t read_ = 0;
  int next_ = 1;
};

// The page's side of the bridge answered in the page itself: the same commands with the same
// replies, and a binding called once the item is drawn (the page draws it as the reply comes).
std::string bareBridge() {
  const json config = {{"type", 1}, {"subtype", 4}, {"tasktype", kTextbookTasktype}, {"kemu", "gaozhongshuxue"},
                       {"title", "集合"}, {"module_name", "集合"}, {"host", "http://127.0.0.1:9"}};
  const json answers = {{"getPageConfig", config.dump()},
                        {"getNextQuestionId", json{{"qid", "bench-1"}, {"eid", ""}}.dump()},
                        {"getQuestionDetail", item(1).dump()},
                        {"isNightMode", "0"}};
  return "window.zelvoBridge = {answers: " + answers.dump() +
         ", send: function (text, reply) {"
         "  var message = JSON.parse(text);"
         "  var answer = this.answers[message.function];"
         "  if (answer === undefined) return;"
         "  setTimeout(function () {"
         "    reply(answer);"
         "    if (message.function === 'getQuestionDetail') bare('drawn');"
         "  }, 0);"
         "}};";
}

void BM_BareDevToolsItemLoad(benchmark::State& state) {
  auto browser = platform::BrowserProcess::launch();
  if (!browser) return state.SkipWithError("no browser");
  BareClient client(std::move(browser));
  auto target = client.call("Target.createTarget", {{"url", "about:blank"}});
  auto attached = client.call("Target.attachToTarget", {{"targetId", target["result"].value("targetId", "")}, {"flatten", true}});
  const std::string session = attached["result"].value("sessionId", "");
  client.call("Page.enable", json::object(), session);
  client.call("Runtime.enable", json::object(), session);
  client.call("Runtime.addBinding", {{"name", "bare"}}, session);
  client.call("Page.addScriptToEvaluateOnNewDocument", {{"source", bareBridge()}}, session);
  const std::string page = platform::fileURLForPath(platform::webBundleDirectory() / "test_light.html");
  auto drawn = [](const json& m) { return m.value("method", "") == "Runtime.bindingCalled"; };
  std::vector<double> loads;
  bool first = true;
  for (auto _ : state) {
    // As far apart as the app's taps.
    state.PauseTiming();
    std::this_thread::sleep_for(kRest);
    state.ResumeTiming();
    const auto start = Clock::now();
    client.call("Page.navigate", {{"url", page}}, session);
    if (client.waitFor(drawn).is_null()) return state.SkipWithError("the browser went away");
    // The first load reads the page's files from disk; the app's warm taps find them read too.
    if (!std::exchange(first, false)) loads.push_back(since(start));
  }
  report(state, loads);
}

BENCHMARK(BM_TapToFirstItemWarm)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_TapToFirstItemCold)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_BareDevToolsItemLoad)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(31);

}  // namespace
}  // namespace zelvo

BENCHMARK_MAIN();
