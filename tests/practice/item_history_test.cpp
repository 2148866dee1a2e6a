/*
 * Records answers through the shared ItemHistory and checks both of its effects: the row written
 * to the itemhistoryx table and the requests sent to the fake server. A call writes its row at
 * once and leaves its requests pending until settle() lets the replies arrive, so pendingCount()
 * is read before settling and the sync flag after it. The later tests build on this to cover
 * self-assessment, resending, daily figures, listings and the pull of wrong items. The server's
 * request log grows across a test, which is why several tests clear it before the step they count.
 */
#include "src/practice/item_history.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/foundation/http_client.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "tests/practice/practice_test.h"

namespace zelvo {
namespace {

using nlohmann::json;

constexpr const char* kReport = "/api/v1/exer/report_question";
constexpr const char* kWrongAdd = "/api/v1/exer/collection/add";
// Subject 1 goes out in requests as the kemu name gaozhongshuxue, as the expected parameters below
// show.
constexpr std::int32_t kMath = 1;

class ItemHistoryTest : public testkit::PracticeTest {
 protected:
  ItemHistory& history() { return ItemHistory::defaultHistory(); }

  // type, answer, correct, sync of the qid's row; empty when there is none.
  std::string row(const std::string& qid) {
    // Joining the columns lets one string compare the whole row. A null in one of them would turn
    // the joined value into null, which column() shows as "NULL". The qid is pasted into the SQL,
    // so test qids must not contain a quote.
    auto rows = column(
        "SELECT type || ',' || answer || ',' || correct || ',' || sync FROM "
        "itemhistoryx WHERE qid = '" +
        qid + "'");
    // Duplicate rows of a qid would not show here, since the first is taken; rowCount() covers
    // that case.
    return rows.empty() ? "" : rows.front();
  }
  std::int64_t rowCount() { return std::stoll(column("SELECT COUNT(*) FROM itemhistoryx")[0]); }

  // The history takes times in milliseconds, while the test clock counts in seconds.
  std::uint64_t nowMs() const {
    return static_cast<std::uint64_t>(platform::clock().wallNowSeconds() * 1000);
  }

  std::vector<std::string> reportedQids() {
    std::vector<std::string> qids;
    // A report without a qid would appear as an empty string, so it still upsets the expected
    // list.
    for (auto& request : requestsTo(kReport)) qids.push_back(paramsOf(request)["qid"]);
    return qids;
  }

