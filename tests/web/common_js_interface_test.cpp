/*
 * Drives the dispatcher behind the commands of web pages, mostly by handing it messages directly
 * and, in the last fixture, through a scripted page host. send() builds a message from a function
 * name and params and returns whether it was handled, with the replies it got. Effects are read
 * where they land: the itemhistoryx table, the item and knowledge caches, the requests at the fake
 * server and the outbox files of the analytics services. Requests finish only while the loop runs,
 * so tests call settle() before they read them.
 */
#include "src/web/common_js_interface.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "platform/foundation/file_locations.h"
#include "platform/foundation/http_client.h"
#include "platform/services/outbox.h"
#include "platform/web/scripted_page_host.h"
#include "platform/web/web_bundle.h"
#include "src/core/model/db_proxy.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/frame/theme/theme.h"
#include "src/outside/analytics_proxy.h"
#include "src/practice/item_detail.h"
#include "src/practice/item_history.h"
#include "src/practice/know_detail.h"
#include "src/web/zelvo_web_view.h"
#include "tests/practice/practice_test.h"

namespace zelvo {
namespace {

using nlohmann::json;

constexpr const char* kJsInterfaceReport = "/api/v1/exer/report_question";
constexpr const char* kJsInterfaceWrongAdd = "/api/v1/exer/collection/add";

// What one message to the dispatcher gave back.
struct Sent {
  bool handled = false;
  // A list rather than a single value, so that a second reply to the same message would show.
  std::vector<json> replies;
};

class CommonJSInterfaceTest : public testkit::PracticeTest {
 protected:
  CommonJSInterfaceTest() {
    server.on("POST", kJsInterfaceReport).json({{"status", 200}});
    ItemHistory::defaultHistory();  // makes the table, so an empty one can be counted
  }

  // Sends a command with these params, or with no "params" at all.
  Sent send(const std::string& function, std::optional<json> params = json::array()) {
    json message = {{"function", function}};
    // std::nullopt leaves the key out, while a json null sends "params": null. The dispatcher
    // treats the two differently, so the tests need both.
    if (params) message["params"] = *params;
    return sendMessage(message);
  }
  Sent sendMessage(const json& message) {
    Sent sent;
    // The lambda refers to a local, so a command has to reply before the dispatcher returns.
    sent.handled = ZelvoCommonJSInterface::processJavascriptMessage(
        message, [&sent](const json& value) { sent.replies.push_back(value); });
    return sent;
  }

  // type,answer,correct,eid,kemu of the qid's row; "" when there is none.
  std::string row(const std::string& qid) {
    auto rows = column(
        "SELECT type || ',' || answer || ',' || correct || ',' || eid || ',' || kemu FROM "
        "itemhistoryx WHERE qid = '" +
        qid + "'");
    // Only the first match is returned, so a duplicate row would not show here; rowCount() is
    // there for counting.
    return rows.empty() ? "" : rows.front();
  }
  std::int64_t rowCount() { return std::stoll(column("SELECT COUNT(*) FROM itemhistoryx")[0]); }

