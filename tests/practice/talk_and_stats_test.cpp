/*
 * Checks how talks are picked and fetched again, and how exercise figures are put together from
 * the server and the local history. The talk tests seed the store through DBProxy, pick through
 * TalkProxy, then look at the requests received and at what the store holds. The statistics tests
 * move the clock between answers, since an answer's time against the fetch and against midnight
 * decides which figures it enters. Fetches finish later than the calls that start them, so
 * settle() comes before their outcome is read.
 */
#include <gtest/gtest.h>

#include "platform/foundation/http_client.h"
#include "src/core/model/db_proxy.h"
#include "src/practice/exercise_stats.h"
#include "src/practice/item_history.h"
#include "src/practice/talk_proxy.h"
#include "tests/practice/practice_test.h"

namespace zelvo {
namespace {

using nlohmann::json;

constexpr const char* kTalk = "/cdn/api/v1/users/talk";

class TalkProxyTest : public testkit::PracticeTest {
 protected:
  // Talks read "talk 0", "talk 1" and so on, while the one article reads "article", so a pick's
  // text tells which list it came from.
  void storeTalks(int count) {
    json talks = json::array();
    for (int i = 0; i < count; ++i) talks.push_back({{"content", "talk " + std::to_string(i)}});
    DBProxy::update_data_withKey("mobile_talk_content", talks.dump());
    DBProxy::update_data_withKey("mobile_article_content", R"([{"content":"article"}])");
  }
};

TEST_F(TalkProxyTest, PicksFromEitherListAtEvenOdds) {
  storeTalks(3);
  int articles = 0;
  constexpr int kPicks = 200;
  for (int i = 0; i < kPicks; ++i) {
    auto talk = TalkProxy::getNextTalk(TalkProxy::kTalks | TalkProxy::kArticles);
    ASSERT_TRUE(talk);
    if ((*talk)["content"] == "article") ++articles;
  }
  // Three talks stand against one article. A pick over the joined four would give about 50
  // articles in 200 and miss the lower bound of 60, while choosing the list first at even odds
  // gives about 100.
  EXPECT_GT(articles, kPicks * 3 / 10);
  EXPECT_LT(articles, kPicks * 7 / 10);
  EXPECT_EQ(TalkProxy::getNextTalk(TalkProxy::kArticles).value()["content"], "article");
  EXPECT_EQ(TalkProxy::getNextStringTalk().value().rfind("talk ", 0), 0u);
  settle();
}

TEST_F(TalkProxyTest, TheThirtyFirstPickOfTenTalksFetchesAgain) {
  storeTalks(10);
  server.on("GET", kTalk).json({{"talks", {{{"content", "new"}}}}});
  // Thirty picks are three rounds of the ten talks. The stored offset counts them, and the pick
  // after them starts the fetch.
  for (int pick = 1; pick <= 30; ++pick) TalkProxy::getNextStringTalk();
  EXPECT_EQ(platform::HttpClient::shared().pendingCount(), 0u);
  EXPECT_EQ(DBProxy::get_string_withKey("mobile_talk_offset"), "30");
  TalkProxy::getNextStringTalk();
  settle();
  auto fetches = requestsTo(kTalk);
  ASSERT_EQ(fetches.size(), 1u);
  EXPECT_EQ(paramsOf(fetches[0]),
            (std::map<std::string, std::string>{{"_method", "GET"}, {"count", "100"}}));
  EXPECT_EQ(DBProxy::get_string_withKey("mobile_talk_offset"), "0");
  EXPECT_EQ(DBProxy::get_string_withKey("mobile_talk_content"), R"([{"content":"new"}])");
  // The talks already in memory stay for this process.
  EXPECT_EQ(TalkProxy::getNextStringTalk().value().rfind("talk ", 0), 0u);
  // Drops the talks held in memory, so the next pick has to read the stored list, which the fetch
  // has replaced.
  restartProcess();
  EXPECT_EQ(TalkProxy::getNextStringTalk(), "new");
  settle();
}

TEST_F(TalkProxyTest, NothingToPickStartsOneFetchPerTenSeconds) {
  DBProxy::update_data_withKey("mobile_talk_content", "[]");
  DBProxy::update_data_withKey("mobile_article_content", "[]");
  server.on("GET", kTalk).status(503);
  EXPECT_EQ(TalkProxy::getNextStringTalk(), std::nullopt);
  settle();
  EXPECT_EQ(requestsTo(kTalk).size(), 1u);
  // A failed fetch holds its lock until it lapses.
  EXPECT_EQ(TalkProxy::getNextStringTalk(), std::nullopt);
  EXPECT_EQ(platform::HttpClient::shared().pendingCount(), 0u);
  clock().advance(std::chrono::seconds(10));
  EXPECT_EQ(TalkProxy::getNextStringTalk(), std::nullopt);
  settle();
  EXPECT_EQ(requestsTo(kTalk).size(), 2u);
}

class ExerciseStatsTest : public testkit::PracticeTest {};

TEST_F(ExerciseStatsTest, WithNothingStoredEveryFigureIsZero) {
  EXPECT_EQ(ExerciseStats::getBasicStats(1), (json{{"total_num", 0},
                                                   {"total_ratio", 0.0},
                                                   {"percentage_rank", "0.00"},
                                                   {"daily_num", 0},
                                                   {"daily_ratio", 0.0}}));
}

TEST_F(ExerciseStatsTest, ServerFiguresMergeWithAnswersSinceTheFetch) {
  standAt(2026, 6, 5, 20, 0);
  // Answered an hour before the fetch, so it must stay out of the sum: the total is 8 + 2 = 10,
  // not 11.
  ItemHistory::defaultHistory().addChoiceItem("before", 1, false, 1, "", 1);
  server.on("GET", "/api/v1/exer/report/detail")
      .json(
          {{"gaozhongshuxue",
            {{"total_num", 8}, {"total_ratio", 0.5}, {"percentage_rank", "12.5"}, {"extra", 1}}}});
  standAt(2026, 6, 5, 21, 0);
  ExerciseStats::fetchAllRemoteData();
  settle();
  EXPECT_EQ(paramsOf(requestsTo("/api/v1/exer/report/detail")[0])["kemu"], "gaozhong");
  EXPECT_EQ(DBProxy::get_string_withKey("exe_stats_ts"), "2026-06-05 21:00:00");

  standAt(2026, 6, 5, 22, 0);
  ItemHistory::defaultHistory().addChoiceItem("yesterday", 1, true, 1, "", 1);
  standAt(2026, 6, 6, 9, 0);
  ItemHistory::defaultHistory().addChoiceItem("today", 1, true, 1, "", 1);
  settle();
  auto stats = ExerciseStats::getBasicStats(1);
  EXPECT_EQ(stats["total_num"], 10);
  // 8 at 0.5 is 4 right, and the two right answers since then make 6 of 10, or 0.6.
  EXPECT_DOUBLE_EQ(stats["total_ratio"].get<double>(), (8 * 0.5 + 2 * 1.0) / 10);
  EXPECT_EQ(stats["percentage_rank"], "12.5");
  EXPECT_EQ(stats["extra"], 1);
  // Only the answer of 6 June counts for the day; the one from 22:00 the evening before goes into
  // the total alone.
  EXPECT_EQ(stats["daily_num"], 1);
  EXPECT_EQ(stats["daily_ratio"], 1.0);

  // Clearing drops the server's figures but keeps the fetch time, so "before" is still left out
  // and the total is 2, not 3.
  ExerciseStats::clearData();
  EXPECT_EQ(DBProxy::get_string_withKey("exe_stats_ts"), "2026-06-05 21:00:00");
  stats = ExerciseStats::getBasicStats(1);
  EXPECT_EQ(stats["total_num"], 2);
  EXPECT_EQ(stats["percentage_rank"], "0.00");
  EXPECT_FALSE(stats.contains("extra"));
}

}  // namespace
}  // namespace zelvo
