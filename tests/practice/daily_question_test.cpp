/*
 * Checks where the question of the day comes from: the set stored for the current stage if it has
 * an entry for today, otherwise the server. A fetched set is stored under the stage's key and then
 * answers later requests. The fixture fixes the clock, and each test prepares the cache or the
 * server's reply before asking and then looks at what the handler got and which requests were
 * sent.
 */
#include <gtest/gtest.h>

#include "src/core/model/db_proxy.h"
#include "src/curriculum/stage.h"
#include "src/practice/daily_question_proxy.h"
#include "tests/practice/practice_test.h"

namespace zelvo {
namespace {

using nlohmann::json;

constexpr const char* kDaily = "/api/v1/exer/daily";
const json kEntryA = {{"id", "qa"}, {"description", "一月一日"}};
const json kEntryB = {{"id", "qb"}, {"description", "一月二日"}, {"image", "b.png"}};

class DailyQuestionTest : public testkit::PracticeTest {
 protected:
  // Still 1 January in UTC: "today" is the local date.
  DailyQuestionTest() { standAt(2026, 1, 2, 7, 0); }

  // Every entry the handler was given.
  std::vector<json> ask() {
    // A list and not a single value, so that a handler called twice or not at all can be told
    // apart from one called once.
    std::vector<json> given;
    DailyQuestionProxy::getTodayQuestionWithHandler(
        [&](const json& entry) { given.push_back(entry); });
    settle();
    return given;
  }
  // `status` is the field inside the JSON body; the HTTP status is not changed by it.
  void serverSet(const json& results, int status = 200) {
    server.on("GET", kDaily).json({{"status", status}, {"results", results}});
  }
};

TEST_F(DailyQuestionTest, TodayInTheCacheIsGivenWithoutARequest) {
  // Sets are stored as JSON text with dates as keys. Both days are present, so taking the date in
  // UTC would give `kEntryA` and fail the test.
  DBProxy::update_data_withKey("dailyquestions_key-gaozhong",
                               json{{"20260101", kEntryA}, {"20260102", kEntryB}}.dump());
  EXPECT_EQ(ask(), std::vector<json>{kEntryB});
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(DailyQuestionTest, AnEmptyCacheFetchesStoresAndGivesToday) {
  serverSet({{"20260102", kEntryB}});
  EXPECT_EQ(ask(), std::vector<json>{kEntryB});
  auto sent = requestsTo(kDaily);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(paramsOf(sent[0]), (std::map<std::string, std::string>{{"kemu", "gaozhongshuxue"},
                                                                   {"stage", "gaozhong"}}));
  // Only the "results" part is stored, not the reply around it.
  EXPECT_EQ(DBProxy::get_string_withKey("dailyquestions_key-gaozhong"),
            json({{"20260102", kEntryB}}).dump());
  // The stored set now answers without the server.
  EXPECT_EQ(ask(), std::vector<json>{kEntryB});
  EXPECT_EQ(requestsTo(kDaily).size(), 1u);
}

TEST_F(DailyQuestionTest, ASetWithoutTodayGivesItsFirstEntry) {
  // The stored set has no entry for 2 January, so the server is asked, and its set has none
  // either. JSON objects keep their keys sorted, so the first entry is the one with the earliest
  // date, 20251230.
  DBProxy::update_data_withKey("dailyquestions_key-gaozhong", json{{"20251231", kEntryA}}.dump());
  serverSet({{"20251230", kEntryB}, {"20251231", kEntryA}});
  EXPECT_EQ(ask(), std::vector<json>{kEntryB});
  EXPECT_EQ(requestsTo(kDaily).size(), 1u);
  // An empty set has no first entry to fall back on, so the handler is not called.
  serverSet(json::object());
  EXPECT_EQ(ask(), std::vector<json>{});
}

TEST_F(DailyQuestionTest, EachStageHasItsOwnSetAndRequest) {
  Stage::defaultStage().setCurrentZelvoStage(StageJunior);
  serverSet({{"20260102", kEntryA}});
  EXPECT_EQ(ask(), std::vector<json>{kEntryA});
  EXPECT_EQ(
      paramsOf(requestsTo(kDaily)[0]),
      (std::map<std::string, std::string>{{"kemu", "chuzhongshuxue"}, {"stage", "chuzhong"}}));
  EXPECT_TRUE(DBProxy::get_string_withKey("dailyquestions_key-chuzhong"));

  // The default stage shares its key and its course with "gaozhong". The set just stored for the
  // other stage must not answer here, so a second request goes out.
  Stage::defaultStage().setCurrentZelvoStage(StageDefault);
  EXPECT_EQ(DailyQuestionProxy::formedKey("dailyquestions_key"), "dailyquestions_key-gaozhong");
  serverSet({{"20260102", kEntryB}});
  EXPECT_EQ(ask(), std::vector<json>{kEntryB});
  EXPECT_EQ(paramsOf(requestsTo(kDaily)[1])["kemu"], "gaozhongshuxue");
}

TEST_F(DailyQuestionTest, AFailedFetchStoresNothingAndCallsNothing) {
  // Three ways to fail: a bad status in the body under a good HTTP status, the reverse, and a good
  // reply without "results".
  serverSet({{"20260102", kEntryB}}, 500);
  EXPECT_EQ(ask(), std::vector<json>{});
  server.on("GET", kDaily)
      .status(502)
      .json({{"status", 200}, {"results", {{"20260102", kEntryB}}}});
  EXPECT_EQ(ask(), std::vector<json>{});
  server.on("GET", kDaily).json({{"status", 200}});
  EXPECT_EQ(ask(), std::vector<json>{});
  EXPECT_EQ(DBProxy::get_string_withKey("dailyquestions_key-gaozhong"), std::nullopt);
}

}  // namespace
}  // namespace zelvo
