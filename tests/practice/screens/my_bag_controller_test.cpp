/*
 * Drives the notebook page as a user would: rows go into the shared history and favourite stores,
 * the page is opened from another screen, its tile labels are read, and a tap is judged by the
 * screen that ends up on top. Rows must be stored before the page opens, because its counts are
 * taken then and a later favourite does not change them. The stage, the theme and both stores are
 * singletons, so they are set up ahead of the page that depends on them. The look tests repeat the
 * check on rendered pixels in both themes.
 */
#include "src/practice/screens/my_bag_controller.h"

#include <gtest/gtest.h>

#include "src/core/net/host_provider.h"
#include "src/curriculum/stage.h"
#include "src/curriculum/zelvo_kemu.h"
#include "src/frame/theme/theme.h"
#include "src/practice/favorite_proxy.h"
#include "src/practice/item_detail.h"
#include "src/practice/screens/topic_collection_controller.h"
#include "tests/practice/screens/practice_screen_test.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using nlohmann::json;
using testkit::tap;

// The page's cached course and the stored rows share this value; with different values the tiles
// would be counting a course that has no rows.
constexpr std::int32_t kMyBagMath = 2;

class NotebookTest : public testkit::PracticeScreenTest {
 protected:
  // Runs before any test body, so each page opens with the junior stage, and the course groups
  // that the tile test looks up come from that same stage.
  NotebookTest() { Stage::defaultStage().setCurrentZelvoStage(StageJunior); }

  // Each call makes a new page and puts it in a new navigation controller. Title and course are
  // set before open(), which settles the screen and so lets the page load with them.
  void openNotebook() {
    page = MyBagController::newInstance();
    page->setTitle("数学本子");
    page->setCachedCourseTitle("数学");
    page->setCachedCourseInt(kMyBagMath);
    open(page);
  }
  // Four answers of mathematics, one wrong, and two favourites, every item's detail cached.
  static void storeRows() {
    // Only i = 0 gets a false fourth argument, so m0 is the wrong answer and m1 to m3 are right:
    // one incorrect row out of four in the history.
    for (int i = 0; i < 4; ++i) {
      const std::string qid = "m" + std::to_string(i);
      ItemDetail::putItem(qid, json{{"id", qid}, {"content", "题目"}}.dump());
      ItemHistory::defaultHistory().addItem(qid, 1, 1, i != 0, 10, "", false, kMyBagMath);
    }
    // The favourites are two rightly answered items, which gives the three lists the sizes 1, 2
    // and 4. As no two sizes match, a tile showing another tile's list is noticed.
    FavoriteProxy::defaultProxy().addFavoriteWithQid("m1", 1780000000, kMyBagMath);
    FavoriteProxy::defaultProxy().addFavoriteWithQid("m2", 1780000100, kMyBagMath);
  }
  // The tile holds its label weakly. An expired label reads as an empty string through textOf, so
  // the comparison fails instead of crashing.
  std::string countOn(MyBagController::Tile tile) const { return textOf(page->tile(tile).countLabel.lock()); }
  // Needs an opened page, since the container is dereferenced straight after the lock. Settling
  // lets a pushed screen arrive before topScreen() is read.
  void tapTile(MyBagController::Tile tile) {
    tap(*page->tile(tile).container.lock());
    settle();
  }

  std::shared_ptr<MyBagController> page;
};

TEST_F(NotebookTest, ShowsTheCountsOfTheStoredRowsOnce) {
  storeRows();
  openNotebook();
  EXPECT_EQ(textOf(page->courseLabel()), "数学本子");
  EXPECT_EQ(countOn(MyBagController::kIncorrectTile), "1");
  EXPECT_EQ(countOn(MyBagController::kFavoriteTile), "2");
  EXPECT_EQ(countOn(MyBagController::kHistoryTile), "4");
  // The offline tile shows dashes in place of a number, even with rows stored.
  EXPECT_EQ(countOn(MyBagController::kOfflineTile), "--");
  // The tiles keep the picture's aspect at 130 points high.
  EXPECT_EQ(page->tile(MyBagController::kFavoriteTile).widthConstraint, 96);
  EXPECT_EQ(page->tile(MyBagController::kFavoriteTile).container.lock()->frame().width(), 96);

  // A third favourite is stored while the page is up, and the label stays at 2: the page does not
  // follow the store once open.
  FavoriteProxy::defaultProxy().addFavoriteWithQid("m3", 1780000200, kMyBagMath);
  settle();
  EXPECT_EQ(countOn(MyBagController::kFavoriteTile), "2");
}

TEST_F(NotebookTest, OpeningPullsTheFavouritesAndTheWrongItems) {
  openNotebook();
  FakeHost::settle();
  std::vector<std::string> collections;
  for (const auto& request : requestsTo("/api/v1/exer/collection/sync")) {
    collections.push_back(paramsOf(request)["collection_type"]);
  }
  // The two requests may come in either order, so the types are sorted before they are compared
  // with an alphabetical list.
  std::sort(collections.begin(), collections.end());
  EXPECT_EQ(collections, (std::vector<std::string>{"timu", "wrong"}));
}

