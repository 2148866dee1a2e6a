/*
 * Covers what the base screen class does for the screens built on it: titles, hiding the bar,
 * repainting after a theme change, passing data back to openers, content frames, and opening and
 * dismissing. The tests drive a recording screen that counts repaints and keeps the data it
 * handled. Most open a screen, settle the animations and then look at the result; checks made
 * before settling are about the state in mid-animation. Theme, device and application objects are
 * shared, so the order of setting them up matters.
 */
#include <gtest/gtest.h>

#include "platform/foundation/device_profile.h"
#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/tab_bar_controller.h"
#include "platform/ui/text_field.h"
#include "platform/ui/text_view.h"
#include "src/frame/zelvo_app_delegate.h"
#include "tests/frame/screen_fixture.h"

namespace zelvo {
namespace {

using platform::CGRect;
using platform::UIColor;
using testing::RecordingScreen;

class BaseThemableTest : public testing::ScreenFixture {
 protected:
  // Looked up at each call, so the expected colours follow a theme change made during a test.
  std::shared_ptr<ThemeRes> res() { return Theme::defaultThemeManager().currentThemeRes(); }
  UIColor colorOf(ThemeColor category) { return *res()->getGlobalColor(category); }
};

TEST_F(BaseThemableTest, ATitleSetWhileVisibleIsCentredInTheTitleColourAndOneSetWhileHiddenIsNot) {
  auto screen = std::make_shared<RecordingScreen>();
  screen->setTitle("学习");
  auto navigation = showInNavigation(screen);
  ASSERT_NE(screen->titleLabel(), nullptr);
  // The screen gives its own title view to the bar, so its label is what the user sees there.
  EXPECT_EQ(navigation->navigationBar()->titleView(), screen->titleView());

  screen->setTitle("学习计划");
  auto& label = *screen->titleLabel();
  EXPECT_EQ(label.text(), "学习计划");
  EXPECT_EQ(label.textColor(), colorOf(ThemeColor::BarText));
  // Four characters of 18 points.
  EXPECT_EQ(screen->titleLabelFrame().size, (platform::CGSize{72, 22}));
  // The title view gets its place when the bar is laid out, so an update must run before its frame
  // is read.
  testing::updateUI();
  CGRect inBar = screen->titleView()->frame();
  EXPECT_EQ(inBar.size, screen->titleLabelFrame().size);
  EXPECT_DOUBLE_EQ(inBar.midX(), 375 / 2.0);
  // 22 is half the height of a bar of 44 points.
  EXPECT_DOUBLE_EQ(inBar.midY(), 22);

  // Another screen now covers this one, so the title set next does not reach the label.
  screen->startViewController(std::make_shared<RecordingScreen>(), false);
  settle();
  screen->setTitle("隐藏时");
  EXPECT_EQ(label.text(), "学习计划");

  // Loaded but not yet shown.
  auto waiting = std::make_shared<RecordingScreen>();
  waiting->setTitle("一");
  // Loading the view builds the label from the title held at that time. The second title comes too
  // late for that and too early for a visible screen, so the label keeps the first.
  waiting->view();
  waiting->setTitle("二");
  EXPECT_EQ(waiting->titleLabel()->text(), "一");
}

TEST_F(BaseThemableTest, TheBarHidesWithoutAnimationFirstAndWithAnimationOnReturnFromAChildThatShowsIt) {
  auto screen = std::make_shared<RecordingScreen>();
  screen->hidesBar = true;
  auto navigation = showInNavigation(screen);
  auto& bar = navigation->navigationBar()->layer();
  // Checked without settling: on its first appearance the screen hides the bar at once.
  EXPECT_TRUE(navigation->isNavigationBarHidden());
  EXPECT_TRUE(screen->navigationBarDidDisappear());

  auto child = std::make_shared<RecordingScreen>();
  screen->startViewController(child, true);
  EXPECT_FALSE(screen->navigationBarDidDisappear());
  // The bar counts as shown as soon as the push begins, although it is still moving into place.
  EXPECT_FALSE(navigation->isNavigationBarHidden());
  EXPECT_TRUE(bar.hasRunningAnimations());
  settle();
  // Opening a screen makes the opener its delegate, the link along which data and chained
  // dismissals travel.
  EXPECT_EQ(child->CCTPDelegate(), screen);

  child->dismiss(true);
  // The hidden state flips when the return begins, while the bar is still sliding out. The
  // disappeared flag is checked after settling.
  EXPECT_TRUE(navigation->isNavigationBarHidden());
  EXPECT_TRUE(bar.hasRunningAnimations());
  settle();
  EXPECT_TRUE(screen->navigationBarDidDisappear());
  EXPECT_FALSE(bar.hasRunningAnimations());
}

TEST_F(BaseThemableTest, AScreenRepaintsOnlyWhenTheThemeChangedSinceItsLastPaint) {
  auto screen = std::make_shared<RecordingScreen>();
  showInNavigation(screen);
  // The first showing paints once.
  EXPECT_EQ(screen->repaints, 1);
  auto child = std::make_shared<RecordingScreen>();
  screen->startViewController(child, false);
  settle();
  child->dismiss(false);
  settle();
  // Covered and shown again under the same theme, the screen does not paint a second time.
  EXPECT_EQ(screen->repaints, 1);

  child = std::make_shared<RecordingScreen>();
  screen->startViewController(child, false);
  settle();
  Theme::defaultThemeManager().changeThemeWithMode(ThemeModeNight);
  // The visible child repaints at once, from 1 to 2. The covered screen stays at 1 and catches up
  // when it is shown again.
  EXPECT_EQ(child->repaints, 2);
  EXPECT_EQ(screen->repaints, 1);
  child->dismiss(false);
  settle();
  EXPECT_EQ(screen->repaints, 2);
  EXPECT_EQ(screen->navigationController()->navigationBar()->backgroundColor(), res()->colors()->mixedMainColor());
}

// What a category colours depends on the kind of view: text categories set the title or text
// colour on views that show text and the tint on a plain view, while Panel fills the background.
TEST_F(BaseThemableTest, RegisteredViewsArePaintedByCategory) {
  auto screen = std::make_shared<RecordingScreen>();
  screen->view();
  auto button = std::make_shared<platform::UIButton>();
  auto label = std::make_shared<platform::UILabel>();
  auto plain = std::make_shared<platform::UIView>();
  auto background = std::make_shared<platform::UIView>();
  auto secondary = std::make_shared<platform::UILabel>();
  auto spare = std::make_shared<platform::UIView>();
  auto field = std::make_shared<platform::UITextField>();
  auto text = std::make_shared<platform::UITextView>();
  screen->registerView(button, ThemeColor::Text);
  screen->registerView(field, ThemeColor::BarText);
  screen->registerView(text, ThemeColor::Accent);
  screen->registerView(label, ThemeColor::Text);
  screen->registerView(plain, ThemeColor::Text);
  screen->registerView(background, ThemeColor::Panel);
  screen->registerView(secondary, ThemeColor::SecondaryText);
  screen->registerView(spare, ThemeColor::Spare);
  EXPECT_NE(label->textColor(), colorOf(ThemeColor::Text));  // registering does not paint

  // Showing the screen paints the views registered so far.
  showInNavigation(screen);
  EXPECT_EQ(button->titleColorForState(platform::UIControlStateNormal), colorOf(ThemeColor::Text));
  EXPECT_EQ(label->textColor(), colorOf(ThemeColor::Text));
  // Text fields and text views show text too: their text takes the colour, not their tint.
  EXPECT_EQ(field->textColor(), colorOf(ThemeColor::BarText));
  EXPECT_FALSE(field->hasOwnTintColor());
  EXPECT_EQ(text->textColor(), colorOf(ThemeColor::Accent));
  EXPECT_FALSE(text->hasOwnTintColor());
  EXPECT_TRUE(plain->hasOwnTintColor());
  EXPECT_EQ(plain->tintColor(), colorOf(ThemeColor::Text));
  EXPECT_FALSE(plain->backgroundColor());
  EXPECT_EQ(background->backgroundColor(), colorOf(ThemeColor::Panel));
  // The secondary label is expected to be black, and a view under Spare gets neither background
  // nor tint.
  EXPECT_EQ(secondary->textColor(), UIColor::blackColor());
  EXPECT_FALSE(spare->backgroundColor());
  EXPECT_FALSE(spare->hasOwnTintColor());
  // The page itself is under the page colour.
  EXPECT_EQ(screen->view()->backgroundColor(), colorOf(ThemeColor::Page));
}

// These subclasses add nothing; they give the screens class names of their own, and data can be
// addressed to such a name.
class NamedOpener : public RecordingScreen {};
class Middle : public RecordingScreen {};

TEST_F(BaseThemableTest, DataForANamedScreenClimbsTheOpenersUntilThatScreenConsumesIt) {
  auto top = std::make_shared<RecordingScreen>();
  auto named = std::make_shared<NamedOpener>();
  auto middle = std::make_shared<Middle>();
  auto sender = std::make_shared<RecordingScreen>();
  // The openers form a chain from sender to middle to named to top.
  named->setCCTPDelegate(top);
  middle->setCCTPDelegate(named);
  sender->setCCTPDelegate(middle);
  named->consumes = true;
  // Middle would accept data too, so its empty handled list below shows that it is not asked when
  // the name is another's.
  middle->consumes = true;

  sender->sendData({{"picked", 3}}, "NamedOpener");
  // A screen passed on the way still keeps the data as received, even though it does not handle
  // it.
  EXPECT_EQ(middle->receivedData(), (nlohmann::json{{"picked", 3}}));
  EXPECT_TRUE(middle->handled.empty());
  EXPECT_EQ(named->handled, (std::vector<nlohmann::json>{{{"picked", 3}}}));
  EXPECT_EQ(named->cachedReceivedDataClassName(), "NamedOpener");
  // The climb ends at the screen that consumes the data, so top hears nothing.
  EXPECT_FALSE(top->receivedData());

  // Without an addressee only the direct opener hears it, whatever it answers.
  sender->sendData({{"plain", true}});
  EXPECT_EQ(middle->handled, (std::vector<nlohmann::json>{{{"plain", true}}}));
  EXPECT_EQ(named->handled.size(), 1u);
  // No opener: dropped.
  top->sendData({{"lost", 1}});
}

TEST_F(BaseThemableTest, ContentFramesLieBelowTheBarsOnASmallScreen) {
  // Set before the controllers are made, so that they are laid out for the small screen.
  platform::DeviceProfile::current().setScreenSize({320, 568});
  auto screen = std::make_shared<RecordingScreen>();
  screen->hidesBar = true;
  screen->setHidesBottomBarWhenPushed(true);
  auto tabs = std::make_shared<platform::UITabBarController>();
  auto navigation = std::make_shared<platform::UINavigationController>(screen);
  tabs->setViewControllers({navigation});
  tabs->setSelectedIndex(0);
  showRoot(tabs);
  // 568 less 44 for the navigation bar and 49 for the tab bar leaves 475. Both are taken off even
  // though this screen asks for them to be hidden.
  EXPECT_EQ(screen->getContentFrame(), CGRect::make(0, 44, 320, 475));
  EXPECT_EQ(screen->getTopInset(), 0);
  EXPECT_EQ(screen->getBottomInset(), 0);

  auto delegate = std::make_shared<ZelvoAppDelegate>();
  delegate->setRootController(tabs);
  platform::UIApplication::sharedApplication().setDelegate(delegate);
  auto shown = std::make_shared<RecordingScreen>();
  shown->setCCTPDelegate(screen);
  // This screen is in no controller, so its content frame is the whole screen, while its bottom
  // inset is still 49.
  EXPECT_EQ(shown->getContentFrame(), CGRect::make(0, 0, 320, 568));
  EXPECT_EQ(shown->getTopInset(), 0);  // not in a navigation controller
  EXPECT_EQ(shown->getBottomInset(), 49);
  // The application object is shared, so the delegate is taken away again before the next test.
  platform::UIApplication::sharedApplication().setDelegate(nullptr);
}

TEST_F(BaseThemableTest, OpeningFromATabHidesTheTabBarAndAnOpenedScreenGetsTheBackButton) {
  auto screen = std::make_shared<RecordingScreen>();
  auto tabs = std::make_shared<platform::UITabBarController>();
  tabs->setViewControllers({std::make_shared<platform::UINavigationController>(screen)});
  tabs->setSelectedIndex(0);
  showRoot(tabs);
  EXPECT_TRUE(screen->rootController());
  // The first screen of a tab has nothing to go back to, so it gets no back button.
  EXPECT_EQ(screen->navigationItem().leftBarButtonItem(), nullptr);

  auto child = std::make_shared<RecordingScreen>();
  screen->startViewController(child, true);
  // The flag is already set before the push has settled, so the tab bar leaves along with the
  // transition.
  EXPECT_TRUE(child->hidesBottomBarWhenPushed());
  settle();
  EXPECT_FALSE(child->rootController());
  auto back = child->navigationItem().leftBarButtonItem();
  ASSERT_NE(back, nullptr);
  ASSERT_NE(back->image(), nullptr);
  EXPECT_EQ(back->image()->name(), "navigation_back_button_day");
  back->performAction();
  settle();
  // Pressing the button pops the child and leaves the first screen on top.
  EXPECT_EQ(screen->navigationController()->topViewController(), screen);

  // Nothing to open; and without a navigation controller the screen is presented.
  screen->startViewController(nullptr, true);
  auto lone = std::make_shared<RecordingScreen>();
  showRoot(lone);
  auto presented = std::make_shared<RecordingScreen>();
  lone->startViewController(presented, false);
  settle();
  EXPECT_EQ(lone->presentedViewController(), presented);
  presented->dismiss(false);
  settle();
  EXPECT_EQ(lone->presentedViewController(), nullptr);
}

// With no navigation controller each screen is presented by the one before it: root shows first,
// and first shows second. The chained dismissal starts at second, works back along its openers and
// stops short of root.
TEST_F(BaseThemableTest, AChainDismissDismissesTheOpenersBelowTheRootAndRunsItsCompletionOnce) {
  auto root = std::make_shared<RecordingScreen>();
  showRoot(root);
  auto first = std::make_shared<RecordingScreen>();
  root->startViewController(first, false);
  settle();
  auto second = std::make_shared<RecordingScreen>();
  first->startViewController(second, false);
  settle();
  // The completion refers to this counter, which outlives the settling below, so a late or
  // repeated call would show in the count.
  int completions = 0;
  second->chainDismiss(false, [&] { ++completions; });
  settle();
  // The root screen is not collected: first dismisses what it presents.
  EXPECT_EQ(first->presentedViewController(), nullptr);
  // First is still presented by root, so a chained dismissal leaves the user one screen above the
  // root.
  EXPECT_EQ(root->presentedViewController(), first);
  EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace zelvo
