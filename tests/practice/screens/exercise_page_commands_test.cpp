/*
 * Plays the page's side of the exercise screen's bridge and checks replies, stored state and the
 * screens that get opened. The constructor fills the history, favourites and practice stores with
 * a few known items, and each test opens a screen whose launch selects one of those sources.
 * Commands that need the server run against canned answers, and the test settles the fake host
 * before it looks at the outcome. Since the stores are shared by the screens within a test, the
 * order of the cases matters where one consumes or caches an item.
 */
#include <gtest/gtest.h>

#include "src/core/model/db_proxy.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/curriculum/stage.h"
#include "src/curriculum/zelvo_kemu.h"
#include "src/practice/daily_question_proxy.h"
#include "src/practice/favorite_proxy.h"
#include "src/practice/item_detail.h"
#include "src/practice/item_history.h"
#include "src/practice/item_store.h"
#include "tests/practice/screens/exercise_fixture.h"

namespace zelvo {
namespace {

using nlohmann::json;
using Ids = std::vector<std::string>;

constexpr std::int32_t kMath = 1;
constexpr const char* kTopic = "集合";
constexpr const char* kGaopin = "/api/v1/exer/gaopin";

// Stores the item as JSON text under its id. The extra keys come along, but "id" and "content" are
// written last and replace any given there.
void cacheItem(const std::string& qid, json extra = json::object()) {
  extra["id"] = qid;
  extra["content"] = "题目";
  ItemDetail::putItem(qid, extra.dump());
}

class ExercisePageCommandsTest : public testkit::ExerciseTest {
 protected:
  ExercisePageCommandsTest() {
    ZelvoUserDefaults::insertBool(false, "first_visit_exercise_page");
    // History, newest first: h3, h2 (the one wrong item), h1.
    std::uint64_t at = 1780000000000;
    for (const auto& [qid, right] : std::vector<std::pair<std::string, bool>>{{"h1", true}, {"h2", false}, {"h3", true}}) {
      cacheItem(qid);
      // The time is raised by 1000 before each call, so h1 gets 1780000001000 and h3 gets
      // 1780000003000, the newest.
      ItemHistory::defaultHistory().addItem(qid, 1, 1, right, 10, at += 1000, "", false, kMath);
    }
    // Favourites, newest first: f2, f1.
    FavoriteProxy::defaultProxy().addFavoriteWithQid("f1", 1780000000000, kMath);
    // One second later than f1, which puts f2 first.
    FavoriteProxy::defaultProxy().addFavoriteWithQid("f2", 1780000001000, kMath);
    // Kept under course, topic and task type. A launch finds the list only when all three agree,
    // as those made by practice() do.
    ItemStore::storeData(kMath, kTopic, 287, json{"p1", "p2", "p3", "p4", "p5"});
  }

