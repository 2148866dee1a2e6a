#include <gtest/gtest.h>

#include "src/core/db/zelvo_db.h"
#include "src/curriculum/zelvo_kemu.h"
#include "src/practice/item_detail.h"
#include "src/web/common_js_interface.h"
#include "tests/web/question_page_fixture.h"

namespace zelvo {
namespace {

using nlohmann::json;

constexpr const char* kReport = "/api/v1/exer/report_question";
constexpr const char* kWrongAdd = "/api/v1/exer/collection/add";

// An item answered in the page, all the way down: the screen handler answers only the config
// and the qid, the common commands serve the item from the cache and record the answer in the
// shared database, and the answer history reports it to the fake server.
class AnswerRoadTest : public testkit::QuestionPageTest {
 protected:
  AnswerRoadTest() {
    passOnOthers = true;
    server.on("POST", kReport).json({{"status", 200}});
    server.on("GET", kWrongAdd).json({{"status", 200}});
  }

  // The item cached as the native side caches it, and the screen pointing the page at it.
  void practise(const std::string& name, const std::string& kemu) {
    auto item = fixture(name);
    ItemDetail::putItem(item["id"], item.dump());
    screen["getPageConfig"] = [config = practiceConfig(kemu)](const json&) {
      return config.dump();
    };
    screen["getNextQuestionId"] = [qid = item["id"]](const json&) {
      return json{{"qid", qid}, {"eid", ""}}.dump();
    };
  }

  // qid, type, answer, correct, sync and kemu of every history row, in id order.
  static std::vector<std::string> historyRows() {
    std::vector<std::string> rows;
    ZelvoDB::accessDB([&](DatabaseHandle& db) {
      auto row = db.executeQuery(
          "SELECT qid || ',' || type || ',' || answer || ',' || correct || ',' || sync || ',' || "
          "kemu FROM itemhistoryx ORDER BY id");
      while (row && row->next()) rows.push_back(row->stringForColumnIndex(0).value_or(""));
    });
    return rows;
  }
};

TEST_F(AnswerRoadTest, ChoiceItemAnsweredWrongGivesOneRowOneReportAndOneWrongItemAdd) {
  practise("math_choice", "gaozhongshuxue");
  ASSERT_TRUE(open());
  click(".q-option", 1);
  waitForCommand("finishQuestion");
  ASSERT_TRUE(waitFor([&] { return !requestsTo(kReport).empty() && !requestsTo(kWrongAdd).empty(); }));
  settle();

  const auto math = std::to_string(ZelvoKemu::getIntKemu("gaozhongshuxue"));
  EXPECT_EQ(historyRows(), std::vector<std::string>{"gz-sx-1001,1,2,0,1," + math});
  auto reports = requestsTo(kReport);
  ASSERT_EQ(reports.size(), 1u);
  auto report = paramsOf(reports[0]);
  EXPECT_EQ(report["_method"], "POST");
  EXPECT_EQ(report["qid"], "gz-sx-1001");
  EXPECT_EQ(report["action"], "4");
  EXPECT_EQ(report["value"], "2");
  EXPECT_EQ(report["kemu"], "gaozhongshuxue");
  EXPECT_EQ(report["eid"], "");
  EXPECT_GE(std::stoi(report["time"]), 0);
  auto adds = requestsTo(kWrongAdd);
  ASSERT_EQ(adds.size(), 1u);
  EXPECT_EQ(paramsOf(adds[0]), (std::map<std::string, std::string>{
                                   {"kemu", "gaozhongshuxue"}, {"collection_type", "wrong"},
                                   {"oid", "gz-sx-1001"}}));
}

TEST_F(AnswerRoadTest, FillInItemIsReportedOnlyByItsReportAfterTheSelfAssessment) {
  practise("math_fillin", "gaozhongshuxue");
  // The screen keeps the page's report back until the test hands it on.
  json held;
  screen["reportItemResponse"] = [&](const json& params) {
    held = params;
    return std::nullopt;
  };
  ASSERT_TRUE(open());
  const auto math = std::to_string(ZelvoKemu::getIntKemu("gaozhongshuxue"));

  click(".q-reveal");
  waitForCommand("saveItemHistory");
  settle();
  EXPECT_EQ(historyRows(), std::vector<std::string>{"gz-sx-1105,2,1,1,0," + math});

  click(".q-assess-3");
  waitForCommand("finishQuestion");
  settle();
  EXPECT_EQ(historyRows(), std::vector<std::string>{"gz-sx-1105,2,3,2,0," + math});
  EXPECT_TRUE(requestsTo(kReport).empty());

  ASSERT_EQ(held, (json{"gz-sx-1105", "gaozhongshuxue"}));
  EXPECT_TRUE(ZelvoCommonJSInterface::processJavascriptMessage(
      {{"function", "reportItemResponse"}, {"params", held}}, [](const json&) {}));
  ASSERT_TRUE(waitFor([&] { return !requestsTo(kReport).empty(); }));
  settle();
  auto reports = requestsTo(kReport);
  ASSERT_EQ(reports.size(), 1u);
  auto report = paramsOf(reports[0]);
  EXPECT_EQ(report["qid"], "gz-sx-1105");
  EXPECT_EQ(report["action"], "5");
  EXPECT_EQ(report["value"], "3");
  EXPECT_EQ(historyRows(), std::vector<std::string>{"gz-sx-1105,2,3,2,1," + math});
  EXPECT_TRUE(requestsTo(kWrongAdd).empty());
}

TEST_F(AnswerRoadTest, AScriptInsideItemContentDoesNotRun) {
  // The content's script would record an answer of its own through the bridge.
  practise("hostile_choice", "chuzhongshuxue");
  ASSERT_TRUE(open());
  settle();
  EXPECT_EQ(js("String(window.itemScriptRan)"), "undefined");
  EXPECT_TRUE(historyRows().empty());

  click(".q-option", 0);
  ASSERT_TRUE(waitFor([&] { return !requestsTo(kReport).empty(); }));
  settle();
  const auto math = std::to_string(ZelvoKemu::getIntKemu("chuzhongshuxue"));
  EXPECT_EQ(historyRows(), std::vector<std::string>{"cz-sx-0042,1,1,1,1," + math});
  ASSERT_EQ(requestsTo(kReport).size(), 1u);
  EXPECT_EQ(paramsOf(requestsTo(kReport)[0])["qid"], "cz-sx-0042");
  EXPECT_EQ(js("String(window.itemScriptRan)"), "undefined");
}

}  // namespace
}  // namespace zelvo
