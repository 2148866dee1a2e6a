// Memory along the README's road: the app on the sample server (AppOnSampleServer), walked as a
// student does: the code login of the README, a chapter's pencil on the study tab and its page,
// back, 系统通知 and the first message's page, back. The pages are drawn as a window shows them.
// Figures (counters, in bytes): the app's resident set after launch and after the road, the
// browser's proportional set over its whole process tree after the road, and how the anonymous
// memory of both grew over ten more walks of the road after a second one that fills the caches (a
// leak shows as growth). The browser's share of its libraries' pages falls while other Chromium
// processes run on the machine: its figure is one of a quiet machine.
// The window's own memory is not here: the shell shows frames without OpenGL. Goals
// (bench/goals): the app under 150 MB resident, the browser under 300 MB, and no growth beyond
// the allocator's and the browser's steps.
#include <benchmark/benchmark.h>
#include <dirent.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/app_on_sample_server.h"
#include "platform/foundation/large_page_heap.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/navigation_controller.h"
#include "platform/web/web_engine.h"
#include "platform/web_view/web_view.h"
#include "src/community/screens/system_notification_controller.h"
#include "src/practice/screens/base_exercise_controller.h"
#include "src/practice/screens/common_study_cell.h"
#include "src/practice/screens/study_controller.h"

namespace zelvo {
namespace {

using bench::findShown;
using bench::reach;
using bench::rootScreen;

constexpr int kMoreWalks = 10;

// A number of kilobytes a /proc file gives after `key`, in bytes; 0 when absent.
std::int64_t kilobytesAfter(const std::filesystem::path& file, const std::string& key) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) == 0) return std::atoll(line.c_str() + key.size()) * 1024;
  }
  return 0;
}

std::int64_t residentBytes() { return kilobytesAfter("/proc/self/status", "VmRSS:"); }
// What a leak grows: the heap and other anonymous pages, which no other program on the machine
// shares (file pages of libraries are shared with any other process that maps them, and their
// proportional share moves as such processes come and go).
std::int64_t anonymousBytes() { return kilobytesAfter("/proc/self/status", "RssAnon:"); }

// The proportional set size of a process and every process below it, or of their anonymous
// pages only ("Pss_Anon:").
std::int64_t treeProportionalBytes(pid_t root, const std::string& key = "Pss:") {
  if (root <= 0) return 0;
  std::multimap<pid_t, pid_t> children;
  if (DIR* proc = opendir("/proc")) {
    while (const dirent* entry = readdir(proc)) {
      const pid_t pid = std::atoi(entry->d_name);
      if (pid <= 0) continue;
      std::ifstream stat(std::filesystem::path("/proc") / entry->d_name / "stat");
      std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
      // The parent is the second field after the name, which may hold spaces and parentheses.
      const auto nameEnd = all.rfind(')');
      if (nameEnd == std::string::npos) continue;
      std::istringstream fields(all.substr(nameEnd + 1));
      std::string state;
      pid_t parent = 0;
      fields >> state >> parent;
      children.emplace(parent, pid);
    }
    closedir(proc);
  }
  std::int64_t total = 0;
  std::vector<pid_t> pending{root};
  while (!pending.empty()) {
    const pid_t pid = pending.back();
    pending.pop_back();
    total += kilobytesAfter(std::filesystem::path("/proc") / std::to_string(pid) / "smaps_rollup", key);
    for (auto [at, end] = children.equal_range(pid); at != end; ++at) pending.push_back(at->second);
  }
  return total;
}

std::shared_ptr<platform::UIWebView> webViewIn(const platform::UIView& view) {
  for (const auto& subview : view.subviews()) {
    if (auto web = std::dynamic_pointer_cast<platform::UIWebView>(subview)) return web;
    if (auto web = webViewIn(*subview)) return web;
  }
  return nullptr;
}

// A loaded page with content in a web view of the screen.
bool pageShown(const std::shared_ptr<platform::UIWebView>& web) {
  return web && !web->url().empty() && !web->isLoading() && web->contentSize().height > 0;
}

