#include "src/frame/pages_follow_theme.h"

#include "platform/foundation/notification_center.h"
#include "platform/foundation/shared_instance.h"
#include "platform/web/web_engine.h"
#include "src/frame/theme/theme.h"

namespace zelvo {

namespace {

// What observes the theme's changes.
struct ThemeFollower {};

void showThemeInPages() {
  platform::WebEngine::shared().setDarkColorScheme(Theme::defaultThemeManager().currentMode() == ThemeModeNight);
}

}  // namespace

void letPagesFollowTheTheme() {
  static platform::SharedInstance<ThemeFollower> follower;
  follower.get();
  std::weak_ptr<void> observer = follower.pointer();
  auto& center = platform::NSNotificationCenter::defaultCenter();
  // Once, however often the app launches in one process (as tests launch it).
  center.removeObserver(observer, kThemeDidChangeNotification);
  center.addObserver(observer, kThemeDidChangeNotification, [](const platform::NSNotification&) { showThemeInPages(); });
  showThemeInPages();
}

}  // namespace zelvo