  // A second call replaces the earlier reply, which lets a test fail a report first and accept it
  // later.
  void answerReportsWith(int httpStatus, json body) {
    server.on("POST", kReport).status(httpStatus).json(body);
  }
};

TEST_F(ItemHistoryTest, EachFormStoresItsTypeAnswerAndCorrectFlag) {
  struct Case {
    const char* qid;
    // Lambdas without captures convert to this plain function pointer, so one table can drive
    // methods and overloads with different argument lists.
    std::int64_t (*record)(ItemHistory&, const char* qid);
    const char* row;  // type,answer,correct,sync
    // Choice and multiple answers are reported as they are stored. Fill-in and written answers are
    // stored with sync 0 but send nothing until syncItemInDB() is called for them.
    bool reportedAtOnce;
  } cases[] = {
      {"c-right",
       [](ItemHistory& h, const char* q) { return h.addChoiceItem(q, 2, true, 30, "", kMath); },
       "1,2,1,0", true},
      {"c-wrong",
       [](ItemHistory& h, const char* q) { return h.addChoiceItem(q, 4, false, 30, "", kMath); },
       "1,4,0,0", true},
      {"m-any",
       [](ItemHistory& h, const char* q) { return h.addMultiple(q, 1234, true, 5, "", kMath); },
       "4,1234,1,0", true},
      {"m-neg",
       [](ItemHistory& h, const char* q) { return h.addMultiple(q, -3, false, 5, "", kMath); },
       "4,-3,0,0", true},
      {"f-2", [](ItemHistory& h, const char* q) { return h.addFillinItem(q, 2, 10, "", kMath); },
       "2,2,0,0", false},
      {"f-3", [](ItemHistory& h, const char* q) { return h.addFillinItem(q, 3, 10, "", kMath); },
       "2,3,1,0", false},
      {"f-plain", [](ItemHistory& h, const char* q) { return h.addFillinItem(q, 10, "", kMath); },
       "2,1,1,0", false},
      {"a-4", [](ItemHistory& h, const char* q) { return h.addAnswerItem(q, 4, 10, "", kMath); },
       "3,4,1,0", false},
      {"a-plain", [](ItemHistory& h, const char* q) { return h.addAnswer(q, 10, "", kMath); },
       "3,1,1,0", false},
  };
  for (auto& c : cases) {
    const std::int64_t result = c.record(history(), c.qid);
    // Fill-in codes decide the correct flag: 2 is stored as 0 and 3 as 1. The overloads without a
    // code store answer 1 as correct, as f-plain and a-plain show.
    EXPECT_EQ(row(c.qid), c.row) << c.qid;
    if (c.reportedAtOnce) {
      EXPECT_EQ(std::to_string(result),
                column(std::string("SELECT id FROM itemhistoryx WHERE qid = '") + c.qid + "'")[0])
          << c.qid;
    } else {
      // Here -1 does not mean refusal, because the row was found just above. A caller cannot tell
      // a stored fill-in from a refused one by this value.
      EXPECT_EQ(result, -1) << c.qid;
    }
  }
  settle();
  auto reported = reportedQids();
  // The test does not depend on the order in which the reports reach the server.
  std::sort(reported.begin(), reported.end());
  EXPECT_EQ(reported, (std::vector<std::string>{"c-right", "c-wrong", "m-any", "m-neg"}));
  // An empty task id is kept as empty text; a null would read back as "NULL".
  EXPECT_EQ(column("SELECT eid FROM itemhistoryx WHERE qid = 'c-right'"),
            std::vector<std::string>{""});
}

TEST_F(ItemHistoryTest, RefusedAnswersStoreAndSendNothing) {
  // One accepted row first, so that the final count of 1 proves the refused calls added nothing to
  // a working table.
  history().addChoiceItem("kept", 1, true, 1, "", kMath);
  settle();
  server.clearRequests();
  // 0 and 5 lie just outside the accepted choices 1 to 4. Multiple answers have no such range:
  // 1234 and -3 are both stored by the test above.
  EXPECT_EQ(history().addChoiceItem("c0", 0, true, 1, "", kMath), -1);
  EXPECT_EQ(history().addChoiceItem("c5", 5, false, 1, "", kMath), -1);
  EXPECT_EQ(history().addFillinItem("f0", 0, 1, "", kMath), -1);
  EXPECT_EQ(history().addFillinItem("f5", 5, 1, "", kMath), -1);
  EXPECT_EQ(history().addAnswerItem("a5", 5, 1, "", kMath), -1);
  // The answer 1 is valid, so the empty qid alone causes the refusal.
  EXPECT_EQ(history().addChoiceItem("", 1, false, 1, "", kMath), -1);
  // Read before any settle(), so a report or a wrong-item add queued by one of these calls would
  // still be counted.
  EXPECT_EQ(platform::HttpClient::shared().pendingCount(), 0u);
  EXPECT_EQ(rowCount(), 1);
}

TEST_F(ItemHistoryTest, ANewerAnswerReplacesTheRowOfItsQid) {
  const auto first = history().addChoiceItem("q", 1, false, 10, "", kMath);
  const auto second = history().addChoiceItem("q", 3, true, 20, "", kMath);
  // A larger id together with a single row shows that the old row gave way to a new one instead of
  // being updated in place. An id kept from the first call no longer names a row.
  EXPECT_GT(second, first);
  EXPECT_EQ(rowCount(), 1);
  EXPECT_EQ(row("q"), "1,3,1,0");
  settle();
}

TEST_F(ItemHistoryTest, ReportCarriesTheAnswerAndMarksTheRowOnlyOnStatus200) {
  answerReportsWith(200, {{"status", 200}});
  history().addChoiceItem("c", 3, true, 42, "task-9", kMath);
  history().addMultiple("m", 7, true, 8, "task-9", 5);
  settle();
  // Keyed by qid because the two reports may arrive in either order.
  std::map<std::string, std::map<std::string, std::string>> byQid;
  for (auto& request : requestsTo(kReport)) byQid[paramsOf(request)["qid"]] = paramsOf(request);
  ASSERT_EQ(byQid.size(), 2u);
  // Comparing the whole map also catches an extra parameter. The correct flag is not among those
  // sent.
  EXPECT_EQ(byQid["c"], (std::map<std::string, std::string>{{"_method", "POST"},
                                                            {"qid", "c"},
                                                            {"action", "4"},
                                                            {"value", "3"},
                                                            {"time", "42"},
                                                            {"kemu", "gaozhongshuxue"},
                                                            {"eid", "task-9"}}));
  // The action follows the item type: 4 for the choice above, 5 for this multiple answer.
  EXPECT_EQ(byQid["m"]["action"], "5");
  EXPECT_EQ(byQid["m"]["kemu"], "gaozhongwuli");
  EXPECT_EQ(row("c"), "1,3,1,1");
  EXPECT_EQ(row("m"), "4,7,1,1");

  // Success needs both levels: HTTP status 200 and a body whose own status is 200. The first three
  // cases fail on the body, the last on the HTTP status alone.
  struct Case {
    int httpStatus;
    std::string body;
  } unmarked[] = {{200, R"({"status":500,"reason":"busy"})"},
                  {200, R"({"ok":true})"},
                  {200, "not json"},
                  {500, R"({"status":200})"}};
  for (auto& c : unmarked) {
    server.on("POST", kReport).status(c.httpStatus).body(c.body);
    // Recording the same qid again replaces its row, so sync starts from 0 in every round and the
    // result belongs to this reply.
    history().addChoiceItem("again", 2, true, 1, "", kMath);
    settle();
    EXPECT_EQ(row("again"), "1,2,1,0") << c.httpStatus << " " << c.body;
  }
}

TEST_F(ItemHistoryTest, WrongAnswersJoinTheWrongCollectionOnlyOnceStored) {
  history().addChoiceItem("right", 1, true, 1, "", kMath);
  history().addChoiceItem("wrong", 2, false, 1, "", 3);
  settle();
  auto adds = requestsTo(kWrongAdd);
  ASSERT_EQ(adds.size(), 1u);
  EXPECT_EQ(adds[0].method, "GET");
  // The oid is the qid of the item, which this test happens to call "wrong" like the collection
  // type.
  EXPECT_EQ(paramsOf(adds[0]),
            (std::map<std::string, std::string>{
                {"kemu", "chuzhongwuli"}, {"collection_type", "wrong"}, {"oid", "wrong"}}));
  // A wrong answer therefore sends two requests, its report and the add, while a right one sends
  // the report alone.
  EXPECT_EQ(requestsTo(kReport).size(), 2u);

  // A row that cannot be stored is neither reported nor added.
  execute("DROP TABLE itemhistoryx");
  EXPECT_EQ(history().addChoiceItem("lost", 2, false, 1, "", kMath), -1);
  EXPECT_EQ(platform::HttpClient::shared().pendingCount(), 0u);
}

TEST_F(ItemHistoryTest, SelfAssessmentRewritesTheRowByItsOwnCodeTable) {
  // Starting from the row 2,3,1,0, code 2 stores correct 0, code 3 stores 2 for partly right and
  // code 4 stores 1. Codes 1 and 5 leave the row as it was. Code 3 thus reads differently here
  // than in addFillinItem(), which stores it as correct 1.
  struct Case {
    std::int32_t code;
    const char* row;
    bool wrongAdd;
  } cases[] = {{2, "2,2,0,0", true},
               {3, "2,3,2,0", false},
               {4, "2,4,1,0", false},
               {1, "2,3,1,0", false},
               {5, "2,3,1,0", false}};
  for (auto& c : cases) {
    const std::string qid = "f" + std::to_string(c.code);
    history().addFillinItem(qid, 3, 10, "", kMath);
    history().updateItemResponse(qid, c.code);
    EXPECT_EQ(row(qid), c.row) << c.code;
    settle();
    EXPECT_EQ(requestsTo(kWrongAdd).size(), c.wrongAdd ? 1u : 0u) << c.code;
    // Without this, the add sent for code 2 would be counted again in the following rounds.
    server.clearRequests();
  }
  // Code 2 would send a wrong-item add if the row existed, so the silence shows that the row is
  // looked up first.
  history().updateItemResponse("no-row", 2);
  EXPECT_EQ(platform::HttpClient::shared().pendingCount(), 0u);
  EXPECT_EQ(row("no-row"), "");
}

TEST_F(ItemHistoryTest, AnAssessedRowIsReportedWithItsCurrentAnswerOnce) {
  answerReportsWith(200, {{"status", 200}});
  history().addAnswerItem("w", 3, 15, "t1", kMath);
  // The assessment turns the stored 3,3,1,0 into 3,2,0,0. The later report must carry value 2 from
  // the table, not the 3 first recorded.
  history().updateItemResponse("w", 2);
  history().syncItemInDB("w", 5);                                // another subject: no row
  EXPECT_EQ(platform::HttpClient::shared().pendingCount(), 1u);  // the wrong-item add only
  history().syncItemInDB("w", kMath);
  settle();
  auto reports = requestsTo(kReport);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(paramsOf(reports[0])["action"], "5");
  EXPECT_EQ(paramsOf(reports[0])["value"], "2");
  EXPECT_EQ(paramsOf(reports[0])["time"], "15");
  EXPECT_EQ(row("w"), "3,2,0,1");

  // The accepted report set sync to 1, which makes a repeated call send nothing.
  history().syncItemInDB("w", kMath);
  EXPECT_EQ(platform::HttpClient::shared().pendingCount(), 0u);
}

TEST_F(ItemHistoryTest, FailedChoiceReportsAreSentAgainAndOtherRowsLeftAlone) {
  // The failed replies leave c and m with sync 0, the state that syncFailedItems() looks for.
  answerReportsWith(503, {{"status", 503}});
  history().addChoiceItem("c", 2, true, 1, "", kMath);
  history().addMultiple("m", 9, true, 1, "", kMath);
  history().addFillinItem("f", 1, 1, "", kMath);
  history().addItem("p", ItemTypePulledWrong, 1, false, 0, nowMs(), "", false, kMath);
  settle();
  answerReportsWith(200, {{"status", 200}});
  // Recorded after the server recovers, so its row is already marked and must be skipped by the
  // resend.
  history().addChoiceItem("done", 1, true, 1, "", kMath);
  settle();
  server.clearRequests();

  history().syncFailedItems();
  settle();
  auto reported = reportedQids();
  std::sort(reported.begin(), reported.end());
  // The rows f and p also have sync 0 but are left out: the resend takes choice and multiple
  // types, not fill-ins (2) or pulled items (0).
  EXPECT_EQ(reported, (std::vector<std::string>{"c", "m"}));
  EXPECT_EQ(row("c"), "1,2,1,1");
  EXPECT_EQ(row("m"), "4,9,1,1");
  EXPECT_EQ(row("f"), "2,1,1,0");
  EXPECT_EQ(row("p"), "0,1,0,0");
  EXPECT_TRUE(requestsTo(kWrongAdd).empty());
}

TEST_F(ItemHistoryTest, TodayCountsFromLocalMidnight) {
  auto empty = history().getTodayData();
  // With no choice answers the ratio is 0.0, so the division by zero is avoided.
  EXPECT_EQ(empty, (json{{"total", 0}, {"total_choice", 0}, {"ratio", 0.0}}));

  standAt(2026, 6, 5, 23, 59, 59);
  history().addChoiceItem("yesterday", 1, true, 1, "", kMath);
  standAt(2026, 6, 6, 0, 0, 0);
  history().addChoiceItem("midnight", 1, true, 1, "", kMath);
  standAt(2026, 6, 6, 9, 30);
  history().addChoiceItem("wrong", 2, false, 1, "", kMath);
  history().addFillinItem("fill", 1, 1, "", 3);
  settle();
  standAt(2026, 6, 6, 23, 59, 59);
  // Midnight itself belongs to the new day, giving midnight, wrong and fill. The ratio counts
  // choices alone: 1 right of 2 is 0.5, whereas including the fill-in would give 2 of 3.
  EXPECT_EQ(history().getTodayData(), (json{{"total", 3}, {"total_choice", 2}, {"ratio", 0.5}}));
  EXPECT_EQ(history().getTodayData(kMath),
            (json{{"total", 2}, {"total_choice", 2}, {"ratio", 0.5}}));
  EXPECT_EQ(history().getTodayData(3), (json{{"total", 1}, {"total_choice", 0}, {"ratio", 0.0}}));
  // Subject 0 stands for every subject here: the three math rows and the fill-in of subject 3 make
  // 4.
  EXPECT_EQ(history().getDateByTimestamp(0, "2026-06-05 00:00:00")["total"], 4);
  EXPECT_EQ(column("SELECT created_at FROM itemhistoryx WHERE qid = 'yesterday'"),
            std::vector<std::string>{"2026-06-05 23:59:59"});
}

TEST_F(ItemHistoryTest, HistoryListsOnlyCachedItemsNewestFirstAndFetchesTheOthers) {
  standAt(2026, 6, 6, 9, 0);
  history().addChoiceItem("old", 1, false, 1, "", kMath);
  standAt(2026, 6, 6, 9, 30);
  // Stored as correct 1 at first; the assessment on the next line changes it to 2, partly right.
  history().addFillinItem("partly", 3, 1, "e7", kMath);
  history().updateItemResponse("partly", 3);
  standAt(2026, 6, 6, 9, 40);
  history().addChoiceItem("uncached", 1, false, 1, "", kMath);
  history().addChoiceItem("other-subject", 1, false, 1, "", 3);
  settle();
  cacheItem("old", "旧题");
  cacheItem("partly", "半对");
  cacheItem("other-subject");
  // Drops the requests made while recording, so the fetches counted below come from getHistory()
  // itself.
  server.clearRequests();
  standAt(2026, 6, 6, 10, 0);

  auto all = history().getHistory(std::nullopt, 0, kMath, false);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]["qid"], "partly");
  EXPECT_EQ(all[0]["timestamp"], "2026-06-06 09:30:00");
  EXPECT_EQ(all[0]["qTime"], "30分钟前");
  EXPECT_EQ(all[0]["eid"], "e7");
  EXPECT_EQ(all[0]["correct"], false);  // partly right reads as not right
  EXPECT_EQ(all[0]["qTxt"], "半对");
  EXPECT_EQ(all[1]["qid"], "old");
  EXPECT_EQ(all[1]["correct"], false);
  EXPECT_TRUE(all[1]["id"].is_number_integer());
  settle();
  auto fetches = requestsTo("/api/v1/tiku/questions");
  ASSERT_EQ(fetches.size(), 1u);
  EXPECT_EQ(paramsOf(fetches[0])["json_tids"], R"(["uncached"])");

