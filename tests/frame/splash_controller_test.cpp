/*
 * Presents a SplashController over a recording screen and moves its scroll offset directly,
 * standing in for a finger, to check page layout, the page dots and the pull that closes the
 * guide. Tests get their guide from presentGuide, which also sets the opener that presented()
 * asks, so a null answer there means the guide has gone. Closing has effects outside the guide,
 * which the tests read from the user defaults, the application's status bar style and the app
 * delegate's cover.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/foundation/device_profile.h"
#include "platform/ui/application.h"
#include "platform/ui/image_view.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/frame/splash_controller.h"
#include "src/frame/zelvo_app_delegate.h"
#include "tests/frame/screen_fixture.h"

namespace zelvo {
namespace {

using platform::CGPoint;
using platform::CGRect;

// A guide that counts how often it was closed.
class CountingSplash : public SplashController {
 public:
  using SplashController::SplashController;
  int dismissals = 0;
  // Counts the call before handing it on, so a repeated request to close shows in the count while
  // the base class still does the real dismissal.
  void dismiss(bool animated, std::function<void()> completion) override {
    ++dismissals;
    SplashController::dismiss(animated, std::move(completion));
  }
};

const std::vector<std::string> kGuideNames = {"guide_1.png", "guide_2.png", "guide_3.png"};

template <class Window>
class SplashFixtureOn : public testkit::ScreenFixtureOn<Window> {
 protected:
  // The guide presented over a newer-base screen in a navigation controller, as the study tab
  // shows it.
  std::shared_ptr<CountingSplash> presentGuide(std::vector<std::string> names = kGuideNames) {
    // The opener has to be on screen before it can present, and settling afterwards lets the
    // presentation finish before a test reads frames or offsets.
    opener_ = std::make_shared<testkit::RecordingScreen>();
    this->showInNavigation(opener_);
    auto guide = std::make_shared<CountingSplash>(std::move(names));
    opener_->presentViewController(guide, false);
    this->settle();
    return guide;
  }
  // Needs presentGuide to have run first, because opener_ is null until then.
  std::shared_ptr<platform::UIViewController> presented() const { return opener_->presentedViewController(); }

  std::shared_ptr<testkit::RecordingScreen> opener_;
};

class SplashTest : public SplashFixtureOn<testkit::WindowTest> {
 protected:
  // Set before any view is built, since the expected frames follow from it: three pages of 320
  // make a width of 960.
  SplashTest() { platform::DeviceProfile::current().setScreenSize({320, 568}); }
};

TEST_F(SplashTest, OnePageOfEachPictureAcrossTheScreen) {
  auto guide = presentGuide();
  EXPECT_EQ(guide->scrollViewContentWidth(), 960);
  EXPECT_EQ(guide->scrollView()->contentSize(), (platform::CGSize{960, 568}));
  EXPECT_TRUE(guide->scrollView()->isPagingEnabled());
  ASSERT_EQ(guide->scrollView()->subviews().size(), 3u);
  auto last = std::dynamic_pointer_cast<platform::UIImageView>(guide->scrollView()->subviews()[2]);
  ASSERT_TRUE(last && last->image());
  // The third picture has index 2, so it starts at 2 × 320 = 640 and fills the whole page.
  EXPECT_EQ(last->frame(), CGRect::make(640, 0, 320, 568));
  EXPECT_EQ(last->image()->name(), "guide_3.png");
  // The dots start 25 points above the bottom edge, 568 - 25 = 543, and span the full width.
  EXPECT_EQ(guide->pageControl()->frame(), CGRect::make(0, 543, 320, 10));
  EXPECT_EQ(guide->pageControl()->numberOfPages(), 3);
  EXPECT_EQ(platform::UIApplication::sharedApplication().statusBarStyle(), platform::UIStatusBarStyle::Default);
}

TEST_F(SplashTest, APlaceholderTakesThePageIndexAndIsNeverAFormat) {
  // The index put in for %d counts from zero: the first entry becomes guide_0.png and the second
  // guide_1.png. The last entry holds specifiers that a printf-style call would want arguments
  // for; here it must simply find no picture.
  auto guide = presentGuide({"guide_%d.png", "guide_%d.png", "%s%n%x"});
  auto nameAt = [&](std::size_t i) {
    return std::dynamic_pointer_cast<platform::UIImageView>(guide->scrollView()->subviews()[i]);
  };
  EXPECT_EQ(nameAt(1)->image()->name(), "guide_1.png");
  EXPECT_FALSE(nameAt(0)->image());  // there is no guide_0.png
  EXPECT_FALSE(nameAt(2)->image());
}

TEST_F(SplashTest, TheIndicatorFollowsTheNearestPage) {
  auto guide = presentGuide();
  // The page changes at half a width: 159 / 320 is just under 0.5 and stays on page 0, 160 / 320
  // reaches page 1, and 480 / 320 = 1.5 reaches page 2. The last pair checks that the indicator
  // also goes back.
  for (auto [offset, page] : {std::pair{159.0, 0}, {160.0, 1}, {480.0, 2}, {0.0, 0}}) {
    guide->scrollView()->setContentOffset({offset, 0});
    EXPECT_EQ(guide->pageControl()->currentPage(), page) << offset;
  }
}

TEST_F(SplashTest, PullingTheLastPageFortyPointsPastItsEndClosesTheGuideOnce) {
  // The flag must start out true, or finding it false later would prove nothing.
  ASSERT_TRUE(ZelvoUserDefaults::isFirstTimeVisit());
  auto guide = presentGuide();
  // The last page rests at 640, so this pull is one point short of the 40 that close the guide.
  guide->scrollView()->setContentOffset({640 + 39, 0});
  EXPECT_TRUE(ZelvoUserDefaults::isFirstTimeVisit());
  EXPECT_EQ(guide->dismissals, 0);

  // Two offsets past the limit arrive without settling in between, so the second one comes while
  // the first dismissal may still be under way.
  guide->scrollView()->setContentOffset({640 + 40, 0});
  guide->scrollView()->setContentOffset({640 + 45, 0});
  // Checked before settling: the visit is recorded when the limit is crossed, not when the
  // dismissal ends.
  EXPECT_FALSE(ZelvoUserDefaults::isFirstTimeVisit());
  settle();
  EXPECT_EQ(presented(), nullptr);
  // The test still owns the guide, so its scroll view can be moved after closing; even then no
  // second dismissal may follow.
  guide->scrollView()->setContentOffset({640 + 50, 0});
  EXPECT_EQ(guide->dismissals, 1);
  EXPECT_EQ(platform::UIApplication::sharedApplication().statusBarStyle(), platform::UIStatusBarStyle::LightContent);
}

TEST_F(SplashTest, TheCoverGoesOnlyWhenNobodyIsLoggedIn) {
  auto delegate = std::make_shared<ZelvoAppDelegate>();
  platform::UIApplication::sharedApplication().setDelegate(delegate);
  for (bool loggedIn : {true, false}) {
    ZelvoUserDefaults::setIsLogin(loggedIn);
    // Gives the cover a superview to be removed from, and has to stay alive until the check below.
    auto holder = std::make_shared<platform::UIView>();
    delegate->setCover(std::make_shared<platform::UIView>());
    holder->addSubview(delegate->cover());
    auto guide = presentGuide();
    // 700 is 60 points past the last page's 640, well over the closing limit.
    guide->scrollView()->setContentOffset({700, 0});
    settle();
    EXPECT_EQ(delegate->cover()->superview() != nullptr, loggedIn);
  }
  // The application object is shared between tests, so this test's delegate must not stay set on
  // it.
  platform::UIApplication::sharedApplication().setDelegate(nullptr);
}

TEST_F(SplashTest, WithoutPicturesTheGuideCountsAsSeenAndCloses) {
  auto guide = presentGuide({});
  // With no names there is no scroll view at all, so no pull could close the guide and it has to
  // close by itself.
  EXPECT_FALSE(guide->scrollView());
  EXPECT_FALSE(ZelvoUserDefaults::isFirstTimeVisit());
  settle();
  EXPECT_EQ(presented(), nullptr);
  EXPECT_EQ(guide->dismissals, 1);
}

class SplashLook : public SplashFixtureOn<testkit::ScreenshotTest> {};

TEST_F(SplashLook, ThePictureWithItsDotsTheCurrentOneBlue) {
  auto guide = presentGuide();
  auto shot = screenshot();
  auto picture = shot.image("guide_1.png");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->frame.minX(), 0);
  // Takes the centre of a dot, away from its blended edges. Converting to a null view gives window
  // coordinates, which match those of the screenshot.
  auto dot = [&](std::int64_t page) {
    auto rect = guide->pageControl()->convertRectToView(guide->pageControl()->rectForPage(page), nullptr);
    return shot.pixelAt({rect.midX(), rect.midY()});
  };
  // The guide has not been scrolled, so dot 0 is the current one. Its colour should be near
  // 0x0099FE and the others near grey 0xDD, with 3 steps of tolerance for drawing.
  auto current = dot(0);
  EXPECT_LE(current.r, 3);
  EXPECT_NEAR(current.g, 0x99, 3);
  EXPECT_NEAR(current.b, 0xFE, 3);
  auto other = dot(1);
  EXPECT_NEAR(other.r, 0xDD, 3);
  EXPECT_NEAR(other.b, 0xDD, 3);
}

}  // namespace
}  // namespace zelvo
