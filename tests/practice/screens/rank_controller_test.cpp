/*
 * Tests the ranking screen's two web pages, their spinners and the segmented control that switches
 * between them. Scripted page hosts replace real ones and hold every load open, so a test can read
 * the requested address and decide when, or whether, a page finishes. The addresses come from the
 * stored user record and the current stage, both shared state that must be set before the screen
 * is created.
 */
#include "src/practice/screens/rank_controller.h"

#include <gtest/gtest.h>

#include "platform/web/scripted_page_host.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/net/host_provider.h"
#include "src/curriculum/stage.h"
#include "src/frame/screen_classes.h"
#include "src/frame/theme/theme.h"
#include "tests/practice/screens/practice_screen_test.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using platform::ScriptedPageHost;
using platform::WebCachePolicy;

// The ranking screen over the practice screens' opener, its pages on scripted hosts that wait
// to be told a load ended.
class RankControllerTest : public testkit::PracticeScreenTest {
 protected:
  // The factory has to be in place before a screen builds its web views. With automatic completion
  // off, the spinners are still running when the test looks at them.
  RankControllerTest() {
    platform::setPageHostFactory([] {
      auto host = ScriptedPageHost::make();
      host->setCompletesLoads(false);
      return host;
    });
  }
  // The factory is global, so it is removed here and does not reach the tests that run afterwards.
  ~RankControllerTest() override { platform::setPageHostFactory(nullptr); }

  // An empty optional stores a record without a region, which differs from storing an empty
  // string; the cases below cover both.
  static void storeRegion(std::optional<std::string> region) {
    UserInfoEntity user;
    user.setUniqueId(std::string("u-1"));
    user.setTargetRegion(std::move(region));
    ZelvoDB::defaultDatabase().insertUserInfo(user);
  }
  std::shared_ptr<RankController> openScreen() {
    auto screen = std::dynamic_pointer_cast<RankController>(ScreenClasses::make("RankController"));
    open(screen);
    return screen;
  }
  // The cast to a reference throws if the view has any host but a scripted one.
  static ScriptedPageHost& hostOf(const ZelvoWebView& view) {
    return dynamic_cast<ScriptedPageHost&>(view.pageHost());
  }
  // The first load of the view; at() throws if nothing was requested.
  static const platform::WebRequest& requestOf(const ZelvoWebView& view) { return hostOf(view).loads().at(0).request; }
};

