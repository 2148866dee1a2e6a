/*
 * Creates a temporary home folder, starts the sample server as a child process, and points the
 * app's host variables at the address the server prints. The app then runs inside this process:
 * construct, check ready(), launch(), then logIn(), which needs the delegate that launching puts
 * in place. Both steps wait through reach(), which turns the main loop and draws frames until a
 * condition holds. The settings travel through environment variables, so they belong to the whole
 * process and not to one object.
 */
#include "bench/app_on_sample_server.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/foundation/clock.h"
#include "platform/foundation/run_loop.h"
#include "platform/graphics/cairo_context.h"
#include "platform/ui/application_events.h"
#include "platform/ui/application_main.h"
#include "platform/ui/renderer.h"
#include "src/account/screens/phone_login_completion.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/core/net/network_request.h"
#include "src/core/net/zv_url.h"
#include "src/frame/zelvo_app_delegate.h"
#include "src/practice/screens/study_controller.h"

extern char** environ;

namespace zelvo::bench {

using platform::RunLoop;

AppOnSampleServer::AppOnSampleServer() {
  char folder[] = "/tmp/zelvo-bench-home-XXXXXX";
  if (!mkdtemp(folder)) return;
  home_ = folder;
  setenv("ZELVO_HOME", folder, 1);
  // The sample server program sits in the build folder beside this one's; its first line is its
  // address.
  std::string program = (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() /
                         "tools" / "sample_server" / "sample_server").string();
  int out[2];
  // Both pipe ends close on exec, while the copy that adddup2 makes on standard output stays open,
  // so the server inherits just that one.
  if (pipe2(out, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  char* argv[] = {program.data(), nullptr};
  pid_t pid = -1;
  // On failure serverId_ stays -1, which skips the read loop below and the kill in the destructor.
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) == 0) serverId_ = pid;
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end must close before reading; otherwise a server that died without
  // printing would never produce end of file and the read would block forever.
  close(out[1]);
  std::string address;
  char c = 0;
  while (serverId_ > 0 && read(out[0], &c, 1) == 1 && c != '\n') address += c;
  close(out[0]);
  if (address.empty()) return;
  baseURL_ = address;
  setenv("ZELVO_GLOBAL_HOST", baseURL_.c_str(), 1);
  setenv("ZELVO_CDN_API_BASE", (baseURL_ + "/api/v1").c_str(), 1);
  setenv("ZELVO_PICTURE_HOST", (baseURL_ + "/pictures").c_str(), 1);
  setenv("ZELVO_UPLOAD_HOST", (baseURL_ + "/upload").c_str(), 1);
  ZelvoUserDefaults::setIsFirstTimeVisit(false);
  platform::installGraphicsBackend();
}

AppOnSampleServer::~AppOnSampleServer() {
  if (serverId_ > 0) {
    kill(serverId_, SIGTERM);
    // Blocks until the server has exited, which also reaps it so no zombie is left.
    waitpid(serverId_, nullptr, 0);
  }
  std::error_code ignored;
  if (!home_.empty()) std::filesystem::remove_all(home_, ignored);
}

bool AppOnSampleServer::launch() {
  return platform::ApplicationEvents::launch(platform::UIApplicationDelegateClasses::make("AppDelegate")) &&
         reach([] { return rootScreen() != nullptr; });
}

// Fetches the verification reply first, then hands it to the welcome page. Gives false when the
// reply, a themable welcome page or the study screen does not come.
bool AppOnSampleServer::logIn() {
  std::optional<nlohmann::json> reply;
  NetworkRequest::defaultRequest().get(
      ZVUrl::api("/users/verify_phone", {{"phone_number", "13800138000"}, {"code", "123456"}}),
      NetworkHandler::block([&](const nlohmann::json& answer, std::int64_t, const auto&) { reply = answer; }));
  if (!reach([&] { return reply.has_value(); })) return false;
  auto delegate = std::dynamic_pointer_cast<ZelvoAppDelegate>(platform::UIApplication::sharedApplication().delegate());
  auto page = std::dynamic_pointer_cast<BaseThemableController>(delegate ? delegate->welcomeController() : nullptr);
  if (!page) return false;
  completePhoneLogin(*reply, page);
  return reach([] { return findShown<StudyController>(rootScreen()) != nullptr; });
}

bool reach(const std::function<bool()>& condition) {
  platform::ScreenRenderer frames;
  auto& loop = RunLoop::main();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  // The frame is drawn before the condition is tested, so the condition sees the state after
  // drawing.
  auto held = [&] {
    if (frames.needsFrame()) frames.renderFrame();
    return condition();
  };
  if (!platform::manualClock()) return loop.runUntil(held, std::chrono::minutes(1));
  // Turns of up to 20 ms alternate with 16 ms steps of the manual clock, so a 480 ms delay on that
  // clock takes 30 steps.
  while (!loop.runUntil(held, std::chrono::milliseconds(20))) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    loop.advance(std::chrono::milliseconds(16));
  }
  return true;
}

// Any missing link gives null instead of failing, which lets launch() poll this before a window
// exists.
std::shared_ptr<platform::UIViewController> rootScreen() {
  auto delegate = platform::UIApplication::sharedApplication().delegate();
  auto window = delegate ? delegate->window() : nullptr;
  return window ? window->rootViewController() : nullptr;
}

}  // namespace zelvo::bench