  // The limit counts rows, the uncached newest one among them.
  auto limited = history().getHistory(std::nullopt, 2, kMath, false);
  // The two newest math rows are uncached (9:40) and partly (9:30). The first is dropped after the
  // limit is applied, so a page can be shorter than asked for without being the last.
  ASSERT_EQ(limited.size(), 1u);
  EXPECT_EQ(limited[0]["qid"], "partly");
  auto before = history().getHistory("2026-06-06 09:30:00", 0, kMath, false);
  // The time bound is exclusive: partly, stamped exactly 09:30:00, is left out.
  ASSERT_EQ(before.size(), 1u);
  EXPECT_EQ(before[0]["qid"], "old");
  auto wrongOnly = history().getHistory(std::nullopt, 0, kMath, true);
  // Partly right rows have correct 2, so the wrong-only filter skips them although their listing
  // says false.
  ASSERT_EQ(wrongOnly.size(), 1u);
  EXPECT_EQ(wrongOnly[0]["qid"], "old");
  settle();

  // The counts work on rows and include the uncached item: old, partly and uncached make 3, two of
  // them wrong. The id lists below leave it out.
  EXPECT_EQ(history().getAllHistoryCountwithKemu(kMath), 3);
  EXPECT_EQ(history().getIncorrectCount(0, kMath), 2);
  EXPECT_EQ(history().getAllIDArray(kMath), (std::vector<std::string>{"partly", "old"}));
  EXPECT_EQ(history().getIncorrectIDArray(kMath), std::vector<std::string>{"old"});
  EXPECT_EQ(history().getAllHistoryJSONByKemu(kMath).size(), 3u);
}

