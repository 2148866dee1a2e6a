/*
 * Follows an offline download through its two requests and its two tables. downloadWithType()
 * fetches a list of ids, stores it in offline_table, then fetches the details and writes one row
 * per question with its images to offline_question_table. The stored status records how far a
 * download came, so a repeated call resumes there. The call returns the status found at its start,
 * and settle() is needed before the tables show the outcome.
 */
#include "src/practice/offline_proxy.h"

#include <gtest/gtest.h>

#include "platform/foundation/http_client.h"
#include "tests/practice/practice_test.h"

namespace zelvo {
namespace {

using nlohmann::json;

constexpr const char* kOfflineGaopin = "/api/v1/exer/gaopin";
constexpr const char* kQuestions = "/api/v1/tiku/questions";
constexpr std::int32_t kOfflineMath = 1;
constexpr std::int32_t kOfflineFlag = 27;

// The first item has spaces around one of its equals signs, the second has both an imgs list and
// an image in its content, and the third has no image.
const json kItems = {
    {{"id", "q1"}, {"content", R"(<p><img src="a.png"> 与 <img class="x" src = "b.png"/></p>)"}},
    {{"id", "q2"}, {"imgs", {"c.png"}}, {"content", R"(<img src="ignored.png">)"}},
    {{"id", "q3"}, {"content", "无图"}}};

class OfflineProxyTest : public testkit::PracticeTest {
 protected:
  // Registering creates the tables the tests query. After restartProcess() it has to be done
  // again, as the upgrade test does.
  OfflineProxyTest() { ZelvoDB::registerDB({"OfflineProxy", nullptr}); }

  OfflineProxy& offline() { return OfflineProxy::defaultProxy(); }
  // The arguments stay the same, so repeated calls address the same stored download.
  std::int32_t download() { return offline().downloadWithType(0, kOfflineMath, "hanshu", kOfflineFlag); }
  std::vector<std::string> statuses() { return column("SELECT offline_status FROM offline_table"); }