// A chapter's pencil on the study tab, its page, and back.
bool practiseAChapter() {
  auto study = findShown<StudyController>(rootScreen());
  if (!study || !study->navigationController()) return false;
  std::shared_ptr<ControlContainer> pencil;
  if (!reach([&] {
        for (const auto& row : study->treeView()->tableView()->visibleCells()) {
          auto cell = std::dynamic_pointer_cast<CommonStudyCell>(row);
          if (cell && cell->exerIconMark() && cell->exerIconMark()->isEnabled()) pencil = cell->exerIconMark();
        }
        return pencil != nullptr;
      })) {
    return false;
  }
  auto* navigation = study->navigationController();
  study->controlContainerDidClick(*pencil);
  std::shared_ptr<BaseExerciseController> exercise;
  const bool shown = reach([&] {
    exercise = std::dynamic_pointer_cast<BaseExerciseController>(navigation->topViewController());
    return exercise && pageShown(exercise->webView());
  });
  navigation->popToRootViewControllerAnimated(false);
  return shown && reach([&] { return navigation->topViewController() == study; });
}

// 系统通知 on the study tab's stack, as the personal centre opens it, its first message's page,
// and back.
bool readAMessage() {
  auto study = findShown<StudyController>(rootScreen());
  if (!study || !study->navigationController()) return false;
  auto* navigation = study->navigationController();
  auto list = std::make_shared<SystemNotificationController>();
  navigation->pushViewController(list, false);
  if (!reach([&] { return !list->datas().empty(); })) return false;
  list->tableViewDidSelectRowAtIndexPath(*list->tableView(), platform::NSIndexPath::indexPathForRow(0, 0));
  const bool shown = reach([&] {
    auto top = navigation->topViewController();
    if (top == list || !top || !top->isViewLoaded()) return false;
    return pageShown(webViewIn(*top->view()));
  });
  navigation->popToRootViewControllerAnimated(false);
  return shown && reach([&] { return navigation->topViewController() == study; });
}

// The browser as it stands between pages: the page target the app keeps ready is made a moment
// after a page has loaded, so it is waited for before the browser is measured.
void letTheBrowserSettle() { platform::RunLoop::main().runUntil([] { return false; }, std::chrono::seconds(1)); }

void BM_ReadmeRoad(benchmark::State& state) {
  bench::AppOnSampleServer app;
  if (!app.ready()) {
    state.SkipWithError("the sample server did not start");
    return;
  }
  platform::UIWebView::setDrawsPagesOnScreen(true);

  for (auto _ : state) {
    if (!app.launch()) {
      state.SkipWithError("the app did not launch");
      break;
    }
    const auto afterLaunch = residentBytes();
    if (!app.logIn() || !practiseAChapter() || !readAMessage()) {
      state.SkipWithError("the road could not be walked");
      break;
    }
    const auto afterRoad = residentBytes();
    letTheBrowserSettle();
    const auto browserAfterRoad = treeProportionalBytes(platform::WebEngine::shared().browserProcessId());
    // The second walk still fills caches (the browser's most of all); growth counts from there.
    if (!practiseAChapter() || !readAMessage()) {
      state.SkipWithError("a second walk of the road failed");
      break;
    }
    const auto afterWarmWalk = anonymousBytes();
    letTheBrowserSettle();
    const auto browserAfterWarmWalk = treeProportionalBytes(platform::WebEngine::shared().browserProcessId(), "Pss_Anon:");
    for (int walk = 0; walk < kMoreWalks; ++walk) {
      if (!practiseAChapter() || !readAMessage()) {
        state.SkipWithError("a later walk of the road failed");
        return;
      }

    }
    const auto appAfterWalks = anonymousBytes();
    letTheBrowserSettle();
    state.counters["app_rss_after_launch"] = double(afterLaunch);
    state.counters["app_rss_after_road"] = double(afterRoad);
    state.counters["app_growth_ten_walks"] = double(appAfterWalks - afterWarmWalk);
    state.counters["browser_pss_after_road"] = double(browserAfterRoad);
    state.counters["browser_growth_ten_walks"] =
        double(treeProportionalBytes(platform::WebEngine::shared().browserProcessId(), "Pss_Anon:") -
               browserAfterWarmWalk);
  }
  platform::WebEngine::shared().terminate();
}
BENCHMARK(BM_ReadmeRoad)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace zelvo

int main(int argc, char** argv) {
  // Starts as the app does: the heap in large pages.
  zelvo::platform::reserveHeapInLargePages(8 << 20);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