TEST_F(ItemHistoryTest, PulledWrongItemsReplaceTheirRowsAndMoveTheMark) {
  constexpr const char* kSync = "/api/v1/exer/collection/sync";
  history().addChoiceItem("w1", 1, true, 1, "", kMath);
  settle();
  const std::uint64_t pulledAt = 1780000000000;  // 2026-05-29 04:26:40 in Shanghai
  // Each entry starts with the qid and ends with the time in milliseconds. The middle values
  // differ between w1 and w2, empty text against zeros, yet both give the same row.
  server.on("GET", kSync)
      .json({{"status", 200},
             {"last_id", 77},
             {"add_collections", {{"w1", "", "", pulledAt}, {"w2", 0, 0, pulledAt}}}});
  history().syncItemsForKemu(kMath);
  settle();
  EXPECT_EQ(paramsOf(requestsTo(kSync)[0]),
            (std::map<std::string, std::string>{
                {"collection_type", "wrong"}, {"kemu", "gaozhongshuxue"}, {"last_id", "0"}}));
  // The correct answer recorded earlier is overwritten: type 1 becomes 0 and correct 1 becomes 0.
  EXPECT_EQ(row("w1"), "0,1,0,0");
  EXPECT_EQ(row("w2"), "0,1,0,0");
  EXPECT_EQ(column("SELECT created_at FROM itemhistoryx WHERE qid = 'w2'"),
            std::vector<std::string>{"2026-05-29 04:26:40"});
  EXPECT_EQ(ZelvoUserDefaults::getValue(ItemHistory::syncTimestampKey(kMath), 0), 77);

  // Replies that bring nothing keep the mark.
  for (const json& reply :
       {json{{"last_id", 99}, {"add_collections", json::array()}}, json{{"last_id", 99}}}) {
    server.on("GET", kSync).json(reply);
    history().syncItemsForKemu(kMath);
    settle();
    // The stored mark travels as last_id in the next pull, so 99 would show up here if an empty
    // reply had moved it.
    EXPECT_EQ(paramsOf(requestsTo(kSync).back())["last_id"], "77");
    EXPECT_EQ(ZelvoUserDefaults::getValue(ItemHistory::syncTimestampKey(kMath), 0), 77);
  }
  server.on("GET", kSync)
      .status(500)
      .json({{"last_id", 5}, {"add_collections", {{"w3", 0, 0, 1}}}});
  history().syncItemsForKemu(kMath);
  settle();
  EXPECT_EQ(row("w3"), "");
  // The single report is that of w1's own answer at the start, as the log is not cleared in this
  // test.
  EXPECT_TRUE(requestsTo(kReport).size() == 1u);  // pulled rows are never reported

  history().clearAllHistory();
  history().clearAllSyncTimestamp();
  EXPECT_EQ(rowCount(), 0);
  for (std::int32_t kemu = 0; kemu <= 18; ++kemu) {
    // The default -1 tells a stored 0 from a missing key, so this proves that the clearing writes
    // 0 for every subject from 0 to 18.
    EXPECT_EQ(ZelvoUserDefaults::getValue(ItemHistory::syncTimestampKey(kemu), -1), 0) << kemu;
  }
}

}  // namespace
}  // namespace zelvo
