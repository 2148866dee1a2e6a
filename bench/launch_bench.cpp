// The app's launch, as a returning logged-in user opens it: process start to the tab root's first
// frame, headless, with every host refusing connections (zelvo --headless --first-frame). Beside
// it the least work that frame needs: a bare program drawing the same texts and pictures with
// cairo and Pango alone, from the description the app writes of its first frame once before the
// runs (first_screen); and, for reference, a bare program of the same platform rendering one
// empty frame (empty_frame). Each program says on its standard output when its frame is drawn,
// and that is where the time stops: ending the process comes after the launch. The three take
// turns. Goals (bench/goals): under 150 ms, and within 1.5x of first_screen in the same run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "src/core/model/zelvo_user_defaults.h"

extern char** environ;

namespace zelvo {
namespace {

using zelvo::bench::refusingHost;

// The programs sit in the build folder beside this one's: shell/zelvo and bench/first_screen and
// bench/empty_frame.
std::filesystem::path buildFolder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path(); }
const std::string& shell() {
  static const std::string path = buildFolder() / "shell" / "zelvo";
  return path;
}
const std::string& firstScreen() {
  static const std::string path = buildFolder() / "bench" / "first_screen";
  return path;
}
const std::string& emptyFrame() {
  static const std::string path = buildFolder() / "bench" / "empty_frame";
  return path;
}

// Where the app describes its first frame for first_screen.
std::string description() { return (std::filesystem::path(std::getenv("ZELVO_HOME")) / "first_frame.json").string(); }

// The program's exit status; -1 when it did not run or end normally.
int run(const std::string& program, std::vector<std::string> arguments,
        posix_spawn_file_actions_t* actions = nullptr, const std::function<void()>& whileRunning = {}) {
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), actions, nullptr, argv.data(), environ) != 0) return -1;
  if (whileRunning) whileRunning();
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Seconds from the start of the program to the line it writes once its first frame is drawn;
// nothing when it writes none or fails.
std::optional<double> timeToFirstFrame(const std::string& program, const std::vector<std::string>& arguments) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  std::optional<double> seconds;
  const auto start = std::chrono::steady_clock::now();
  const int status = run(program, arguments, &actions, [&] {
    close(out[1]);
    std::string said;
    char chunk[64];
    ssize_t got = 0;
    while (said.find('\n') == std::string::npos && (got = read(out[0], chunk, sizeof chunk)) > 0) said.append(chunk, got);
    if (said.find('\n') != std::string::npos) {
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // The rest, so the program never blocks on a full pipe.
    while (read(out[0], chunk, sizeof chunk) > 0) {
    }
  });
  posix_spawn_file_actions_destroy(&actions);
  close(out[0]);
  if (status != 0) return std::nullopt;
  return seconds;
}

// A data root of a user who has logged in before, and hosts that refuse; the first launch, which
// makes the database and loads the textbook list, is not timed, nor the second, which writes the
// description of the first frame (into the data root, as "first_frame.json").
bool prepareReturningUser() {
  // Removed when the program ends.
  struct Home {
    std::filesystem::path path;
    ~Home() {
      std::error_code ignored;
      if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
  };
  static Home home;
  static const bool prepared = [] {
    char folder[] = "/tmp/zelvo-launch-bench-XXXXXX";
    if (!mkdtemp(folder)) return false;
    home.path = folder;
    setenv("ZELVO_HOME", folder, 1);
    const std::string host = refusingHost();
    for (const char* name : {"ZELVO_GLOBAL_HOST", "ZELVO_SECOND_REMOTE_HOST", "ZELVO_PICTURE_HOST", "ZELVO_UPLOAD_HOST"}) {
      setenv(name, host.c_str(), 1);
    }
    setenv("ZELVO_CDN_API_BASE", (host + "/api/v1").c_str(), 1);
    ZelvoUserDefaults::setIsFirstTimeVisit(false);
    ZelvoUserDefaults::setIsLogin(true);
    return timeToFirstFrame(shell(), {"--headless", "--first-frame"}).has_value() &&
           timeToFirstFrame(shell(), {"--headless", "--first-frame", "--describe", description()}).has_value();
  }();
  return prepared;
}

// The programs' runs, taken in turns (which goes first changing each time), so a machine that
// slows down or speeds up part of the way weighs on all alike; nothing when one failed.
struct Runs {
  std::vector<double> app;
  std::vector<double> firstScreen;
  std::vector<double> emptyFrame;
};
constexpr int kRuns = 31;

const std::optional<Runs>& runsInTurn() {
  static const std::optional<Runs> runs = []() -> std::optional<Runs> {
    if (!prepareReturningUser()) return std::nullopt;
    struct Program {
      const std::string& path;
      std::vector<std::string> arguments;
      std::vector<double> Runs::*runs;
    };
    const Program programs[] = {{shell(), {"--headless", "--first-frame"}, &Runs::app},
                                {firstScreen(), {description()}, &Runs::firstScreen},
                                {emptyFrame(), {}, &Runs::emptyFrame}};
    constexpr int kPrograms = sizeof programs / sizeof programs[0];
    Runs taken;
    for (int turn = 0; turn < kRuns; ++turn) {
      for (int next = 0; next < kPrograms; ++next) {
        const Program& program = programs[(turn + next) % kPrograms];
        const auto seconds = timeToFirstFrame(program.path, program.arguments);
        if (!seconds) return std::nullopt;
        (taken.*program.runs).push_back(*seconds);
      }
    }
    return taken;
  }();
  return runs;
}

// Each run is an iteration; the median (in seconds) leaves out runs a busy machine held up.
void report(benchmark::State& state, std::vector<double> Runs::*program) {
  const auto& runs = runsInTurn();
  if (!runs) {
    state.SkipWithError("a program failed or drew no frame");
    return;
  }
  std::vector<double> seconds = (*runs).*program;
  std::size_t run = 0;
  for (auto _ : state) state.SetIterationTime(seconds[run++]);
  std::sort(seconds.begin(), seconds.end());
  state.counters["median"] = seconds[seconds.size() / 2];
}

void BM_LaunchToTabRoot(benchmark::State& state) { report(state, &Runs::app); }
BENCHMARK(BM_LaunchToTabRoot)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kRuns);

void BM_FirstScreen(benchmark::State& state) { report(state, &Runs::firstScreen); }
BENCHMARK(BM_FirstScreen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kRuns);

void BM_EmptyFrame(benchmark::State& state) { report(state, &Runs::emptyFrame); }
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kRuns);

}  // namespace
}  // namespace zelvo

BENCHMARK_MAIN();
