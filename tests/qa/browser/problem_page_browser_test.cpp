/*
 * Runs the problem screen against a real browser page and checks that the item row ends up as tall
 * as the page it shows. The item goes into the cache first, then the screen loads it, and the row
 * is opened only once the page reports the item's id.
 */
#include <gtest/gtest.h>

#include "platform/foundation/file_locations.h"
#include "src/core/db/zelvo_db.h"
#include "src/practice/item_detail.h"
#include "src/qa/problem_detail_controller.h"
#include "src/qa/problem_detail_main_content_cell.h"
#include "tests/support/screens/app_screen_test.h"
#include "zelvo/build_paths.h"

namespace zelvo {
namespace {

using nlohmann::json;

// The problem screen of an item problem in the real browser: its page row draws the item from
// the item cache and grows to the page's height.
class ProblemPageBrowserTest : public testing::AppScreenTest {
 protected:
  ProblemPageBrowserTest() {
    UserInfoEntity user;
    user.setUniqueId(std::string("u1"));
    ZelvoDB::defaultDatabase().insertUserInfo(user);
  }
  // Lets go of the navigation controller before the screen it holds, and of both while the base
  // fixture still stands.
  ~ProblemPageBrowserTest() override {
    navigation.reset();
    screen.reset();
  }

  std::shared_ptr<ProblemDetailController> screen;
  std::shared_ptr<platform::UINavigationController> navigation;
};

TEST_F(ProblemPageBrowserTest, TheItemRowShowsTheCachedItemAtItsFullHeight) {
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
  // The page loads in its own time; its qid matches only after the item has reached it.
  ASSERT_TRUE(loop().runUntil([&] { return web->invokeJSfunction("String(page.qid)") == qid; }, kBrowserWait));

  // Selecting row 1 opens the item row below it, row 2.
  screen->tableViewDidSelectRowAtIndexPath(*screen->tableView(), {0, 1});
  ASSERT_TRUE(loop().runUntil(
      [&] {
        const double content = web->contentSize().height;
        // Both heights can be 0 before the page is laid out, so a plain comparison could pass too
        // early.
        return content > 0 && screen->tableView()->rectForRowAtIndexPath({0, 2}).height() == content;
      },
      kBrowserWait));
  EXPECT_EQ(web->frame().height(), web->contentSize().height);
  EXPECT_FALSE(web->pageHost().isScrollEnabled());
}

}  // namespace
}  // namespace zelvo
