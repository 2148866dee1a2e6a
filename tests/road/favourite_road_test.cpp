/*
 * Follows one item through the star and back: starred on the exercise screen, found in the
 * server's sync reply and on the list page, reopened from that list, unstarred, and then missing
 * from both. serverFavourites asks the server itself while openFavourites reads the list page's
 * script state, so neither side vouches for the other. openFavourites starts from the study tab's
 * bag button, which is why the test goes back to the root before each call.
 */
#include <gtest/gtest.h>

#include "src/practice/screens/my_bag_controller.h"
#include "src/practice/screens/topic_collection_controller.h"
#include "tests/road/road_test.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using nlohmann::json;
using testkit::tap;

// The star of the exercise screen keeps an item in 收藏本 and on the server, and takes it out
// of both again.
class FavouriteRoad : public testkit::RoadTest {
 protected:
  // The qids of the student's favourites of senior maths on the server.
  std::vector<std::string> serverFavourites() {
    std::vector<std::string> qids;
    const auto heard = get("/exer/collection/sync", {{"kemu", "gaozhongshuxue"}, {"collection_type", "timu"}, {"last_id", 0}});
    // Each entry is an array with the qid first; a reply object without add_collections gives an
    // empty list.
    for (const auto& entry : heard.reply.value("add_collections", json::array())) qids.push_back(entry[0]);
    return qids;
  }
  // 收藏本's list page, with the qids it lists.
  std::shared_ptr<TopicCollectionController> openFavourites(std::vector<std::string>& qids) {
    tap(*studyTab()->bagButton());
    std::shared_ptr<MyBagController> notebook;
    EXPECT_TRUE(reach([&] { return (notebook = inFront<MyBagController>()) != nullptr; }));
    if (!notebook) return nullptr;
    loop().advance(1);
    tap(*notebook->tile(MyBagController::kFavoriteTile).container.lock());
    std::shared_ptr<TopicCollectionController> list;
    EXPECT_TRUE(reach([&] { return (list = inFront<TopicCollectionController>()) != nullptr; }));
    if (!list) return nullptr;
    auto& page = *list->webView();
    // The page fills its list by script, so the length read below means nothing until the
    // configuration is there and loading has ended.
    EXPECT_TRUE(waitFor([&] { return page.invokeJSfunction("String(list.config !== null && !list.loading)") == "true"; }));
    // The leading "0" keeps std::stoi from throwing on an empty result and changes no number: "3"
    // is read as "03", still 3, and "" as "0", so no qid is fetched.
    const auto count = std::stoi("0" + page.invokeJSfunction("String(list.items.length)"));
    for (int i = 0; i < count; ++i) qids.push_back(page.invokeJSfunction("String(list.items[" + std::to_string(i) + "].qid)"));
    return list;
  }
  void tapStar(BaseExerciseController& exercise) {
    tap(*exercise.titleIconView()->getTitleIconByIndex(2));
    // The condition holds at once, so this only lets pending requests finish and refreshes the UI;
    // otherwise the server could be asked before the star's request has reached it.
    ASSERT_TRUE(reach([] { return true; }));
  }
};

TEST_F(FavouriteRoad, TheStarAddsTheItemToTheNotebookAndTheServerAndTakesItOut) {
  launch();
  logInWithCode();
  passTheFirstRun();
  const auto chapter = firstChapter();
  auto exercise = tapPencil(chapter);
  ASSERT_TRUE(exercise);
  const auto qid = itemShown(*exercise->webView());
  ASSERT_FALSE(qid.empty());

  tapStar(*exercise);
  EXPECT_TRUE(exercise->isFavorited());
  lookAtExerciseDayAndNight("starred", *exercise, [&](const testkit::ScreenCapture& shot, bool night) {
    EXPECT_TRUE(shot.image(std::string("navigation_fav_button_selected") + (night ? "_night" : "_day")));
  });
  // Beside the account's own favourites.
  auto held = serverFavourites();
  EXPECT_NE(std::find(held.begin(), held.end(), qid), held.end());
  // The count without this item: three held now gives 2, which the server must be back to once the
  // star is tapped again.
  const auto before = held.size() - 1;
  backToRoot();

  // 收藏本 lists it; its entry opens it, starred, and the star takes it out again.
  std::vector<std::string> listed;
  auto list = openFavourites(listed);
  ASSERT_TRUE(list);
  ASSERT_NE(std::find(listed.begin(), listed.end(), qid), listed.end());
  const auto position = std::find(listed.begin(), listed.end(), qid) - listed.begin();
  list->webView()->invokeJSfunction("document.querySelectorAll('#list li')[" + std::to_string(position) + "].click()");
  std::shared_ptr<BaseExerciseController> review;
  ASSERT_TRUE(reach([&] {
    review = inFront<BaseExerciseController>();
    // The first exercise is still held here, so a screen of the right type is not enough: it has
    // to be another controller.
    return review && review != exercise;
  }));
  loop().advance(1);
  EXPECT_EQ(itemShown(*review->webView()), qid);
  ASSERT_TRUE(review->isFavorited());
  tapStar(*review);
  EXPECT_FALSE(review->isFavorited());
  held = serverFavourites();
  EXPECT_EQ(std::find(held.begin(), held.end(), qid), held.end());
  EXPECT_EQ(held.size(), before);
  backToRoot();
  // openFavourites appends to the vector, so the qids of the first look have to go first.
  listed.clear();
  ASSERT_TRUE(openFavourites(listed));
  EXPECT_EQ(std::find(listed.begin(), listed.end(), qid), listed.end());
}

}  // namespace
}  // namespace zelvo