  void scriptServer() {
    server.on("GET", kOfflineGaopin).json({{"results", {{"questions", {"q1", "q2", "q3"}}}}});
    server.on("GET", kQuestions).json({{"status", 200}, {"questions", kItems}});
  }
};

TEST_F(OfflineProxyTest, TablesAreRegisteredAtVersionTwoAndRemadeOnUpgrade) {
  EXPECT_EQ(column("SELECT db_relative_table_name || ',' || db_current_version FROM zelvo_table "
                   "WHERE db_relative_class_name = 'OfflineProxy'"),
            std::vector<std::string>{"offline_table,2"});
  execute(
      "INSERT INTO offline_question_table (offline_question_kemu, offline_question_topic, "
      "offline_question_flag, offline_question_qid) VALUES (1, 't', 0, 'kept')");

  // Every launch runs the create step, which keeps the rows.
  restartProcess();
  ZelvoDB::registerDB({"OfflineProxy", nullptr});
  EXPECT_EQ(offline().getAllQidsForKemu(1, "t"), std::vector<std::string>{"kept"});

  // A file from an older version gets fresh tables.
  execute(
      "UPDATE zelvo_table SET db_current_version = 1 WHERE db_relative_class_name = "
      "'OfflineProxy'");
  // The recorded version 1 is now below the current 2, so the next registration remakes the
  // tables, losing the kept row, and records 2.
  restartProcess();
  ZelvoDB::registerDB({"OfflineProxy", nullptr});
  EXPECT_EQ(offline().getAllQidsForKemu(1, "t"), std::vector<std::string>{});
  EXPECT_EQ(column("SELECT db_current_version FROM zelvo_table WHERE db_relative_class_name = "
                   "'OfflineProxy'"),
            std::vector<std::string>{"2"});
}

TEST_F(OfflineProxyTest, ADownloadStoresTheListThenTheDetailsWithTheirImages) {
  scriptServer();
  // Nothing was stored before the call, hence None, although the list request is already on its
  // way.
  EXPECT_EQ(download(), OfflineStatusNone);
  settle();
  auto lists = requestsTo(kOfflineGaopin);
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(paramsOf(lists[0]), (std::map<std::string, std::string>{{"topic", "hanshu"},
                                                                    {"kemu", "gaozhongshuxue"},
                                                                    {"flag", "27"},
                                                                    {"t", "1"},
                                                                    {"limit", "20"}}));
  auto details = requestsTo(kQuestions);
  ASSERT_EQ(details.size(), 1u);
  EXPECT_EQ(paramsOf(details[0])["json_tids"], R"(["q1","q2","q3"])");

  // 5 is the stored form of OfflineStatusDetailStored, the end of a download.
  EXPECT_EQ(statuses(), std::vector<std::string>{"5"});
  EXPECT_EQ(
      column("SELECT offline_timestamp FROM offline_table"),
      std::vector<std::string>{std::to_string(std::int64_t{1780675200} * 1000)});  // 6 June, 00:00
  EXPECT_EQ(offline().getAllQidsForKemu(kOfflineMath, "hanshu"),
            (std::vector<std::string>{"q1", "q2", "q3"}));
  EXPECT_EQ(offline().getAllTopicsForKemu(kOfflineMath), std::vector<std::string>{"hanshu"});
  // The detail is kept as the item's full JSON text, so it can be compared with dump().
  EXPECT_EQ(offline().getQuestionDetailForQid("q3"), kItems[2].dump());
  EXPECT_EQ(offline().getQuestionDetailForQid("none"), std::nullopt);
  EXPECT_EQ(
      column(
          "SELECT offline_question_imgs FROM offline_question_table ORDER BY offline_question_qid"),
      (std::vector<std::string>{R"(["a.png","b.png"])", R"(["c.png"])", "[]"}));
}

TEST_F(OfflineProxyTest, AStoredDownloadWritesItsItemsAgainWithoutARequest) {
  scriptServer();
  download();
  settle();
  // Removes the question rows but leaves offline_table, which is enough to write them again.
  execute("DELETE FROM offline_question_table");
  server.clearRequests();
  EXPECT_EQ(download(), OfflineStatusDetailStored);
  EXPECT_EQ(platform::HttpClient::shared().pendingCount(), 0u);
  EXPECT_EQ(offline().getAllQidsForKemu(kOfflineMath, "hanshu"),
            (std::vector<std::string>{"q1", "q2", "q3"}));
  // Another flag is another list.
  EXPECT_EQ(offline().downloadWithType(0, kOfflineMath, "hanshu", 4), OfflineStatusNone);
  settle();
}

TEST_F(OfflineProxyTest, AFailedStepLeavesTheStatusAndTheNextCallResumes) {
  // A reply without results stores no list, so no status row appears and the next call starts from
  // the beginning.
  server.on("GET", kOfflineGaopin).json({{"status", 200}});
  download();
  settle();
  EXPECT_EQ(statuses(), std::vector<std::string>{});

  server.on("GET", kOfflineGaopin).json({{"results", {{"questions", {"q1"}}}}});
  server.on("GET", kQuestions).status(500).json({{"questions", kItems}});
  download();
  settle();
  // The list was stored before the details failed, and that step stays recorded as 2, the value of
  // OfflineStatusListStored. The questions in the body of the 500 reply are ignored.
  EXPECT_EQ(statuses(), std::vector<std::string>{"2"});
  server.clearRequests();

  server.on("GET", kQuestions).json({{"questions", kItems}});
  EXPECT_EQ(download(), OfflineStatusListStored);
  settle();
  EXPECT_TRUE(requestsTo(kOfflineGaopin).empty());
  // The ids come from the stored list, as no new list was requested.
  EXPECT_EQ(paramsOf(requestsTo(kQuestions)[0])["json_tids"], R"(["q1"])");
  EXPECT_EQ(statuses(), std::vector<std::string>{"5"});
}

TEST_F(OfflineProxyTest, ImagesComeFromImgsOrFromTheSourceAttributesOfTheContent) {
  EXPECT_EQ(OfflineProxy::imagesOfItem(kItems[0]), (json{"a.png", "b.png"}));
  // A filled imgs list wins, so ignored.png from the content is left out.
  EXPECT_EQ(OfflineProxy::imagesOfItem(kItems[1]), (json{"c.png"}));
  // An empty imgs list falls back to the content, where a src attribute is enough even without an
  // img tag.
  EXPECT_EQ(OfflineProxy::imagesOfItem({{"imgs", json::array()}, {"content", R"(src="d.png")"}}),
            (json{"d.png"}));
  // Content that is not text yields an empty array instead of an error.
  EXPECT_EQ(OfflineProxy::imagesOfItem({{"content", 5}}), json::array());
  // Anything but an array of items, or an object holding one, writes nothing.
  offline().downloadAllResourcesFromDict({{"questions", kItems}}, kOfflineMath, "t", 0, 0);
  offline().downloadAllResourcesFromDict("text", kOfflineMath, "u", 0, 0);
  offline().downloadAllResource("not json", kOfflineMath, "u", 0, 0);
  // Topic u is missing because neither a JSON string nor unparsable text contains items.
  EXPECT_EQ(offline().getAllTopicsForKemu(kOfflineMath), std::vector<std::string>{"t"});
}

}  // namespace
}  // namespace zelvo
