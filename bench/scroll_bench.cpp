// Scrolling frames of the study tab's chapter tree, as a student logged in on the sample server
// sees it (AppOnSampleServer) with every chapter opened: the tree is scrolled down by one screen
// height and back in 16 ms steps on the manual clock, and each frame's layout and drawing
// (ScreenRenderer, the rows' cells reused by the table) is timed in the main thread's CPU time, so
// a busy machine's waits are left out. Beside it the same screen drawn once at rest. Counters, in
// seconds: "median" and "p99" of the scrolling frames, "still" the median frame at rest. Goals
// (bench/goals): p99 under 8.3 ms (a 120 Hz frame), the median within 1.5x of the still frame.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/app_on_sample_server.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/renderer.h"
#include "platform/ui/screen.h"
#include "platform/ui/tree_view.h"
#include "src/curriculum/tree_item.h"
#include "src/practice/screens/study_controller.h"

namespace zelvo {
namespace {

using platform::RunLoop;

constexpr auto kFrame = std::chrono::milliseconds(16);
// One screen height in half a second, a brisk flick; down and back, several times.
constexpr int kStepsPerScreen = 31;
constexpr int kPasses = 10;
constexpr int kStillFrames = 50;

double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double timedFrame(platform::ScreenRenderer& frames) {
  const double start = threadSeconds();
  benchmark::DoNotOptimize(frames.renderFrame());
  return threadSeconds() - start;
}

double quantile(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(std::ceil(q * double(values.size()))) - 1;
  return values[std::min(at, values.size() - 1)];
}

// Opens every row with children, deepest last, so the tree is several screens tall.
void openEveryChapter(platform::TreeView& tree) {
  for (std::int64_t row = 0; row < tree.numberOfRows(); ++row) {
    auto node = tree.itemForRow(row).as<TreeItem>();
    if (node && node->children() && !node->children()->empty() && !tree.isItemExpanded(tree.itemForRow(row))) {
      tree.expandRowForItem(tree.itemForRow(row), false);
    }
  }
}

void BM_ScrollStudyTree(benchmark::State& state) {
  platform::setClock(std::make_shared<platform::ManualClock>());
  bench::AppOnSampleServer app;
  if (!app.ready() || !app.launch() || !app.logIn()) {
    state.SkipWithError("the study tab did not come");
    return;
  }
  auto study = bench::findShown<StudyController>(bench::rootScreen());
  openEveryChapter(*study->treeView());
  auto& loop = RunLoop::main();
  loop.advance(std::chrono::seconds(2));
  auto table = study->treeView()->tableView();
  const double screen = platform::UIScreen::mainScreen().bounds().height();
  platform::ScreenRenderer frames;
  frames.renderFrame();
  if (table->contentSize().height < 2 * screen) {
    state.SkipWithError("the tree is not two screens tall");
    return;
  }

  std::vector<double> scrolling, still;
  for (auto _ : state) {
    for (int pass = 0; pass < kPasses; ++pass) {
      for (int step = 1; step <= 2 * kStepsPerScreen; ++step) {
        const int along = step <= kStepsPerScreen ? step : 2 * kStepsPerScreen - step;
        table->setContentOffset({0, screen * along / kStepsPerScreen});
        loop.advance(kFrame);
        scrolling.push_back(timedFrame(frames));
      }
    }
    for (int frame = 0; frame < kStillFrames; ++frame) {
      loop.advance(kFrame);
      still.push_back(timedFrame(frames));
    }
  }
  state.counters["median"] = quantile(scrolling, 0.5);
  state.counters["p99"] = quantile(scrolling, 0.99);
  state.counters["still"] = quantile(still, 0.5);
}
BENCHMARK(BM_ScrollStudyTree)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace zelvo

BENCHMARK_MAIN();
