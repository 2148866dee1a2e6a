#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/foundation/file_locations.h"
#include "src/core/db/zelvo_db.h"
#include "src/frame/theme/theme.h"
#include "src/practice/item_detail.h"
#include "src/qa/screens/problem_detail_controller.h"
#include "src/qa/screens/problem_detail_main_content_cell.h"
#include "tests/support/screens/app_screen_test.h"
#include "zelvo/build_paths.h"
#include "src/core/model/color_tool.h"

namespace zelvo {
namespace {

using nlohmann::json;
using platform::CGRect;

// The problem screen of an item problem in the real browser: its page row draws the item from
// the item cache and grows to the page's height.
class ProblemPageBrowserTest : public testkit::AppScreenTest {
 protected:
  ProblemPageBrowserTest() {
    UserInfoEntity user;
    user.setUniqueId(std::string("u1"));
    ZelvoDB::defaultDatabase().insertUserInfo(user);
  }
  ~ProblemPageBrowserTest() override {
    navigation.reset();
    screen.reset();
  }

  // Opens the problem of the cached choice item and its item row, once the row has grown to
  // the page's height.
  void openWithTheItemShown() {
    auto text = platform::readFile(std::filesystem::path(ZELVO_WEB_FIXTURES_DIR) / "math_choice.json");
    ASSERT_TRUE(text);
    const json item = json::parse(*text);
    const std::string qid = item["id"];
    ItemDetail::putItem(qid, item.dump());
    server.on("GET", "/api/v1/wenda/problems/p9/solutions").json({{"solutions", json::array()}});
    screen = std::make_shared<ProblemDetailController>();
    screen->setParams({{"problem_id", "p9"}, {"usercode", "u2"}, {"username", "小红"}, {"title", "这道题怎么做"},
                       {"content", "选哪一个？"}, {"timestamp", 1780000000000}, {"status", 0}, {"solutions_total", 0},
                       {"problem_type", "timu"}, {"kemu", "gaozhongshuxue"}, {"question_id", qid}});
    navigation = showInNavigation(screen);
    auto web = screen->mainContentCell()->webView();
    ASSERT_TRUE(loop().runUntil([&] { return web->invokeJSfunction("String(page.qid)") == qid; }, kBrowserWait));
    screen->tableViewDidSelectRowAtIndexPath(*screen->tableView(), {0, 1});
    ASSERT_TRUE(loop().runUntil(
        [&] {
          const double content = web->contentSize().height;
          return content > 0 && screen->tableView()->rectForRowAtIndexPath({0, 2}).height() == content;
        },
        kBrowserWait));
  }

  std::shared_ptr<ProblemDetailController> screen;
  std::shared_ptr<platform::UINavigationController> navigation;
};

TEST_F(ProblemPageBrowserTest, TheItemRowShowsTheCachedItemAtItsFullHeight) {
  ASSERT_NO_FATAL_FAILURE(openWithTheItemShown());
  auto web = screen->mainContentCell()->webView();
  EXPECT_EQ(web->frame().height(), web->contentSize().height);
  EXPECT_FALSE(web->pageHost().isScrollEnabled());
}

class ProblemPageLookTest : public ProblemPageBrowserTest, public ::testing::WithParamInterface<int> {};

// The opened item row draws the item's page between the indicator and the answers, in the
// page's own colours by day and by night.
TEST_P(ProblemPageLookTest, TheOpenedItemRowShowsTheItem) {
  // The bar's button is white on the primary yellow.
  keepFixedColours({ColorTool::colorFromHex(0xFFFFFFFF)});
  const bool night = GetParam() == ThemeModeNight;
  Theme::defaultThemeManager().changeThemeWithMode(GetParam());
  ASSERT_NO_FATAL_FAILURE(openWithTheItemShown());
  auto web = screen->mainContentCell()->webView();
  loop().advance(1);

  auto shot = screenshot(night ? "night" : "day");
  ASSERT_TRUE(shot.text("收回原题"));
  const auto page = testkit::frameOnScreen(*web);
  const auto visible = page.intersection(CGRect::make(0, 64, 375, 667 - 64 - 54));
  ASSERT_GT(visible.height(), 100);
  // The page's ground is its own, and its words are drawn on it.
  const auto ground = shot.pixelAt({visible.maxX() - 3, visible.minY() + 3});
  if (night) {
    EXPECT_LT(ground.r, 0x40);
  } else {
    EXPECT_EQ(ground, (platform::RGBA8{0xFF, 0xFF, 0xFF, 0xFF}));
  }
  int inked = 0;
  for (double y = visible.minY(); y < visible.maxY(); y += 2) {
    for (double x = visible.minX(); x < visible.maxX(); x += 2) {
      const auto p = shot.pixelAt({x, y});
      inked += std::abs(int(p.r) - int(ground.r)) + std::abs(int(p.g) - int(ground.g)) > 120 ? 1 : 0;
    }
  }
  EXPECT_GT(inked, 200) << "the item's text and options are drawn";
}

INSTANTIATE_TEST_SUITE_P(DayAndNight, ProblemPageLookTest, ::testing::Values(ThemeModeDay, ThemeModeNight));

}  // namespace
}  // namespace zelvo
