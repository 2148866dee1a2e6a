// The baseline of launch_bench: a bare program on the same platform that renders one frame of an
// empty screen and ends.
#include <cstdio>

#include "platform/foundation/large_page_heap.h"
#include "platform/graphics/cairo_context.h"
#include "platform/ui/renderer.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"

int main() {
  using namespace zelvo::platform;
  // Starts as the app does: the heap in large pages.
  reserveHeapInLargePages(8 << 20);
  installGraphicsBackend();
  auto window = std::make_shared<UIWindow>(UIScreen::mainScreen().bounds());
  window->setBackgroundColor(UIColor::whiteColor());
  window->makeKeyAndVisible();
  ScreenRenderer frames;
  if (!frames.renderFrame()) return 1;
  // The moment launch_bench times, as the app's --first-frame says it.
  std::fputs("first frame\n", stdout);
  std::fflush(stdout);
  return 0;
}
