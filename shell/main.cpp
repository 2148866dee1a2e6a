// The zelvo executable: the app in a phone-sized window, or headless.
#include <cstdio>
#include <memory>

#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/graphics/cairo_context.h"
#include "platform/ui/application_main.h"
#include "platform/ui/screen.h"
#include "platform/ui/screenshot.h"
#include "platform/ui/text_field.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"
#include "shell/sdl_screen.h"
#include "shell/shell_options.h"
#include "src/frame/zelvo_app_delegate.h"
#include "src/frame/zv_sliding_menu_window.h"

namespace {

using namespace zelvo::platform;

// Until the launch sequence exists: the app's delegate, whose launch makes the window with a
// root screen that holds one text field to type into.
class ShellDelegate : public zelvo::ZelvoAppDelegate {
 public:
  bool applicationDidFinishLaunchingWithOptions(UIApplication& application,
                                                const UIApplicationLaunchOptions& launchOptions) override {
    auto window = std::make_shared<zelvo::ZVSlidingMenuWindow>(UIScreen::mainScreen().bounds());
    auto root = std::make_shared<UIViewController>();
    root->view()->setBackgroundColor(UIColor::whiteColor());
    auto field =
        std::make_shared<UITextField>(CGRect::make(20, 80, UIScreen::mainScreen().bounds().width() - 40, 40));
    field->setBorderStyle(UITextBorderStyle::RoundedRect);
    field->setPlaceholder("在这里输入");
    field->setClearButtonMode(UITextFieldViewMode::WhileEditing);
    root->view()->addSubview(field);
    window->setRootViewController(root);
    setWindow(window);
    window->makeKeyAndVisible();
    return true;
  }
};

ZELVO_APPLICATION_DELEGATE(ShellDelegate)

}  // namespace

int main(int argc, char** argv) {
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
  // Launches the app, runs the loop until the window closes or the screenshot is written, and
  // ends with the app's termination.
  const int result = UIApplicationMain(argc, argv, std::nullopt, "ShellDelegate");
  screen.reset();
  return status != 0 ? status : result;
}
