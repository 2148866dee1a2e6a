// The zelvo executable: the app in a phone-sized window, or headless.
#include <cstdio>
#include <memory>

#include "platform/foundation/large_page_heap.h"
#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/graphics/cairo_context.h"
#include "platform/ui/application_main.h"
#include "platform/ui/renderer.h"
#include "platform/ui/screenshot.h"
#include "shell/frame_description.h"
#include "shell/sdl_screen.h"
#include "shell/shell_options.h"

using namespace zelvo::platform;
using zelvo::shell::writeFrameDescription;

int main(int argc, char** argv) {
  // The launch's views, tables and texts fill a few megabytes of heap.
  reserveHeapInLargePages(8 << 20);
  const auto parsed = zelvo::shell::parseShellOptions(argc, argv);
  if (!parsed.options) {
    std::fprintf(stderr, "zelvo: %s\n%s", parsed.error.c_str(), zelvo::shell::kUsage);
    return 2;
  }
  const auto& options = *parsed.options;
  if (options.help) {
    std::fputs(zelvo::shell::kUsage, stdout);
    return 0;
  }

  openLogFile();
  installGraphicsBackend();
  auto& loop = RunLoop::main();
  // Without a display the same app runs with no window.
  std::unique_ptr<zelvo::shell::SdlScreen> screen;
  if (!options.headless) screen = zelvo::shell::SdlScreen::open();

  int status = 0;
  if (options.screenshot) {
    loop.dispatchAfter(options.after, [&] {
      if (!writeScreenshot(*options.screenshot)) {
        std::fprintf(stderr, "zelvo: cannot write %s\n", options.screenshot->c_str());
        status = 1;
      }
      loop.stop();
    });
  }
  if (options.firstFrame) {
    // Runs on the loop's first turn, after the launch has made the first root.
    loop.dispatchAsync([&] {
      ScreenRenderer frames;
      if (frames.renderFrame()) {
        // The moment the benchmark times; ending the app comes after.
        std::fputs("first frame\n", stdout);
        std::fflush(stdout);
        if (options.describeFrame && !writeFrameDescription(*options.describeFrame)) {
          std::fprintf(stderr, "zelvo: cannot write %s\n", options.describeFrame->c_str());
          status = 1;
        }
      } else {
        status = 1;
      }
      loop.stop();
    });
  }
  // Launches the app, runs the loop until the window closes or the screenshot is written, and
  // ends with the app's termination.
  const int result = UIApplicationMain(argc, argv, std::nullopt, "AppDelegate");
  screen.reset();
  return status != 0 ? status : result;
}