  // Leaves "current" out of the config, so the screen has no position to carry in it.
  static json practice(json extra = json::object()) {
    extra["kemu_subject_string"] = kTopic;
    return launch(1, 4, {{"tasktype", 287}}, extra);
  }
  // The subtype picks the source: 1 the history, 2 the favourites, 3 the wrong items. A current of
  // 1 stands for the newest entry.
  static json review(std::int64_t subtype, std::int64_t current, std::int64_t total = 5) {
    return launch(3, subtype, {{"current", current}, {"total", total}});
  }
};

// Fixes the order of precedence: a given list wins over "next_qid", and "next_qid" wins over the
// stores.
TEST_F(ExercisePageCommandsTest, TheNextItemComesFromTheListTheNotebookOrThePracticeStore) {
  struct Case {
    const char* name;
    json launch;
    std::optional<Ids> questions;
    std::optional<std::string> qid;
  };
  // Positions count from 1: current 2 in a, b, c gives b, and current 3 in a list of two gives no
  // item. The wrong items hold only h2, so position 2 is already past their end; history position
  // 3 is the oldest, h1.
  const std::vector<Case> cases = {
      {"given list", launch(2, 0, {{"current", 2}, {"total", 3}}), Ids{"a", "b", "c"}, "b"},
      {"given list past its end", launch(2, 0, {{"current", 3}, {"total", 3}}), Ids{"a", "b"}, std::nullopt},
      {"given list over a fixed id", launch(2, 0, {{"current", 1}}, {{"next_qid", "z"}}), Ids{"a", "b"}, "a"},
      {"fixed list without ids", launch(2, 0, {{"current", 1}}), std::nullopt, std::nullopt},
      {"wrong items", review(3, 1), std::nullopt, "h2"},
      {"wrong items past the end", review(3, 2), std::nullopt, std::nullopt},
      {"favourites", review(2, 1), std::nullopt, "f2"},
      {"favourites past the end", review(2, 3), std::nullopt, std::nullopt},
      {"history", review(1, 3), std::nullopt, "h1"},
      {"practice", practice(), std::nullopt, "p1"},
      {"fixed id over the stores", practice({{"next_qid", "n1"}}), std::nullopt, "n1"},
      {"review with a fixed id", launch(3, 3, {{"current", 1}}, {{"next_qid", "n2"}}), std::nullopt, "n2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto exercise = open(c.launch, c.questions);
    auto answer = nextQuestion(*exercise->webView());
    // "eid" is there with or without an item, while "qid" is left out when there is none and is
    // not sent as null.
    json expected = {{"eid", ""}};
    if (c.qid) expected["qid"] = *c.qid;
    EXPECT_EQ(answer, expected);
    EXPECT_EQ(exercise->currentQid(), c.qid);
  }
  // The fixed id did not keep practice from taking its item off the list.
  EXPECT_EQ(ItemStore::queryOneRecord(kMath, kTopic, 287)->offset, 2);
}

TEST_F(ExercisePageCommandsTest, AnEmptyPracticeListAnswersWithoutAnItemAndAsksForMore) {
  server.on("GET", kGaopin).json({{"status", 200}, {"results", json::array()}});
  // The constructor stores a list only for the other topic, so this one has nothing to hand out
  // and the screen has to ask the server.
  auto exercise = open(launch(1, 4, {{"tasktype", 287}}, {{"kemu_subject_string", "函数"}}));
  EXPECT_EQ(nextQuestion(*exercise->webView()), (json{{"eid", ""}}));
  // The request is made in the background; without settling, the count could be read too early.
  FakeHost::settle();
  EXPECT_EQ(requestsTo(kGaopin).size(), 1u);
}

TEST_F(ExercisePageCommandsTest, TheFavouriteIconFollowsEachItem) {
  auto exercise = open(review(2, 1));
  // Looks the icon up anew on each call, so it reads the image that is set after the item has
  // changed.
  auto iconName = [&] { return exercise->titleIconView()->getTitleIconByIndex(2)->icon()->image()->name(); };
  nextQuestion(*exercise->webView());
  // f2 was stored as a favourite, while p1 in the second half exists only in the practice list.
  EXPECT_TRUE(exercise->isFavorited());
  EXPECT_EQ(iconName(), "navigation_fav_button_selected_day");

  auto practising = open(practice());
  nextQuestion(*practising->webView());
  EXPECT_FALSE(practising->isFavorited());
  EXPECT_EQ(practising->titleIconView()->getTitleIconByIndex(2)->icon()->image()->name(),
            "navigation_fav_button_normal_day");
}

TEST_F(ExercisePageCommandsTest, MovesCarryTheNewPositionIntoThePageConfig) {
  auto exercise = open(review(1, 2));
  // The position goes 2, 3, 4 and back to 3, and the config sent to the page has to follow it.
  exercise->fetchNext();
  exercise->fetchNext();
  exercise->fetchLast();
  auto config = send(*exercise->webView(), "getPageConfig");
  ASSERT_EQ(config.size(), 1u);
  EXPECT_EQ(json::parse(config[0].get<std::string>())["current"], 3);
  EXPECT_EQ(exercise->currentQuestion(), 3);

  // Without a position only the list moves.
  auto practising = open(practice());
  practising->fetchLast();
  EXPECT_EQ(practising->currentQuestion(), 1);
  // A move must not add a "current" key to a config that had none.
  EXPECT_FALSE(practising->configParams().contains("current"));
}

TEST_F(ExercisePageCommandsTest, TheDailyQuestionArrivesAfterAReloadAndStaysFixed) {
  constexpr const char* kDetails = "/api/v1/tiku/questions";
  server.on("GET", "/api/v1/exer/daily")
      .json({{"status", 200}, {"results", {{"20260606", {{"id", "d1"}, {"description", "今日"}}}}}});
  server.on("GET", kDetails).json({{"status", 200}, {"questions", {{{"id", "d1"}, {"content", "今日之题"}}}}});
  // On a fresh install the screen fetches the item first and reloads the page when it has
  // landed; once cached, the item reloads the page at once.
  for (const bool cached : {false, true}) {
    SCOPED_TRACE(cached ? "cached" : "fresh install");
    EXPECT_EQ(ItemDetail::hasItem("d1"), cached);
    auto exercise = open(launch(1, 2, {{"tasktype", 4}, {"current", 0}, {"total", 0}}, {{"exercise_type", "single"}}));
    auto& host = hostOf(*exercise->webView());
    // Requests add up over both passes, so each pass checks only its own increase: one for the
    // fresh install, none once cached.
    const auto detailsAsked = requestsTo(kDetails).size();
    // The item is not known yet, so the command gets no reply; the reloaded page asks again.
    EXPECT_TRUE(send(*exercise->webView(), "getNextQuestionId").empty());
    FakeHost::settle();
    loop().runPending();
    // One load from opening the screen and one from the reload.
    ASSERT_EQ(host.loads().size(), 2u);
    EXPECT_EQ(requestsTo(kDetails).size(), detailsAsked + (cached ? 0 : 1));
    EXPECT_TRUE(ItemDetail::hasItem("d1"));
    EXPECT_EQ(loadedPage(*exercise->webView()), "test_light.html");
    EXPECT_EQ(exercise->params()["next_qid"], "d1");
    EXPECT_EQ(exercise->params()["description"], "今日");
    EXPECT_EQ(nextQuestion(*exercise->webView()), (json{{"qid", "d1"}, {"eid", ""}}));
    // Asking a second time gives d1 again: the fixed id is not used up the way a list entry is.
    EXPECT_EQ(nextQuestion(*exercise->webView()), (json{{"qid", "d1"}, {"eid", ""}}));
  }
  // The second pass takes the daily entry from local storage, so the server is asked only once.
  EXPECT_EQ(requestsTo("/api/v1/exer/daily").size(), 1u);
}

TEST_F(ExercisePageCommandsTest, ADailyEntryOfTheWrongShapeLeavesThePageWaiting) {
  // A bare string, a number, an object whose id is not a string, and an object without an id. None
  // of them yields a usable item id.
  const json entries[] = {"d1", 7, {{"id", json::array()}}, {{"description", "今日"}}};
  for (const auto& entry : entries) {
    SCOPED_TRACE(entry.dump());
    server.on("GET", "/api/v1/exer/daily").json({{"status", 200}, {"results", {{"20260606", entry}}}});
    // Removes the stored entry, because otherwise the next case would read the previous answer and
    // never ask the server for its own.
    DBProxy::remove_data_withKey(DailyQuestionProxy::formedKey("dailyquestions_key"));
    auto exercise = open(launch(1, 2, {{"tasktype", 4}, {"current", 0}, {"total", 0}}, {{"exercise_type", "single"}}));
    EXPECT_TRUE(send(*exercise->webView(), "getNextQuestionId").empty());
    FakeHost::settle();
    loop().runPending();
    // Only the load from opening is there: with no id there is nothing to reload the page for.
    EXPECT_EQ(hostOf(*exercise->webView()).loads().size(), 1u);
    EXPECT_FALSE(exercise->params().contains("next_qid"));
  }
  EXPECT_TRUE(requestsTo("/api/v1/tiku/questions").empty());
}

TEST_F(ExercisePageCommandsTest, ListEntriesAndSimilarItemsOpenNewExerciseScreens) {
  auto exercise = open(review(3, 1, 7));
  settle();
  // The arguments are the item id and its index from 0. Index 4 becomes "current" 5 in the new
  // screen, while the total of 7 is carried over.
  EXPECT_FALSE(send(*exercise->webView(), "openDetail", {"h2", 4}).size());
  settle();
  auto detail = std::dynamic_pointer_cast<BaseExerciseController>(navigation->topViewController());
  ASSERT_NE(detail, nullptr);
  // Without this check a command that opened nothing would leave the old screen on top and be
  // compared instead.
  ASSERT_NE(detail, exercise);
  auto table = Stage::defaultStage().getCoursesAndSubjects();
  EXPECT_EQ(detail->params(), (json{{"configParams",
                                     {{"type", 3},
                                      {"subtype", 3},
                                      {"kemu", ZelvoKemu::getStringKemu(kMath)},
                                      {"title", table->at(kMath)["kemu_title"]},
                                      {"current", 5},
                                      {"total", 7}}},
                                    {"kemu_id", kMath},
                                    {"page_id", 0}}));
  navigation->popViewControllerAnimated(false);
  settle();

  // Stores h2 again, now with two related ids. Asking for the next item then makes h2 the current
  // one, which the similar-items command works from.
  cacheItem("h2", {{"brother_ids", {"b1", "b2"}}});
  nextQuestion(*exercise->webView());
  // With subject 0 the new launch is expected to name the first group of the course.
  ZelvoUserDefaults::setCurrentSubjectById(0);
  send(*exercise->webView(), "showSimilarQuestions");
  settle();
  auto similar = std::dynamic_pointer_cast<BaseExerciseController>(navigation->topViewController());
  ASSERT_NE(similar, nullptr);
  ASSERT_NE(similar, exercise);
  auto groups = Stage::defaultStage().getSubjectsByCourses(kMath);
  // The total of 2 is the number of related ids, and the new screen starts at position 1 of that
  // list.
  EXPECT_EQ(similar->params(), (json{{"configParams",
                                      {{"type", 2},
                                       {"subtype", 0},
                                       {"kemu", ZelvoKemu::getStringKemu(kMath)},
                                       {"title", "相似题"},
                                       {"current", 1},
                                       {"total", 2},
                                       {"host", server.baseURL()}}},
                                     {"kemu_id", kMath},
                                     {"kemu_subject_string", (*groups)[0]["subject_id"]},
                                     {"page_id", 0}}));
  EXPECT_EQ(similar->questions(), (Ids{"b1", "b2"}));
  EXPECT_EQ(similar->exerciseType(), 3);
  EXPECT_EQ(nextQuestion(*similar->webView()), (json{{"qid", "b1"}, {"eid", ""}}));
}

// Only practice with a target counts. 14 answered becomes 15, leaving 20 - 15 = 5; past the
// target, 10 - 13 would be negative and is held at 0.
TEST_F(ExercisePageCommandsTest, FinishedPracticeItemsCountTowardsTodaysPlan) {
  struct Case {
    const char* name;
    json launch;
    std::int64_t target, answered;
    std::int64_t answeredAfter, unansweredAfter, countedHere;
  };
  const std::vector<Case> cases = {
      {"practice", practice(), 20, 14, 15, 5, 1},
      {"past the target", practice(), 10, 12, 13, 0, 1},
      {"review", review(3, 1), 20, 14, 14, 6, 0},
      {"no target", practice(), 0, 3, 3, 6, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ZelvoUserDefaults::setPlanTargetAnswerCount(c.target);
    ZelvoUserDefaults::setPlanAnswerCount(c.answered);
    // The starting value 6 differs from the results of the counting cases, so a case that must
    // change nothing can be told from one that recalculated.
    ZelvoUserDefaults::setPlanUnanswerCount(6);
    auto exercise = open(c.launch);
    send(*exercise->webView(), "finishQuestion");
    EXPECT_EQ(ZelvoUserDefaults::getPlanAnswerCount(), c.answeredAfter);
    EXPECT_EQ(ZelvoUserDefaults::getPlanUnanswerCount(), c.unansweredAfter);
    EXPECT_EQ(exercise->currentAnswerCount(), c.countedHere);
  }
}

// Only the page config and next item commands stop at the screen. The others go on to the common
// handler, including those the screen itself acts on, such as "openDetail".
TEST_F(ExercisePageCommandsTest, OnlyTheScreensOwnCommandsAreKeptFromTheCommonOnes) {
  auto exercise = open(review(2, 1));
  for (const char* name : {"getPageConfig", "getNextQuestionId", "openDetail", "getFavorite", "showSimilarQuestions",
                           "finishQuestion", "getQuestionDetail", "getTalk"}) {
    // The arguments are a JSON null and 0, sent alike to all commands; here only the passing on is
    // checked, not the replies.
    send(*exercise->webView(), name, {json(), 0});
  }
  settle();
  std::vector<std::string> passedOn;
  for (const auto& message : common) passedOn.push_back(message["function"]);
  // Compared as an ordered list, so a command passed on twice or out of turn fails as well.
  EXPECT_EQ(passedOn, (Ids{"openDetail", "getFavorite", "showSimilarQuestions", "finishQuestion",
                           "getQuestionDetail", "getTalk"}));
  // The list page's first page of favourites.
  auto page = send(*exercise->webView(), "getFavorite", {json(), 10});
  ASSERT_EQ(page.size(), 1u);
  ASSERT_TRUE(page[0].is_string());
  EXPECT_TRUE(json::parse(page[0].get<std::string>()).is_array());
}

}  // namespace
}  // namespace zelvo
