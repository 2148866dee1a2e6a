// Scrolling frames of two long lists as a student logged in on the sample server sees them
// (AppOnSampleServer): the study tab's chapter tree with every chapter opened, and a problem's
// answers with their comments on the problem screen. Each list is scrolled down by one screen
// height and back in 16 ms steps on the manual clock, and each frame's layout and drawing
// (ScreenRenderer, the rows' cells reused by the table) is timed in the main thread's CPU time, so
// a busy machine's waits are left out. Beside it the same screen drawn once at rest. Counters, in
// seconds: "median" and "p99" of the scrolling frames, "still" the median frame at rest. Goals
// (bench/goals): p99 under 8.3 ms (a 120 Hz frame), the median within 1.5x of the still frame.
#include <benchmark/benchmark.h>
#include <time.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "bench/app_on_sample_server.h"
#include "bench/bench_support.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/json_values.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/renderer.h"
#include "platform/ui/screen.h"
#include "platform/ui/tree_view.h"
#include "src/curriculum/tree_item.h"
#include "src/frame/base/themable_extension.h"
#include "src/practice/screens/study_controller.h"
#include "src/qa/qa_requests.h"
#include "src/qa/screens/problem_detail_controller.h"

namespace zelvo {
namespace {

using platform::RunLoop;

constexpr auto kFrame = std::chrono::milliseconds(16);
// One screen height in half a second, a brisk flick; down and back, several times.
constexpr int kStepsPerScreen = 31;
constexpr int kPasses = 10;
// Still frames after each pass, so a machine that slows down or speeds up meanwhile weighs on
// both figures alike.
constexpr int kStillFramesPerPass = 5;
// The problem whose answers scroll, and what students add to it so the list is long.
constexpr const char* kProblemId = "p1001";
constexpr int kPostedAnswers = 12;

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

// The app on the sample server, launched and logged in once for every benchmark of the program;
// null when that failed.
bench::AppOnSampleServer* loggedInApp() {
  static auto app = [] {
    platform::setClock(std::make_shared<platform::ManualClock>());
    auto started = std::make_unique<bench::AppOnSampleServer>();
    if (!started->ready() || !started->launch() || !started->logIn()) started.reset();
    return started;
  }();
  return app.get();
}

// Scrolls the list down by a screen height and back, kPasses times, drawing it at rest after each.
void measureScrolling(benchmark::State& state, platform::UIScrollView& list) {
  auto& loop = RunLoop::main();
  const double screen = platform::UIScreen::mainScreen().bounds().height();
  platform::ScreenRenderer frames;
  frames.renderFrame();
  if (list.contentSize().height < 2 * screen) {
    state.SkipWithError("the list is not two screens tall");
    return;
  }
  std::vector<double> scrolling, still;
  for (auto _ : state) {
    for (int pass = 0; pass < kPasses; ++pass) {
      for (int step = 1; step <= 2 * kStepsPerScreen; ++step) {
        const int along = step <= kStepsPerScreen ? step : 2 * kStepsPerScreen - step;
        list.setContentOffset({0, screen * along / kStepsPerScreen});
        loop.advance(kFrame);
        scrolling.push_back(timedFrame(frames));
      }
      for (int frame = 0; frame < kStillFramesPerPass; ++frame) {
        loop.advance(kFrame);
        still.push_back(timedFrame(frames));
      }
    }
  }
  state.counters["median"] = bench::percentile(scrolling, 0.5);
  state.counters["p99"] = bench::percentile(scrolling, 0.99);
  state.counters["still"] = bench::percentile(still, 0.5);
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
  if (!loggedInApp()) {
    state.SkipWithError("the study tab did not come");
    return;
  }
  auto study = bench::findShown<StudyController>(bench::rootScreen());
  openEveryChapter(*study->treeView());
  RunLoop::main().advance(std::chrono::seconds(2));
  measureScrolling(state, *study->treeView()->tableView());
}
BENCHMARK(BM_ScrollStudyTree)->Unit(benchmark::kMillisecond)->Iterations(1);

// Answers of several lengths, every other one with comments, posted as the student.
bool postAnswers() {
  const std::vector<std::string> texts = {
      "先把集合 A 化简：x² − 3x + 2 = 0，得 A = {1, 2}。",
      "交集要求元素同时在两个集合里。3 只在 B 里，所以不在 A∩B 里。把每个集合先算出来，再一个一个元素地对照，"
      "就不会把交集和并集弄混了。",
      "可以画韦恩图：A 的圈里是 1、2，B 的圈里是 1、2、3，两个圈重叠的部分就是交集 {1, 2}。选 C。",
  };
  int answered = 0, commented = 0, expected = 0;
  for (int n = 0; n < kPostedAnswers; ++n) {
    const bool withComments = n % 2 == 0;
    expected += withComments ? 1 : 0;
    postQARecord(std::string("/wenda/problems/") + kProblemId + "/solutions",
                 {{"content", texts[static_cast<std::size_t>(n) % texts.size()]}}, "solution",
                 [&, withComments](const QAPostReply& reply) {
                   ++answered;
                   const auto id = platform::stringValue(platform::fieldOf(reply.record, "solution_id"));
                   if (!withComments || !id) return;
                   postQARecord("/wenda/solutions/" + *id + "/comments", {{"content", "这个方法好，记下了。"}},
                                "comment", [&](const QAPostReply&) { ++commented; });
                 });
  }
  return bench::reach([&] { return answered == kPostedAnswers && commented == expected; });
}

void BM_ScrollProblemAnswers(benchmark::State& state) {
  if (!loggedInApp() || !postAnswers()) {
    state.SkipWithError("the answers were not posted");
    return;
  }
  std::optional<nlohmann::json> problem;
  bool fetched = false;
  fetchProblem(kProblemId, [&](const std::optional<nlohmann::json>& record) {
    problem = record;
    fetched = true;
  });
  if (!bench::reach([&] { return fetched; }) || !problem) {
    state.SkipWithError("the problem did not come");
    return;
  }
  auto study = bench::findShown<StudyController>(bench::rootScreen());
  auto screen = std::make_shared<ProblemDetailController>();
  screen->setParams(*problem);
  UIViewControllerThemable::of(*study).startViewController(screen, false);
  if (!bench::reach([&] { return screen->datas().size() > static_cast<std::size_t>(kPostedAnswers); })) {
    state.SkipWithError("the answers did not come");
    return;
  }
  RunLoop::main().advance(std::chrono::seconds(2));
  measureScrolling(state, *screen->tableView());
}
BENCHMARK(BM_ScrollProblemAnswers)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace zelvo

BENCHMARK_MAIN();
