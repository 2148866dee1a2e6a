/*
 * Checks the theme extension for screens that cannot use the newer base class, through a small
 * screen that forwards its life cycle to the extension by hand. The extension keeps separate state
 * for each screen, with its title view, opener and registered views, and fetches it by looking the
 * screen up. The tests follow that state from opening a second screen through a theme change and
 * the way back to the release of a screen. The progress overlay is the exception, being shared by
 * all screens.
 */
#include <gtest/gtest.h>

#include "platform/ui/text_field.h"
#include "platform/ui/text_view.h"
#include "src/frame/base/themable_extension.h"
#include "tests/frame/screen_fixture.h"
#include "tests/support/screens/overlay_probe.h"

namespace zelvo {
namespace {

using platform::UIViewController;
using testing::OverlayProbe;

// A screen that cannot derive from the newer base, calling the theme steps from its life cycle.
class ListScreen : public UIViewController, public ThemableExtensionHooks {
 public:
  int repaints = 0;
  std::vector<nlohmann::json> handled;

  // Looks the state up anew at each call and keeps nothing in the screen itself, so its lifetime
  // is the extension's to manage.
  UIViewControllerThemable& themable() { return UIViewControllerThemable::of(*this); }
  // The extension cannot hook in by itself: titles, repaints and the catching up on a missed theme
  // depend on these four calls being forwarded.
  void viewDidLoad() override { themable().theme_viewDidLoad(); }
  void viewWillAppear(bool animated) override { themable().theme_viewWillAppear(animated); }
  void viewWillDisappear(bool animated) override { themable().theme_viewWillDisappear(animated); }
  void viewDidDisappear(bool animated) override { themable().theme_viewDidDisappear(animated); }
  // Counts repaints, so a test can tell a screen that was repainted at once from one that waited
  // until it came back.
  void reloadThemableResource(ThemeRes&) override { ++repaints; }
  bool handleData(const nlohmann::json& data, const std::string&) override {
    handled.push_back(data);
    return true;
  }
};

class ThemableExtensionTest : public testing::ScreenFixture {};

TEST_F(ThemableExtensionTest, TwoScreensKeepTheirOwnTitlesAndTheFirstRepaintsWhenItReturns) {
  auto first = std::make_shared<ListScreen>();
  first->setTitle("错题本");
  auto navigation = showInNavigation(first);
  auto second = std::make_shared<ListScreen>();
  second->setTitle("收藏");
  // Opened through the extension and not with a plain push, because this is what makes the first
  // screen the second one's CCTPDelegate.
  first->themable().startViewController(second, false);
  settle();
  EXPECT_EQ(second->themable().CCTPDelegate(), first);
  EXPECT_EQ(first->themable().titleLabel()->text(), "错题本");
  EXPECT_EQ(second->themable().titleLabel()->text(), "收藏");
  EXPECT_NE(first->themable().titleLabel(), second->themable().titleLabel());
  // While visible the title follows; the label was rounded out to whole points.
  second->setTitle("我的收藏");
  EXPECT_EQ(second->themable().titleLabel()->text(), "我的收藏");
  EXPECT_EQ(second->themable().titleView()->frame(), second->themable().titleView()->frame().integral());

  // Both screens were painted once when they appeared. The change repaints the visible second
  // screen, making 2, while the covered first one stays at 1 until it returns.
  Theme::defaultThemeManager().changeThemeWithMode(ThemeModeNight);
  EXPECT_EQ(first->repaints, 1);
  EXPECT_EQ(second->repaints, 2);
  ASSERT_NE(second->navigationItem().leftBarButtonItem(), nullptr);
  // Sets off the left bar button as a tap would, which goes back to the first screen.
  second->navigationItem().leftBarButtonItem()->performAction();
  settle();
  EXPECT_EQ(navigation->topViewController(), first);
  EXPECT_EQ(first->repaints, 2);
  EXPECT_EQ(navigation->navigationBar()->titleView(), first->themable().titleView());

  // Results go back to the opener's own handler.
  auto third = std::make_shared<ListScreen>();
  first->themable().startViewController(third, false);
  settle();
  // The data goes to whichever screen opened this one, so it arrives in the first screen's list.
  third->themable().sendData({{"deleted", true}});
  EXPECT_EQ(first->handled, (std::vector<nlohmann::json>{{{"deleted", true}}}));
}

TEST_F(ThemableExtensionTest, BackgroundsGoOnTheLayerAndAPlainViewIsNotTinted) {
  auto screen = std::make_shared<ListScreen>();
  auto label = std::make_shared<platform::UILabel>();
  auto plain = std::make_shared<platform::UIView>();
  auto text = std::make_shared<platform::UILabel>();
  auto field = std::make_shared<platform::UITextField>();
  auto textView = std::make_shared<platform::UITextView>();
  // What registering does depends on both the category and the kind of view: Panel colours a
  // label's background, Accent colours a label's text, and on a plain view Accent changes nothing.
  // The colours are checked after the screen has been shown.
  screen->themable().registerView(label, ThemeColor::Panel);
  screen->themable().registerView(plain, ThemeColor::Accent);
  screen->themable().registerView(text, ThemeColor::Accent);
  screen->themable().registerView(field, ThemeColor::BarText);
  screen->themable().registerView(textView, ThemeColor::Tint);
  showInNavigation(screen);
  auto res = Theme::defaultThemeManager().currentThemeRes();
  EXPECT_EQ(label->layer().backgroundColor(), res->getGlobalColor(ThemeColor::Panel));
  // The view's own background stays unset, because the colour went to its layer.
  EXPECT_FALSE(label->backgroundColor());
  EXPECT_FALSE(plain->hasOwnTintColor());
  EXPECT_FALSE(plain->layer().backgroundColor());
  EXPECT_EQ(text->textColor(), *res->getGlobalColor(ThemeColor::Accent));
  EXPECT_EQ(field->textColor(), *res->getGlobalColor(ThemeColor::BarText));
  EXPECT_EQ(textView->textColor(), *res->getGlobalColor(ThemeColor::Tint));
  // The screen's own view is not registered by the extension.
  EXPECT_FALSE(screen->view()->backgroundColor());
}

TEST_F(ThemableExtensionTest, OneScreensProgressOverlayIsEndedByAnother) {
  auto first = std::make_shared<ListScreen>();
  showInNavigation(first);
  auto second = std::make_shared<ListScreen>();
  first->themable().showHUDProgressingBarWithTitle("加载中");
  // The second screen never showed an overlay of its own, so this can only change the one that the
  // first screen opened.
  second->themable().dismissHUDProgressingBarWithSuccess("完成");
  loop().advance(0.2);
  EXPECT_EQ(OverlayProbe::progressOverlay().title, "完成");
  EXPECT_EQ(OverlayProbe::progressOverlay().imageName, "finished");
  // The success message stays up for a moment after 0.2 seconds and is gone one second later.
  loop().advance(1);
  EXPECT_FALSE(OverlayProbe::progressOverlay().shown);
}

TEST_F(ThemableExtensionTest, TheStateGoesWithItsScreen) {
  std::weak_ptr<UIViewControllerThemable> state;
  {
    auto screen = std::make_shared<ListScreen>();
    screen->setTitle("临时");
    showInNavigation(screen);
    // A weak pointer, so that watching the state does not keep it alive.
    state = screen->themable().weak_from_this();
    // Taking the root away drops the window's hold on the screen; the local pointer is the last
    // one and ends with this block.
    showRoot(nullptr);
    settle();
  }
  // The next look-up drops what a gone screen left.
  auto other = std::make_shared<ListScreen>();
  // The result is not used: the call is made for the clean-up that a look-up does.
  other->themable();
  EXPECT_TRUE(state.expired());
}

}  // namespace
}  // namespace zelvo
