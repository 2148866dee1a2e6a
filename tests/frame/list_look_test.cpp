/*
 * Drives a scripted list through one failed page and checks by screenshot what its footer row
 * shows. The drag goes through the table's delegate and makes the list ask for a page; virtual
 * time then lets the scripted failure arrive, and the same screen area is examined before and
 * after.
 */
#include <gtest/gtest.h>

#include "tests/frame/list_fixture.h"
#include "tests/frame/screen_fixture.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using platform::CGRect;
using platform::RGBA8;
using testkit::ScriptedRefreshableList;

class ListLookTest : public testkit::ScreenFixtureOn<testkit::ScreenshotTest> {
 protected:
  // Whether any pixel of the rectangle is grey or darker.
  static bool anyDark(const testkit::ScreenCapture& shot, const CGRect& rect) {
    // Samples every half point, leaving out the far edges. A pixel counts when all three channels
    // are below 200, so (150, 150, 150) does and a pure red (255, 0, 0) does not.
    for (double y = rect.minY(); y < rect.maxY(); y += 0.5) {
      for (double x = rect.minX(); x < rect.maxX(); x += 0.5) {
        RGBA8 p = shot.pixelAt({x, y});
        if (p.r < 200 && p.g < 200 && p.b < 200) return true;
      }
    }
    return false;
  }
};

TEST_F(ListLookTest, TheFooterSpinsWhileAPageLoadsAndOffersARetryAfterAFailure) {
  auto list = std::make_shared<ScriptedRefreshableList>();
  showInNavigation(list);
  list->arrive(false, 0, {20});
  settle();
  auto& table = *list->tableView();
  auto endOffset = [&](double past) {
    return table.contentSize().height + past - table.bounds().height() + table.contentInset().bottom;
  };
  list->script = {{0, true}};
  // The drag has to begin above the end to count, so it starts 100 points short and then goes 10
  // points past.
  table.setContentOffset({0, endOffset(-100)}, false);
  table.delegate()->scrollViewWillBeginDragging(table);
  table.setContentOffset({0, endOffset(10)}, false);
  ASSERT_EQ(list->asks.size(), 1u);
  // Back to rest exactly at the end, which puts the footer's lower edge on the bottom of the
  // screen, 667.
  table.setContentOffset({0, endOffset(0)}, false);
  testkit::updateUI();

  auto footer = list->loadingMoreCell();
  ASSERT_NE(footer, nullptr);
  CGRect row = testkit::frameOnScreen(*footer);
  EXPECT_EQ(row.maxY(), 667);
  auto loading = screenshot("loading");
  EXPECT_TRUE(loading.textInside("正在加载...", row));
  EXPECT_TRUE(loading.textInside("行 19", CGRect::make(0, 64, 375, row.minY() - 64)));
  CGRect spinner = testkit::frameOnScreen(*footer->loadingBar());
  // A rectangle does not contain its own far edges, so the far corner is tested half a point
  // inside.
  EXPECT_TRUE(row.contains({spinner.minX(), spinner.minY()}) && row.contains({spinner.maxX() - 0.5, spinner.maxY() - 0.5}));
  EXPECT_LT(spinner.maxX(), loading.text("正在加载...")->frame.minX());
  EXPECT_TRUE(anyDark(loading, spinner));

  loop().advance(ScriptedRefreshableList::kAnswerDelay);
  testkit::updateUI();
  footer = list->loadingMoreCell();
  auto failed = screenshot("retry");
  // A failed page adds no rows, so the rectangles measured while loading still cover the footer
  // and its spinner.
  EXPECT_TRUE(failed.textInside("点击重试", row));
  EXPECT_FALSE(failed.text("正在加载..."));
  EXPECT_FALSE(anyDark(failed, spinner));
}

}  // namespace
}  // namespace zelvo
