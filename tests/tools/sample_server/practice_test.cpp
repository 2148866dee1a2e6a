/*
 * Runs the app's practice code against the sample server: item details, the question of the day,
 * favourites, wrong items, and judged answers with their statistics. Apart from the daily
 * question, which comes by callback, the app's classes put what they fetch into stores of their
 * own, so the tests start a pull, call settle and then read the store. Requests name a subject by
 * its text, while the favourites, history and statistics are read by the number ZelvoKemu gives
 * for it.
 */
#include <gtest/gtest.h>

#include "src/curriculum/zelvo_kemu.h"
#include "src/practice/daily_question_proxy.h"
#include "src/practice/exercise_stats.h"
#include "src/practice/favorite_proxy.h"
#include "src/practice/item_detail.h"
#include "src/practice/item_history.h"
#include "tests/tools/sample_server/sample_server_fixture.h"

namespace zelvo {
namespace {

using nlohmann::json;

using SamplePracticeTest = testkit::SampleServerTest;

TEST_F(SamplePracticeTest, ItemDetailsArriveInTheQuestionPagesFormat) {
  // The unknown id travels with two good ones, to show that it neither spoils the batch nor leaves
  // an entry in the cache.
  ItemDetail::fetchItemsDetail({"gz-sx-1001", "gz-wl-2004", "gz-none"}, "gaozhongshuxue");
  settle();
  EXPECT_EQ(ItemDetail::getJSONItem("gz-sx-1001").value()["answer"], 3);
  // An item with several right choices has an array as its answer, where a single choice has a
  // plain number.
  EXPECT_EQ(ItemDetail::getJSONItem("gz-wl-2004").value()["answer"], json::array({2, 3}));
  EXPECT_FALSE(ItemDetail::hasItem("gz-none"));

  // The ids are a JSON array sent as text in one parameter. An unknown id is left out of the
  // reply, hence one entry for two ids.
  const Heard knows = get("/tiku/relevances", {{"json_rids", R"(["k-sx-101","k-none"])"}});
  EXPECT_EQ(knows.reply.size(), 1u);
  EXPECT_EQ(knows.reply["k-sx-101"]["name"], "集合的基本运算");
}

TEST_F(SamplePracticeTest, TodaysQuestionIsAnItemOfTheStage) {
  std::optional<json> entry;
  DailyQuestionProxy::getTodayQuestionWithHandler([&](const json& found) { entry = found; });
  ASSERT_TRUE(loop().runUntil([&] { return entry.has_value(); }));
  // item() gives null for an id the content does not hold.
  EXPECT_NE(server->content().item((*entry)["id"].get<std::string>()), nullptr);
  EXPECT_FALSE((*entry)["description"].get<std::string>().empty());
}

TEST_F(SamplePracticeTest, PulledFavouritesAndWrongItemsAreTheStudentsAndAddsComeBack) {
  logIn();
  const std::int32_t maths = ZelvoKemu::getIntKemu("gaozhongshuxue");
  auto& favourites = FavoriteProxy::defaultProxy();
  favourites.syncFromServer(maths);
  ItemHistory::defaultHistory().syncItemsForKemu(maths);
  settle();
  EXPECT_EQ(favourites.getFavoriteCountForCourse(maths), 1);
  EXPECT_EQ(favourites.getFavoriteQidByIndex(0, maths), "gz-sx-1002");
  // The notebook lists only items whose detail is cached.
  ItemDetail::fetchItemsDetail({"gz-sx-1003"}, "gaozhongshuxue");
  settle();
  EXPECT_EQ(ItemHistory::defaultHistory().getIncorrectIDArray(maths),
            std::vector<std::string>{"gz-sx-1003"});

  // An add reaches the server, and a device that starts afresh pulls it back, newest first.
  favourites.addFavoriteWithQid("gz-sx-1001", maths);
  // The add has to reach the server before the local list is wiped, or there would be nothing to
  // pull back.
  settle();
  // Both calls are needed to play a fresh device: with only the list wiped, the kept mark would
  // make the next pull ask for newer entries alone.
  favourites.wipeAllFavorite();
  favourites.cleanAllLastTimestamp();
  favourites.syncFromServer(maths);
  settle();
  EXPECT_EQ(favourites.getFavoriteCountForCourse(maths), 2);
  EXPECT_EQ(favourites.getFavoriteQidByIndex(0, maths), "gz-sx-1001");
  // A pull from the stored mark brings nothing again.
  EXPECT_TRUE(get("/exer/collection/sync", {{"collection_type", "timu"},
                                            {"kemu", "gaozhongshuxue"},
                                            {"last_id", server->content().items.size() + 100}})
                  .reply["add_collections"]
                  .empty());
}

TEST_F(SamplePracticeTest, AnswersAreJudgedByTheItemAndCountInTheStatistics) {
  logIn();
  struct Case {
    const char* qid;
    // In the cases below 4 reports a choice and 5 a self-assessment.
    int action;
    // For a multiple choice 11 is 8 + 2 + 1, three choices picked, and 3 is 2 + 1, which lacks one
    // of them and is wrong. As a self-assessment 4 counts as correct and 2 does not.
    int value;
    bool correct;
  };
  // Choices by number, multiple choices by the sum of their bits, the rest by self-assessment.
  const Case cases[] = {{"gz-sx-1001", 4, 3, true}, {"gz-sx-1001", 4, 1, false},
                        {"gz-sx-1002", 4, 11, true}, {"gz-sx-1002", 4, 3, false},
                        {"gz-sx-1003", 5, 4, true},  {"gz-sx-1004", 5, 2, false}};
  for (const Case& c : cases) {
    const Heard heard = post("/exer/report_question", {{"_method", "POST"}, {"qid", c.qid},
                                                       {"action", c.action}, {"value", c.value},
                                                       {"kemu", "gaozhongshuxue"}});
    EXPECT_EQ(heard.reply["correct"], c.correct) << c.qid << " " << c.value;
  }
  // A report on an unknown item is refused and must not count either: the total below grows by the
  // six cases only.
  EXPECT_EQ(post("/exer/report_question", {{"qid", "gz-none"}, {"action", 4}, {"value", 1}}).status,
            404);

  ExerciseStats::fetchRemoteData("gaozhong");
  settle();
  const json stats = ExerciseStats::getBasicStats(ZelvoKemu::getIntKemu("gaozhongshuxue"));
  // The figures in the content are the starting point, and the answers of this run come on top.
  const json& base = student()["stats"]["gaozhongshuxue"];
  EXPECT_EQ(stats["total_num"], base["total_num"].get<int>() + 6);
  // Three of the six cases are correct. With 47 right of 94 to start from, the ratio would be (47
  // + 3) / (94 + 6) = 0.5. The tolerance allows for rounding in the division.
  EXPECT_NEAR(stats["total_ratio"].get<double>(),
              (base["right_num"].get<double>() + 3) / (base["total_num"].get<double>() + 6), 1e-9);
}

}  // namespace
}  // namespace zelvo