  // The records of an analytics service's outbox after its start line.
  static std::vector<json> sentTo(const char* service) {
    std::vector<json> records;
    // A file that does not exist opens as a failed stream: the loop reads nothing and the result
    // is empty, the same as for an outbox that holds only its start line.
    std::ifstream in(platform::Outbox::path(service));
    for (std::string line; std::getline(in, line);) records.push_back(json::parse(line));
    if (!records.empty()) records.erase(records.begin());
    return records;
  }
  static std::vector<json> sentToWebAnalytics() { return sentTo("web_analytics"); }
};

TEST_F(CommonJSInterfaceTest, OnlyTheFourReadingCommandsReplyAndEachExactlyOnce) {
  DBProxy::update_data_withKey("mobile_talk_content", R"([{"content":"加油"}])");
  cacheItem("q1");
  KnowDetail::putKnow("k1", R"({"name":"勾股定理"})");

  EXPECT_EQ(send("getTalk").replies, std::vector<json>{"加油"});
  // The reply is the stored text and not an object, so it is compared as a dump. json sorts its
  // keys, which puts content before id whatever the order written here.
  const std::string cached = json{{"id", "q1"}, {"content", "题目"}}.dump();
  EXPECT_EQ(send("getQuestionDetail", json{"q1"}).replies, std::vector<json>{cached});
  EXPECT_EQ(send("getKnowData", json{"k1"}).replies, std::vector<json>{R"({"name":"勾股定理"})"});
  EXPECT_EQ(send("isNightMode").replies.size(), 1u);
  // Nothing stored replies null, still once.
  EXPECT_EQ(send("getQuestionDetail", json{"missing"}).replies, std::vector<json>{nullptr});
  EXPECT_EQ(send("getKnowData", json{"missing"}).replies, std::vector<json>{nullptr});

  const std::pair<const char*, json> silent[] = {
      {"onEvent", json{"练习", "open", "choice"}},
      {"onKVEvent", json{"练习", "time", "q1", 15}},
      {"reportError", json{"boom"}},
      {"updateKnowData", json{"k2", "{}"}},
      {"saveItemHistory", json{"q1", 1, 2, 1, 30, "e1", "gaozhongshuxue"}},
      {"saveQuestionDetail", json{"q2", R"({"id":"q2"})"}},
      {"updateItemResponse", json{"q1", 4}},
      {"reportItemResponse", json{"q1", "gaozhongshuxue"}},
  };
  for (auto& [function, params] : silent) {
    Sent sent = send(function, params);
    EXPECT_TRUE(sent.handled) << function;
    EXPECT_TRUE(sent.replies.empty()) << function;
  }
  // Saving a choice answer starts a report request; this lets it finish before the fixture is torn
  // down.
  settle();
}

TEST_F(CommonJSInterfaceTest, UnknownNamesAreNotHandledAndGetNoReply) {
  // The names miss in different ways: no such command, the wrong case, a number, no name at all,
  // and a message that is a list instead of an object.
  for (const json& message : {json{{"function", "onPageLoadComplete"}, {"params", json::array()}},
                              json{{"function", "gettalk"}, {"params", json::array()}},
                              json{{"function", 7}, {"params", json::array()}},
                              json{{"params", json{"q1"}}}, json::array({"getTalk"})}) {
    Sent sent = sendMessage(message);
    EXPECT_FALSE(sent.handled) << message;
    EXPECT_TRUE(sent.replies.empty()) << message;
  }
}

TEST_F(CommonJSInterfaceTest, ShortOrMisshapenParamsRunNothingAndReplyNothing) {
  cacheItem("q1");
  // With the same flags the event test below finds its events in the outbox, so an empty outbox
  // here means that the commands did not run.
  AnalyticsProxy::defaultProxy().setFlags(7);
  // Each list is exactly one value short, such as six of the seven that saveItemHistory takes. The
  // last three cases have the wrong shape instead: even getTalk and isNightMode, which read no
  // values, refuse params that are not a list.
  const std::pair<const char*, json> cases[] = {
      {"onEvent", json{"练习", "open"}},  {"onKVEvent", json{"练习", "time", "q1"}},
      {"reportError", json::array()},     {"getQuestionDetail", json::array()},
      {"getKnowData", json::array()},     {"updateKnowData", json{"k1"}},
      {"saveQuestionDetail", json{"q2"}}, {"saveItemHistory", json{"q1", 1, 2, 1, 30, "e1"}},
      {"updateItemResponse", json{"q1"}}, {"reportItemResponse", json{"q1"}},
      {"getTalk", "not a list"},          {"isNightMode", json::object()},
      {"getQuestionDetail", nullptr},
  };
  for (auto& [function, params] : cases) {
    Sent sent = send(function, params);
    EXPECT_TRUE(sent.handled) << function << " " << params;
    EXPECT_TRUE(sent.replies.empty()) << function << " " << params;
  }
  EXPECT_TRUE(sentToWebAnalytics().empty());
  EXPECT_FALSE(KnowDetail::hasKnow("k1"));
  EXPECT_FALSE(ItemDetail::getItem("q2"));
  EXPECT_EQ(rowCount(), 0);
  // Checked without settle(): a request that had been started would still be pending here.
  EXPECT_EQ(platform::HttpClient::shared().pendingCount(), 0u);
}

TEST_F(CommonJSInterfaceTest, AbsentParamsReadAsEmpty) {
  cacheItem("q1");
  // A missing key passes the length check that an empty list fails. With [] this command gives no
  // reply at all; without the key it looks up an empty id and replies null.
  EXPECT_EQ(send("getQuestionDetail", std::nullopt).replies, std::vector<json>{nullptr});
  EXPECT_EQ(send("getKnowData", std::nullopt).replies, std::vector<json>{nullptr});
  EXPECT_EQ(send("isNightMode", std::nullopt).replies.size(), 1u);
  // Item type 0 records nothing; empty ids store nothing.
  for (const char* function : {"saveItemHistory", "updateItemResponse", "reportItemResponse",
                               "saveQuestionDetail", "updateKnowData"}) {
    Sent sent = send(function, std::nullopt);
    EXPECT_TRUE(sent.handled) << function;
    EXPECT_TRUE(sent.replies.empty()) << function;
  }
  EXPECT_EQ(rowCount(), 0);
  EXPECT_FALSE(ItemDetail::getItem(""));
  EXPECT_FALSE(KnowDetail::getKnow(""));
  EXPECT_EQ(platform::HttpClient::shared().pendingCount(), 0u);
}

TEST_F(CommonJSInterfaceTest, ChoiceReadsCorrectAsABooleanAndMultipleAsAnInteger) {
  // The same value can be stored differently by type 1, which reads it as a boolean, and type 4,
  // which reads it as an integer. "YES" gives 1 and 0, since it holds no number; " +007" gives 1
  // for both, and the integer is stored as 1, not as 7.
  struct Case {
    json correct;
    const char* choiceCorrect;
    const char* multipleCorrect;
  } cases[] = {
      {"true", "1", "0"},  {"YES", "1", "0"},   {" +007", "1", "1"}, {"0", "0", "0"},
      {"false", "0", "0"}, {1, "1", "1"},       {0, "0", "0"},       {true, "1", "1"},
      {false, "0", "0"},   {nullptr, "0", "0"},
  };
  int n = 0;
  for (auto& c : cases) {
    const std::string choice = "c" + std::to_string(n);
    // The number moves on only here, so a case uses one pair of ids, such as c0 and m0, and row()
    // cannot pick up the row of an earlier case.
    const std::string multiple = "m" + std::to_string(n++);
    send("saveItemHistory", json{choice, 1, 3, c.correct, 20, "e1", "gaozhongshuxue"});
    send("saveItemHistory", json{multiple, "4", 24, c.correct, 20, "e1", "gaozhongshuxue"});
    EXPECT_EQ(row(choice), std::string("1,3,") + c.choiceCorrect + ",e1,1") << c.correct;
    EXPECT_EQ(row(multiple), std::string("4,24,") + c.multipleCorrect + ",e1,1") << c.correct;
  }
  settle();
}

TEST_F(CommonJSInterfaceTest, SaveItemHistoryPassesEveryPositionToTheAnswerHistory) {
  // Numbers may come as texts and texts as numbers.
  send("saveItemHistory", json{20301, "1", "2", false, "45", 9001, "chuzhongwuli"});
  // For type 2 the third value is the self-assessment, and the stored correct follows from it, not
  // from the fourth value: the text "ignored" still gives 1.
  send("saveItemHistory", json{"f1", 2, 1, "ignored", 60, "e2", "gaozhongshuxue"});
  send("saveItemHistory", json{"a1", 3, 1, true, 90, "e3", "gaozhongshuxue"});
  // The ids come back as text and the subject name as its number: chuzhongwuli is stored as 3,
  // gaozhongshuxue as 1.
  EXPECT_EQ(row("20301"), "1,2,0,9001,3");
  EXPECT_EQ(row("f1"), "2,1,1,e2,1");
  EXPECT_EQ(row("a1"), "3,1,1,e3,1");
  settle();

  // The wrong choice is reported at once and joins the wrong items; the others wait.
  auto reports = requestsTo(kJsInterfaceReport);
  ASSERT_EQ(reports.size(), 1u);
  // The action is not part of the message but is added by the answer history: 4 for this choice, 5
  // for the type 2 item reported further down.
  EXPECT_EQ(paramsOf(reports[0]), (std::map<std::string, std::string>{{"_method", "POST"},
                                                                      {"qid", "20301"},
                                                                      {"action", "4"},
                                                                      {"value", "2"},
                                                                      {"time", "45"},
                                                                      {"kemu", "chuzhongwuli"},
                                                                      {"eid", "9001"}}));
  auto adds = requestsTo(kJsInterfaceWrongAdd);
  ASSERT_EQ(adds.size(), 1u);
  EXPECT_EQ(paramsOf(adds[0])["oid"], "20301");
}

TEST_F(CommonJSInterfaceTest, UnknownItemTypesRecordNothingButAreHandled) {
  // The other tests record types 1 to 4, so 5 and 0 are the values just outside that range; "x" is
  // a text that holds no number.
  for (const json& type : {json(5), json(0), json("x"), json(-1)}) {
    Sent sent = send("saveItemHistory", json{"q", type, 1, 1, 10, "e", "gaozhongshuxue"});
    EXPECT_TRUE(sent.handled) << type;
    EXPECT_TRUE(sent.replies.empty()) << type;
  }
  EXPECT_EQ(rowCount(), 0);
  EXPECT_EQ(platform::HttpClient::shared().pendingCount(), 0u);
}

TEST_F(CommonJSInterfaceTest, BothFormsOfUpdateItemResponseStoreTheSameAssessment) {
  send("saveItemHistory", json{"byObject", 2, 1, nullptr, 30, "e", "gaozhongshuxue"});
  send("saveItemHistory", json{"byList", 2, 1, nullptr, 30, "e", "gaozhongshuxue"});
  // The braces build a list with one object whose keys are the positions:
  // [{"0":"byObject","1":4}]. The next line sends the same two values as a plain list, with the
  // number as text.
  send("updateItemResponse", json::array({{{"0", "byObject"}, {"1", 4}}}));
  send("updateItemResponse", json{"byList", "4"});
  EXPECT_EQ(row("byObject"), "2,4,1,e,1");
  EXPECT_EQ(row("byList"), "2,4,1,e,1");

  // A wrong self-assessment joins the wrong items.
  send("updateItemResponse", json::array({{{"0", "byObject"}, {"1", "2"}}}));
  // The update overwrites the row and works correct out again from the assessment: 4 gave 1 above,
  // 2 gives 0 here.
  EXPECT_EQ(row("byObject"), "2,2,0,e,1");
  settle();
  ASSERT_EQ(requestsTo(kJsInterfaceWrongAdd).size(), 1u);
  // Self-assessing alone sends no report; that waits for reportItemResponse.
  EXPECT_TRUE(requestsTo(kJsInterfaceReport).empty());
}

TEST_F(CommonJSInterfaceTest, ReportItemResponseReportsThePendingAnswerOfThatSubject) {
  send("saveItemHistory", json{"f1", 2, 1, nullptr, 30, "e9", "gaozhongshuxue"});
  send("updateItemResponse", json{"f1", 3});
  // Neither call matches the subject the answer was saved under. They must send nothing and also
  // leave the answer pending, because the third call still has to report it.
  send("reportItemResponse", json{"f1", "gaozhongwuli"});
  send("reportItemResponse", json{"f1", "no-such-subject"});
  EXPECT_EQ(platform::HttpClient::shared().pendingCount(), 0u);

  send("reportItemResponse", json{"f1", "gaozhongshuxue"});
  settle();
  auto reports = requestsTo(kJsInterfaceReport);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(paramsOf(reports[0])["qid"], "f1");
  EXPECT_EQ(paramsOf(reports[0])["action"], "5");
  EXPECT_EQ(paramsOf(reports[0])["value"], "3");
  EXPECT_EQ(paramsOf(reports[0])["eid"], "e9");
}

TEST_F(CommonJSInterfaceTest, EventCommandsFeedEveryEnabledAnalyticsTool) {
  AnalyticsProxy::defaultProxy().setFlags(7);
  send("onEvent", json{"练习", "open", "choice"});
  send("onKVEvent", json{"练习", "time", 20301, "15"});
  // Without params the event is still recorded, with empty texts, which accounts for the empty
  // entry in both expected lists.
  send("onEvent", std::nullopt);
  send("reportError", json{"题目加载失败"});
  send("reportError", json{""});

  auto event = [](const char* category, const char* action, const char* label, int value) {
    return json{{"type", "event"},
                {"category", category},
                {"action", action},
                {"label", label},
                {"value", value}};
  };
  auto exception = [](const char* description) {
    return json{{"type", "exception"}, {"description", description}, {"fatal", false}};
  };
  // The web tool gets the value as a number, so the text "15" arrives as 15 and an event without a
  // value as 0. Error texts get the "[WebView]: " prefix, even an empty one.
  EXPECT_EQ(sentToWebAnalytics(),
            (std::vector<json>{event("练习", "open", "choice", 0),
                               event("练习", "time", "20301", 15), event("", "", "", 0),
                               exception("[WebView]: 题目加载失败"), exception("[WebView]: ")}));
  // The usage tool takes the value as sent and no error reports.
  EXPECT_EQ(sentTo("usage_analytics"),
            (std::vector<json>{
                {{"type", "event"},
                 {"id", "练习"},
                 {"attributes", {{"action", "open"}, {"label", "choice"}}}},
                {{"type", "event"},
                 {"id", "练习"},
                 {"attributes", {{"action", "time"}, {"label", "20301"}, {"__ct__", "15"}}}},
                {{"type", "event"}, {"id", ""}, {"attributes", {{"action", ""}, {"label", ""}}}}}));
  EXPECT_TRUE(sentTo("crash_reports").empty());
}

TEST_F(CommonJSInterfaceTest, ItemAndKnowledgeDataRoundTrip) {
  send("saveQuestionDetail", json{"q9", R"({"id":"q9","content":"<p>x</p>"})"});
  // The id comes before the content in the reply, though json would sort them the other way round.
  // The text is therefore returned as it was stored, not parsed and written again.
  EXPECT_EQ(send("getQuestionDetail", json{"q9"}).replies,
            std::vector<json>{R"({"id":"q9","content":"<p>x</p>"})"});
  // An object sent where a JSON text belongs is stored as its text; a number id as its text.
  send("updateKnowData", json::array({77, {{"name", "浮力"}}}));
  EXPECT_EQ(send("getKnowData", json{"77"}).replies, std::vector<json>{R"({"name":"浮力"})"});
}

TEST_F(CommonJSInterfaceTest, NightModeFollowsTheEffectiveTheme) {
  // The clock decides only in automatic mode, so the times below depend on this being the starting
  // theme.
  ASSERT_EQ(ZelvoUserDefaults::getTheme(), ThemeModeAuto);
  // One minute on either side of the evening switch: 19:59 is still day and 20:00 is night. 5:59
  // on the next morning shows that the night carries on past midnight.
  standAt(2026, 6, 6, 19, 59);
  EXPECT_EQ(send("isNightMode").replies, std::vector<json>{"0"});
  standAt(2026, 6, 6, 20, 0);
  EXPECT_EQ(send("isNightMode").replies, std::vector<json>{"1"});
  standAt(2026, 6, 7, 5, 59);
  EXPECT_EQ(send("isNightMode").replies, std::vector<json>{"1"});

  ASSERT_TRUE(ZelvoUserDefaults::setTheme(ThemeModeDay));
  // The clock still stands at 5:59, which automatic mode calls night, so this "0" can only come
  // from the chosen theme. The noon check below does the same for the night theme.
  EXPECT_EQ(send("isNightMode").replies, std::vector<json>{"0"});
  ASSERT_TRUE(ZelvoUserDefaults::setTheme(ThemeModeNight));
  standAt(2026, 6, 7, 12, 0);
  EXPECT_EQ(send("isNightMode").replies, std::vector<json>{"1"});
}

// A question page of the bundle in a web view whose screen has no handler of its own.
class CommonJSInterfacePageTest : public CommonJSInterfaceTest {
 protected:
  CommonJSInterfacePageTest() {
    // The order of the setup matters: the resources folder is named before the bundle directory is
    // looked up, the page is written before it is loaded, and the factory is set before the view
    // that needs a host from it.
    setenv("ZELVO_RESOURCES", (home() / "resources").c_str(), 1);
    std::filesystem::create_directories(platform::webBundleDirectory());
    platform::writeFileAtomically(platform::webBundleDirectory() / "test_light.html", "<p>");
    platform::setPageHostFactory([this] { return host = platform::ScriptedPageHost::make(); });
    view = std::make_shared<ZelvoWebView>(platform::CGRect{{0, 0}, {320, 480}});
    // With no screen handler, the messages of the page are left to the common commands.
    view->initJSBridgewithHandler(nullptr);
    view->loadHtmlFromLocal("test_light.html");
    loop().runPending();
  }
  ~CommonJSInterfacePageTest() override {
    // The view goes while its surroundings are still in place. The factory captures this fixture
    // and, like the environment variable, is global to the process, so neither may outlive the
    // test.
    view.reset();
    platform::setPageHostFactory(nullptr);
    unsetenv("ZELVO_RESOURCES");
  }

  std::shared_ptr<platform::ScriptedPageHost> host;
  std::shared_ptr<ZelvoWebView> view;
};

TEST_F(CommonJSInterfacePageTest, PageMessagesReachTheCommands) {
  ASSERT_NE(host, nullptr);
  cacheItem("q1");
  // sendMessage() returns a separate record for each message, so the reply to one command cannot
  // be mistaken for a reply to the other.
  auto detail =
      host->sendMessage(json{{"function", "getQuestionDetail"}, {"params", {"q1"}}}.dump());
  auto answer = host->sendMessage(
      json{{"function", "saveItemHistory"}, {"params", {"q1", 1, 2, 1, 12, "e1", "gaozhongshuxue"}}}
          .dump());
  ASSERT_NE(detail, nullptr);
  ASSERT_NE(answer, nullptr);
  const std::string cached = json{{"id", "q1"}, {"content", "题目"}}.dump();
  EXPECT_EQ(detail->replies, std::vector<json>{cached});
  EXPECT_TRUE(answer->replies.empty());
  EXPECT_EQ(row("q1"), "1,2,1,e1,1");
  settle();
}

}  // namespace
}  // namespace zelvo
