/*
 * Covers small screens: a theme test page with two tappable panels, and three lists whose loading
 * hook does nothing. The theme tests tap a panel and read the result from the theme manager, the
 * stored setting and the painted colours. The list tests pull down by finger and follow virtual
 * time to see when the hook is asked and that the refresh then goes on without end.
 */
#include <gtest/gtest.h>

#include "src/core/model/zelvo_user_defaults.h"
#include "src/frame/empty_screens.h"
#include "src/frame/test_theme_controller.h"
#include "tests/frame/screen_fixture.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using platform::CGPoint;
using testing::tap;

class TestThemeTest : public testing::ScreenFixture {
 protected:
  std::shared_ptr<TestThemeController> open() {
    auto page = TestThemeController::newInstance();
    showInNavigation(page);
    settle();
    return page;
  }
  static Theme& theme() { return Theme::defaultThemeManager(); }
};

TEST_F(TestThemeTest, TheFirstPanelFlipsTheResolvedModeToAFixedOne) {
  // The hour matters only to the automatic mode: 21 resolves to night and so flips to day, 10
  // resolves to day and flips to night. The result is a fixed mode in each case, so a tap also
  // leaves automatic.
  struct Case {
    const char* name;
    std::int64_t mode;
    int hour;
    std::int64_t after;
  };
  const Case cases[] = {
      {"night", ThemeModeNight, 12, ThemeModeDay},
      {"day", ThemeModeDay, 12, ThemeModeNight},
      {"automatic by night", ThemeModeAuto, 21, ThemeModeDay},
      {"automatic by day", ThemeModeAuto, 10, ThemeModeNight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The hour is set before the theme changes and the page opens, so the automatic mode resolves
    // against it from the start.
    standAt(2026, 6, 6, c.hour);
    theme().changeThemeWithMode(c.mode);
    auto page = open();
    tap(*page->view1());
    settle();
    EXPECT_EQ(theme().currentThemeMode(), c.after);
    // The choice must be stored as well as applied.
    EXPECT_EQ(ZelvoUserDefaults::getTheme(), c.after);
    // Fetched after the tap, so the panels are compared with the colours of the new theme, not of
    // the one the page opened with.
    auto res = theme().currentThemeRes();
    EXPECT_EQ(page->view1()->backgroundColor(), res->getGlobalColor(ThemeColor::Panel)) << "repainted";
    EXPECT_EQ(page->view2()->backgroundColor(), res->getGlobalColor(ThemeColor::Line));
  }
}

TEST_F(TestThemeTest, TheSecondPanelShowsTheChooserWhoseTilesChangeNothing) {
  theme().changeThemeWithMode(ThemeModeDay);
  auto page = open();
  tap(*page->view2());
  loop().advance(1);
  auto selector = page->moduleSelector();
  ASSERT_TRUE(selector);
  ASSERT_TRUE(selector->superview()) << "shown";
  EXPECT_EQ(selector->titleLabel()->text(), "选择学习方式");
  ASSERT_EQ(selector->allTitleViews().size(), 3u);
  const char* titles[] = {"教材同步练习", "综合刷题", "知识点讲解"};
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(selector->allTitleViews()[i]->text(), titles[i]);

  // The middle tile stands for the others: the chooser stays up and the theme keeps its mode.
  tap(*selector->allIconViews()[1]);
  loop().advance(1);
  EXPECT_TRUE(selector->superview()) << "still open";
  EXPECT_TRUE(selector->isShow());
  EXPECT_EQ(theme().currentThemeMode(), ThemeModeDay);
}

// Records the base's asks of the empty hook.
template <class List>
class Asked : public List {
 public:
  // Only records and answers nothing, so whatever ends a refresh would have to come from the base.
  void loadDataMore(bool more) override { asks.push_back(more); }
  std::vector<bool> asks;
};

class EmptyListTest : public testing::ScreenFixture {
 protected:
  // Pulls the shown list down past the refresh threshold and lets it go.
  void pull() {
    testing::Finger finger(window(), CGPoint{180, 150});
    finger.moveBy(0, 250, 0.2, 10);
    finger.lift();
  }
  template <class List>
  void expectEndlessRefresh() {
    auto list = std::make_shared<Asked<List>>();
    showInNavigation(list);
    settle();
    pull();
    ASSERT_TRUE(list->refreshControl()->isRefreshing());
    // The pull passed the threshold during the 0.2 s of the move.
    loop().advance(0.7);
    // The ask is due 1 s after the threshold is passed. At this point 0.7 to 0.9 s have gone by
    // since then, so nothing may have been asked yet.
    EXPECT_TRUE(list->asks.empty());
    loop().advance(0.35);
    // Now 1.05 to 1.25 s have passed, so exactly one ask is in, and false marks it as a refresh,
    // not a further page.
    EXPECT_EQ(list->asks, std::vector<bool>{false});
    loop().advance(10);
    EXPECT_TRUE(list->refreshControl()->isRefreshing()) << "nothing ends it";
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
  }
};

TEST_F(EmptyListTest, APullAsksTheEmptyHookASecondLaterAndTheSpinnerRunsOn) {
  {
    SCOPED_TRACE("feedback");
    expectEndlessRefresh<FeedbackController>();
  }
  {
    SCOPED_TRACE("app recommendation");
    expectEndlessRefresh<AppRecommendController>();
  }
  {
    SCOPED_TRACE("offline downloads");
    expectEndlessRefresh<OfflineDownloadController>();
  }
}

}  // namespace
}  // namespace zelvo
