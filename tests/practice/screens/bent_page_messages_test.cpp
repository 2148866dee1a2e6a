// The page commands of the exercise screen, of the notebook list and of every page, sent bent out
// of shape as a damaged or hostile page would send them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/web/scripted_page_host.h"
#include "src/practice/favorite_proxy.h"
#include "src/practice/item_detail.h"
#include "src/practice/item_history.h"
#include "src/practice/screens/topic_collection_controller.h"
#include "tests/practice/screens/exercise_fixture.h"
#include "tests/support/bent_replies.h"

namespace zelvo {
namespace {

using nlohmann::json;
using platform::ScriptedPageHost;

constexpr std::int32_t kBentPagesMath = 1;

struct PageCommand {
  const char* function;
  json params;
};

// Each command with parameters of the shapes the pages send.
const std::vector<PageCommand>& exerciseCommands() {
  static const std::vector<PageCommand> commands = {
      {"getPageConfig", json::array()},
      {"getNextQuestionId", json::array()},
      {"openDetail", {"h1", 0}},
      {"getFavorite", {nullptr, 10, 0}},
      {"showSimilarQuestions", json::array()},
      {"finishQuestion", json::array()},
      {"getQuestionDetail", {"h1"}},
      {"getTalk", json::array()},
      {"onEvent", {"练习", "提交", "选择题"}},
      {"onKVEvent", {"练习", "提交", "选择题", {{"kemu", "gaozhongshuxue"}, {"seconds", 12}}}},
      {"reportError", {"页面出错"}},
      {"isNightMode", json::array()},
      {"updateKnowData", {"k1", {{"id", "k1"}, {"title", "集合"}}}},
      {"getKnowData", {"k1"}},
      {"saveItemHistory", {"h1", 1, 2, true, 12, "287", "gaozhongshuxue"}},
      {"saveQuestionDetail", {"h1", {{"id", "h1"}, {"content", "题目"}, {"options", {"A", "B"}}}}},
      {"updateItemResponse", {{{"0", "h1"}, {"1", 3}}}},
      {"reportItemResponse", {"h1", "gaozhongshuxue"}},
  };
  return commands;
}

// Known failure, for the coordinator to enable after the merge: a day's entry of "/exer/daily"
// that is not an object ends the process where the exercise screen reads its "id"
// (exercise_page_commands.cpp, fetchDailyQuestion), which another branch mends.
constexpr const char* kDailyEntryFailure =
    "known failure: a day's entry that is not an object ends the process in fetchDailyQuestion";
bool knownDailyEntryFailure(std::uint64_t seed) {
  static const std::vector<std::uint64_t> seeds = {};
  return std::find(seeds.begin(), seeds.end(), seed) != seeds.end();
}

class BentPageMessagesTest : public testkit::ExerciseTest, public ::testing::WithParamInterface<std::uint64_t> {
 protected:
  BentPageMessagesTest() {
    // The common commands run for real.
    ZelvoWebView::setCommonHandler(nullptr);
    platform::setPageHostFactory([this] {
      hosts.push_back(ScriptedPageHost::make());
      return hosts.back();
    });
    ItemDetail::putItem("h1", json{{"id", "h1"}, {"content", "题目"}}.dump());
    ItemHistory::defaultHistory().addItem("h1", 1, 1, false, 10, 1780000000000, "", false, kBentPagesMath);
    FavoriteProxy::defaultProxy().addFavoriteWithQid("h1", 1780000000000, kBentPagesMath);
  }

  // The page of the host sends the command bent by the seed; how many replies it got.
  std::size_t sendBent(ScriptedPageHost& host, const PageCommand& command) {
    const json message = {{"function", command.function}, {"params", command.params}};
    const std::string text =
        testkit::ReplyBender(GetParam()).bent(std::string("/page/") + command.function, message.dump());
    auto sent = host.sendMessage(json(text));
    loop().advance(1);
    return sent ? sent->replies.size() : 0;
  }

  std::vector<std::shared_ptr<ScriptedPageHost>> hosts;
};

TEST_P(BentPageMessagesTest, TheExerciseScreenTakesEachCommandAndRepliesAtMostOnce) {
  for (bool listMode : {false, true}) {
    json params = launch(3, 1, {{"current", 1}, {"total", 3}}, {{"page_id", listMode ? 1 : 0}});
    open(std::move(params));
    ASSERT_FALSE(hosts.empty());
    auto& host = hostOf(*screen->webView());
    for (const auto& command : exerciseCommands()) {
      SCOPED_TRACE(command.function);
      EXPECT_LE(sendBent(host, command), 1u);
    }
    EXPECT_TRUE(screen->isViewLoaded());
  }
}

TEST_P(BentPageMessagesTest, TheNotebookListTakesEachCommandAndRepliesAtMostOnce) {
  auto page = TopicCollectionController::initWithParams(
      {{"configParams", {{"type", 3}, {"subtype", 1}, {"kemu", "math"}, {"current", 1}, {"total", 1}}},
       {"kemu_id", kBentPagesMath},
       {"page_id", 0}});
  page->setCurrentCourse(kBentPagesMath);
  page->setNoTitleSelection(true);
  navigation = std::make_shared<platform::UINavigationController>(page);
  showRoot(navigation);
  loop().runPending();
  ASSERT_FALSE(hosts.empty());
  for (const PageCommand& command : {PageCommand{"getPageConfig", json::array()},
                                     PageCommand{"getFavorite", {nullptr, 10, 0}}, PageCommand{"openDetail", {"h1", 0}}}) {
    SCOPED_TRACE(command.function);
    EXPECT_LE(sendBent(*hosts.front(), command), 1u);
  }
  EXPECT_TRUE(page->isViewLoaded());
}

// The daily exercise asks for today's question when the page asks for its item, and loads the
// page again once the question is known; a reply bent out of shape leaves it waiting.
TEST_P(BentPageMessagesTest, TheDailyExerciseAsksForTodaysQuestionOnce) {
  if (knownDailyEntryFailure(GetParam())) GTEST_SKIP() << kDailyEntryFailure;
  server.on("/api/v1/exer/daily")
      .json({{"status", 200},
             {"results", {{"20260606", {{"id", "d1"}, {"description", "今天的题"}}},
                          {"20260607", {{"id", "d2"}, {"description", "明天的题"}}}}}});
  testkit::bendReplies(server, GetParam());
  open(launch(1, 2, {{"tasktype", 4}, {"current", 0}, {"total", 0}}, {{"exercise_type", "single"}}));
  auto& host = hostOf(*screen->webView());
  const std::size_t loads = host.loads().size();
  EXPECT_TRUE(send(*screen->webView(), "getNextQuestionId").empty());
  settle();
  loop().advance(1);
  EXPECT_EQ(requestsTo("/api/v1/exer/daily").size(), 1u);
  EXPECT_LE(host.loads().size(), loads + 1);
  EXPECT_TRUE(screen->isViewLoaded());
}

INSTANTIATE_TEST_SUITE_P(Seeds, BentPageMessagesTest, ::testing::ValuesIn(testkit::kBentSeeds), testkit::bentSeedName);

}  // namespace
}  // namespace zelvo