TEST_F(NotebookTest, ATileOpensTheCollectionPageOfItsList) {
  storeRows();
  // The subtype is the number the collection page receives for the list, and it runs against the
  // order of the tiles here: 3, 2, 1. The totals are the list sizes that storeRows() creates.
  struct Case {
    MyBagController::Tile tile;
    int subtype;
    int total;
  };
  for (const Case& c : {Case{MyBagController::kIncorrectTile, 3, 1}, Case{MyBagController::kFavoriteTile, 2, 2},
                        Case{MyBagController::kHistoryTile, 1, 4}}) {
    // A new page for each case puts the notebook back on top; the rows stay stored, so the totals
    // hold for every round.
    openNotebook();
    tapTile(c.tile);
    auto collection = std::dynamic_pointer_cast<TopicCollectionController>(topScreen());
    ASSERT_TRUE(collection) << c.subtype;
    const json& params = collection->params();
    const json& config = params["configParams"];
    EXPECT_EQ(config["type"], 3);
    EXPECT_EQ(config["subtype"], c.subtype);
    EXPECT_EQ(config["kemu"], ZelvoKemu::getStringKemu(kMyBagMath));
    EXPECT_EQ(config["current"], 1);
    EXPECT_EQ(config["total"], c.total);
    EXPECT_EQ(config["host"], HostProvider::globalHost());
    // The subject's first course group.
    const auto groups = Stage::defaultStage().getSubjectsByCourses(kMyBagMath);
    ASSERT_TRUE(groups && !groups->empty());
    // A missing key yields null here and fails the comparison. The const operator[] used for the
    // other fields needs its key to exist.
    EXPECT_EQ(config.value("title", json()), groups->front()["subject_title"]);
    EXPECT_EQ(params.value("kemu_subject_string", json()), groups->front()["subject_id"]);
    EXPECT_EQ(params["kemu_id"], kMyBagMath);
    EXPECT_EQ(params["page_id"], 0);
    EXPECT_EQ(collection->currentCourse(), kMyBagMath);
    EXPECT_TRUE(collection->noTitleSelection());
  }
}

TEST_F(NotebookTest, TheOfflineTileDoesNothing) {
  openNotebook();
  tapTile(MyBagController::kOfflineTile);
  EXPECT_EQ(topScreen(), page);
}

TEST_F(NotebookTest, AtNightThePicturesAreDrawnAtSixtyPerCent) {
  openNotebook();
  EXPECT_EQ(page->courseIcon()->alpha(), 1.0);
  // The theme changes while the page is already open, so the pictures have to react to the switch
  // and not just be built dimmed.
  Theme::defaultThemeManager().changeThemeWithMode(1);
  settle();
  EXPECT_DOUBLE_EQ(page->courseIcon()->alpha(), 0.6);
  for (auto tile : {MyBagController::kIncorrectTile, MyBagController::kOfflineTile}) {
    EXPECT_DOUBLE_EQ(page->tile(tile).background.lock()->alpha(), 0.6);
  }
  // Going back to mode 0 has to restore full alpha, which shows that the dimming is set from the
  // mode and not multiplied in at each change.
  Theme::defaultThemeManager().changeThemeWithMode(0);
  settle();
  EXPECT_EQ(page->courseIcon()->alpha(), 1.0);
}

class NotebookLookTest : public NotebookTest, public ::testing::WithParamInterface<int> {};

// Each tile a book cover: its title and count on the cover's label, the book mark below them.
TEST_P(NotebookLookTest, LooksLikeFourCoversWithTheirCounts) {
  const bool night = GetParam() == ThemeModeNight;
  // Set before the page opens, so here it is built in the theme, unlike in the switching test
  // above.
  Theme::defaultThemeManager().changeThemeWithMode(GetParam());
  storeRows();
  openNotebook();
  auto shot = screenshot(night ? "night" : "day");
  auto wrong = shot.text("错题本");
  auto favourites = shot.text("收藏本");
  auto history = shot.text("做题记录");
  // With counts of 1, 2 and 4, the text 2 can only be the favourites' count.
  auto favouriteCount = shot.text("2");
  ASSERT_TRUE(wrong && favourites && history && favouriteCount);
  EXPECT_NEAR(wrong->frame.midY(), favourites->frame.midY(), 1);
  EXPECT_LT(wrong->frame.maxX(), favourites->frame.minX());
  // The wrong and favourite covers share a row; history starts more than 100 points below them,
  // which puts it in a second row.
  EXPECT_GT(history->frame.minY(), wrong->frame.maxY() + 100);
  EXPECT_GT(favouriteCount->frame.minY(), favourites->frame.maxY());
  EXPECT_TRUE(shot.text("数学本子"));

  const auto tile = testkit::frameOnScreen(*page->tile(MyBagController::kFavoriteTile).container.lock());
  EXPECT_TRUE(shot.textInside("收藏本", tile));
  EXPECT_TRUE(shot.textInside("2", tile));
  // The lowest third of the cover is the book mark's, clear of the words.
  EXPECT_LT(favouriteCount->frame.maxY(), tile.maxY() - 40);
  // The words' colour is the theme's panel colour: they stand on the dark cover by day and on
  // the cover's pale label at night.
  const auto under = shot.pixelAt({tile.midX() + 5, favourites->frame.maxY() + 2});
  // At night a high red value means the pale label. By day, low red with high blue means the dark
  // blue cover.
  if (night) {
    EXPECT_GT(under.r, 0x99);
  } else {
    EXPECT_LT(under.r, 0x40);
    EXPECT_GT(under.b, 0x99);
  }
}

INSTANTIATE_TEST_SUITE_P(DayAndNight, NotebookLookTest, ::testing::Values(ThemeModeDay, ThemeModeNight));

}  // namespace
}  // namespace zelvo