TEST_F(RankControllerTest, TheTwoAddressesFollowTheRecordsRegionAndTheStage) {
  const std::string host = HostProvider::globalHost();
  // The region words as percent-encoded UTF-8, the form in which they appear in the query, at
  // three bytes per character.
  const std::string beijing = "%E5%8C%97%E4%BA%AC", shanghai = "%E4%B8%8A%E6%B5%B7", nation = "%E5%85%A8%E5%9B%BD";
  struct Case {
    const char* name;
    bool record;
    std::optional<std::string> region;
    std::optional<std::int32_t> stage;
    std::string regionWord, stageWord;
  };
  // A missing record, a missing region and an empty one all fall back to the same word. The case
  // with no stage must stay first: the stage is shared and is not reset between cases, so a later
  // one would inherit the previous choice.
  const Case cases[] = {
      {"no record, stage never chosen", false, std::nullopt, std::nullopt, beijing, "gaozhong"},
      {"a record without a region", true, std::nullopt, StageJunior, beijing, "chuzhong"},
      {"an empty region", true, std::string(""), StageJunior, beijing, "chuzhong"},
      {"a region", true, std::string("上海"), 1, shanghai, "gaozhong"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the record of the previous round, without which the cases would not start from a
    // known state.
    ZelvoDB::defaultDatabase().deleteUserInfo();
    if (c.record) storeRegion(c.region);
    if (c.stage) Stage::defaultStage().setCurrentZelvoStage(*c.stage);
    auto screen = openScreen();
    const auto& region = requestOf(*screen->webView0());
    EXPECT_EQ(region.url, host + "/exer/top?region=" + c.regionWord + "&stage=" + c.stageWord);
    EXPECT_EQ(region.cachePolicy, WebCachePolicy::ReloadIgnoringLocalCacheData);
    const auto& whole = requestOf(*screen->webView1());
    EXPECT_EQ(whole.url, host + "/exer/top?region=" + nation + "&stage=" + c.stageWord);
    EXPECT_EQ(whole.cachePolicy, WebCachePolicy::ReloadIgnoringLocalCacheData);
  }
}

TEST_F(RankControllerTest, EachIndicatorRunsUntilItsPageHasLoaded) {
  auto screen = openScreen();
  EXPECT_TRUE(screen->indicatorView0()->isAnimating());
  EXPECT_TRUE(screen->indicatorView1()->isAnimating());

  // Only the first page finishes, so the second indicator must be unaffected by it.
  hostOf(*screen->webView0()).finishLoad();
  settle();
  EXPECT_FALSE(screen->indicatorView0()->isAnimating());
  EXPECT_TRUE(screen->indicatorView0()->isHidden());
  // A failed load leaves its indicator running.
  hostOf(*screen->webView1()).failLoad("net::ERR_CONNECTION_REFUSED");
  settle();
  EXPECT_TRUE(screen->indicatorView1()->isAnimating());
  EXPECT_FALSE(screen->indicatorView1()->isHidden());
}

TEST_F(RankControllerTest, TheSegmentFollowsThePageMoreThanHalfInViewAndATapScrollsToItsPage) {
  auto screen = openScreen();
  auto& scroll = *screen->scrollView();
  const double width = scroll.frame().width();
  ASSERT_EQ(scroll.contentSize().width, 2 * width);
  EXPECT_TRUE(scroll.isPagingEnabled());
  EXPECT_EQ(screen->webView1()->frame().minX(), width);

  // The switch comes at exactly half: 0.49 of the width keeps segment 0 and 0.5 selects segment 1.
  // The final 0.3 checks the way back.
  const std::pair<double, std::int64_t> offsets[] = {{0.49, 0}, {0.5, 1}, {0.8, 1}, {0.3, 0}};
  for (const auto& [share, segment] : offsets) {
    // No settling is needed here, as the segment follows the offset at once.
    scroll.setContentOffset({share * width, 0});
    EXPECT_EQ(screen->segmentControl()->selectedSegmentIndex(), segment) << share;
  }

  scroll.setContentOffset({0, 0});
  // The index is set and the handler then called directly, in place of a tap on the control.
  // Settling lets the scroll reach the second page.
  screen->segmentControl()->setSelectedSegmentIndex(1);
  screen->clickSegmentControl();
  settle();
  EXPECT_EQ(scroll.contentOffset().x, width);
  EXPECT_EQ(screen->segmentControl()->selectedSegmentIndex(), 1);
}

class RankLookTest : public RankControllerTest, public ::testing::WithParamInterface<int> {};

TEST_P(RankLookTest, LooksLikeTwoListsUnderASegmentedControl) {
  // Set before the screen is made. The page's blue below is the same value for both themes.
  Theme::defaultThemeManager().changeThemeWithMode(GetParam());
  auto screen = openScreen();
  EXPECT_EQ(screen->navigationItem().titleView(), screen->segmentControl());
  auto shot = screenshot(GetParam() == ThemeModeNight ? "night" : "day");
  auto region = shot.text("学区榜"), whole = shot.text("题霸榜");
  ASSERT_TRUE(region && whole);
  // Side by side in the bar, the region list first.
  EXPECT_LT(region->frame.minX(), whole->frame.minX());
  EXPECT_LT(region->frame.maxY(), 64);
  // The page's blue around the dark box of its spinner in the middle.
  EXPECT_EQ(shot.pixelAt({20, 200}), (platform::RGBA8{0x00, 0x99, 0xFE, 0xFF}));
  const auto box = testkit::frameOnScreen(*screen->indicatorView0());
  const auto page = testkit::frameOnScreen(*screen->webView0());
  EXPECT_NEAR(box.midX(), page.midX(), 1);
  EXPECT_NEAR(box.midY(), page.midY(), 1);
  EXPECT_LT(box.width(), page.width() / 2);
  // Six points inside the box's left edge, away from the spinner in its centre. The blue there
  // must be well below the page's 0xFE for the box to count as dark.
  const auto shade = shot.pixelAt({box.minX() + 6, box.midY()});
  EXPECT_LT(shade.b, 0x99);
}

INSTANTIATE_TEST_SUITE_P(DayAndNight, RankLookTest, ::testing::Values(ThemeModeDay, ThemeModeNight));

}  // namespace
}  // namespace zelvo
