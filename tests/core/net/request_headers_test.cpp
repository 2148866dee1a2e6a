/*
 * Checks the table of fixed request headers: its seven pairs, where their values come from, and
 * how long they last. The table is built at the first use that needs it and then kept until
 * restartProcess. A test that changes the stage or the app's Info.json must therefore do so before
 * that first use, or restart afterwards.
 */
#include "src/core/net/request_headers.h"

#include <gtest/gtest.h>

#include "src/core/model/system_tool.h"
#include "src/curriculum/stage.h"
#include "tests/support/api_test.h"
#include "tests/support/resource_folder.h"

namespace zelvo {
namespace {

class RequestHeadersTest : public testkit::ApiTest {};

TEST_F(RequestHeadersTest, SevenHeadersFromTheSettingsTheAppAndTheStage) {
  EXPECT_EQ(RequestHeaders::allHeaders(), (RequestHeaders::Headers{
                                              {"Content-Type", "application/x-www-form-urlencoded"},
                                              {"Referer", server.baseURL()},
                                              {"ver", SystemTool::getAppVersion()},
                                              {"pkg", SystemTool::getBundleId()},
                                              {"User-Agent", "zelvo ios mobile browser"},
                                              {"channel", SystemTool::getChannel()},
                                              {"stage", "gaozhong"},  // never chosen counts as senior
                                          }));
  EXPECT_FALSE(SystemTool::getAppVersion().empty());
  EXPECT_FALSE(SystemTool::getBundleId().empty());
}

TEST_F(RequestHeadersTest, StageIsTheOneOfTheFirstUseForTheRestOfTheProcess) {
  Stage::defaultStage().setCurrentZelvoStage(0);
  EXPECT_EQ(RequestHeaders::allHeaders().at("stage"), "chuzhong");
  // Too late for this process: the read above has already fixed "chuzhong". The stored choice
  // takes effect only after the restart, when 1 reads as "gaozhong".
  Stage::defaultStage().setCurrentZelvoStage(1);
  EXPECT_EQ(RequestHeaders::allHeaders().at("stage"), "chuzhong");
  restartProcess();
  EXPECT_EQ(RequestHeaders::allHeaders().at("stage"), "gaozhong");
}

TEST_F(RequestHeadersTest, VerIsTheShortVersionTextNotTheBuildNumber) {
  testkit::ResourceFolder resources{home() / "resources"};
  // Gives the two version fields different values, so that a mix-up shows: "4.2.1" must be sent,
  // not "4217". The file has to be in place before the restart.
  resources.write("Info.json", R"({"CFBundleIdentifier": "com.zelvo.test",
                                   "CFBundleShortVersionString": "4.2.1", "CFBundleVersion": "4217"})");
  restartProcess();
  EXPECT_EQ(RequestHeaders::allHeaders().at("ver"), "4.2.1");
  EXPECT_EQ(RequestHeaders::allHeaders().at("pkg"), "com.zelvo.test");
}

TEST_F(RequestHeadersTest, AStoredStageWithoutTextSendsTheDefaultOne) {
  // None of these numbers has a stage text, so the header falls back to the same "gaozhong" as
  // when nothing was chosen. The restart in each round is needed, or the table of the round before
  // would answer.
  for (std::int32_t stored : {3, -1, 7}) {
    Stage::defaultStage().setCurrentZelvoStage(stored);  // the setter refuses nothing
    restartProcess();
    EXPECT_EQ(RequestHeaders::allHeaders().at("stage"), "gaozhong") << stored;
  }
}

TEST_F(RequestHeadersTest, VisitorSeesEveryPairAndAnEmptyOneBuildsNothing) {
  // An empty visitor is accepted and returns without touching the table.
  RequestHeaders::accessAllHeadersWithBlock(nullptr);
  Stage::defaultStage().setCurrentZelvoStage(0);  // still in time: the table was not built
  RequestHeaders::Headers seen;
  RequestHeaders::accessAllHeadersWithBlock([&](auto& name, auto& value) { seen.emplace(name, value); });
  EXPECT_EQ(seen, RequestHeaders::allHeaders());
  EXPECT_EQ(seen.at("stage"), "chuzhong");
}

}  // namespace
}  // namespace zelvo
