/*
 * Proves that AnalyticsProxy starts and feeds just the services its flags allow. Bit 1 stands for
 * web analytics, bit 2 for usage analytics and bit 4 for the crash reporter; setFlags() starts a
 * service when its bit is first set, and later calls are routed by the flags then in force. The
 * services write their records to Outbox files, one JSON object per line with the start record
 * first, and the tests read those files back. Keys come from the app delegate's configuration, so
 * a test that needs them calls runWithKeys() before setFlags().
 */
#include "src/outside/analytics_proxy.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/file_locations.h"
#include "platform/services/crash_reporter.h"
#include "platform/services/outbox.h"
#include "platform/services/usage_analytics.h"
#include "platform/services/web_analytics.h"
#include "platform/ui/application.h"
#include "src/frame/zelvo_app_delegate.h"
#include "src/outside/ga_framework.h"
#include "tests/support/app_test.h"

namespace zelvo {
namespace {

using nlohmann::json;
using platform::Outbox;

constexpr const char* kWeb = "web_analytics";
constexpr const char* kUsage = "usage_analytics";
constexpr const char* kCrash = "crash_reports";

const json kWebStart = {
    {"type", "start"}, {"dispatch_interval", 300}, {"track_uncaught_exceptions", true}};
const json kUsageStart = {{"type", "start"}, {"report_policy", 1}, {"channel_id", ""}};
const json kCrashStart = {
    {"type", "start"}, {"channel", "appstore"}, {"merged_exception_upload", true}};

// A file that does not exist cannot be opened and gives an empty list. A line that is not JSON
// makes parse throw, which fails the test.
std::vector<json> lines(const char* service) {
  std::vector<json> records;
  std::ifstream in(Outbox::path(service));
  for (std::string line; std::getline(in, line);) records.push_back(json::parse(line));
  return records;
}

// The lines after the service's start line.
std::vector<json> sent(const char* service) {
  auto records = lines(service);
  if (!records.empty()) records.erase(records.begin());
  return records;
}

class AnalyticsProxyTest : public testkit::AppTest {
 protected:
  // The deployment gives every analytics key; the app delegate's configuration reads them.
  void runWithKeys() {
    // The temporary stream closes at the end of this statement, so the settings are on disk before
    // the restart.
    std::ofstream(platform::FileLocations::dataRoot() / "settings.json") << R"({"service_keys": {
        "google_tracking_id": "UA-TRACK-1", "usage_analytics_app_key": "usage-key-2",
        "bugly_qq_app_id": "crash-id-3", "bugly_qq_app_key": "crash-key-4"}})";
    restartProcess();
    platform::UIApplication::sharedApplication().setDelegate(std::make_shared<ZelvoAppDelegate>());
  }

  AnalyticsProxy& proxy() { return AnalyticsProxy::defaultProxy(); }
};

TEST_F(AnalyticsProxyTest, WithoutFlagsNothingStartsAndEveryCallIsDropped) {
  runWithKeys();
  EXPECT_EQ(proxy().flags(), 0);
  EXPECT_EQ(proxy().toolMap(),
            (std::map<std::int32_t, std::string>{
                {1, "GAFrameWork"}, {2, "UMengFrameWork"}, {4, "BuglyQQFrameWork"}}));
  proxy().setFlags(0);
  proxy().sendEventWithCategory("login", "success", "nothing");
  proxy().sendEventWithCategory("page", "open", "home", "3");
  proxy().sendSocialEventWithNetworkType(6, "share", "item");
  proxy().reportError("[WebView]: boom");
  proxy().reportFatal();

  // Looks at the folder that holds the outbox files: had a service written a line, it would exist.
  EXPECT_FALSE(std::filesystem::exists(Outbox::path(kWeb).parent_path()));
  EXPECT_EQ(platform::WebAnalytics::sharedInstance().defaultTracker(), nullptr);
  EXPECT_FALSE(platform::UsageAnalytics::sharedInstance().started());
  EXPECT_FALSE(platform::CrashReporter::sharedInstance().installed());
}

TEST_F(AnalyticsProxyTest, FlagsSevenStartsEachServiceOnceWithItsDeploymentKey) {
  runWithKeys();
  proxy().setFlags(7);
  proxy().setFlags(7);
  // A second proxy shares the services with the first, so asking again from another object must
  // not add a start record either.
  AnalyticsProxy another(7);
  EXPECT_EQ(another.flags(), 7);

  EXPECT_EQ(lines(kWeb), std::vector<json>{kWebStart});
  EXPECT_EQ(lines(kUsage), std::vector<json>{kUsageStart});
  EXPECT_EQ(lines(kCrash), std::vector<json>{kCrashStart});

  auto tracker = platform::WebAnalytics::sharedInstance().defaultTracker();
  ASSERT_NE(tracker, nullptr);
  EXPECT_EQ(tracker->trackingId(), "UA-TRACK-1");
  auto& usage = platform::UsageAnalytics::sharedInstance();
  EXPECT_EQ(usage.appKey(), "usage-key-2");
  EXPECT_FALSE(usage.crashReportEnabled());
  EXPECT_EQ(platform::CrashReporter::sharedInstance().appId(), "crash-id-3");
  EXPECT_EQ(proxy().analyticsTool(1), &GAFrameWork::frameworkInit());
  // Bit 8 has no entry in the tool map, so the lookup answers null.
  EXPECT_EQ(proxy().analyticsTool(8), nullptr);

  // What goes out never carries a key.
  for (const char* service : {kWeb, kUsage, kCrash}) {
    auto text = platform::readFile(Outbox::path(service)).value_or("");
    for (const char* key : {"UA-TRACK-1", "usage-key-2", "crash-id-3", "crash-key-4"}) {
      EXPECT_EQ(text.find(key), std::string::npos) << service << " holds " << key;
    }
  }
}

TEST_F(AnalyticsProxyTest, EachCallReachesTheServicesThatTakeIt) {
  // One call and the records it must add to each outbox; an empty list means that the service must
  // receive nothing.
  struct Case {
    const char* name;
    std::function<void(AnalyticsProxy&)> call;
    std::vector<json> web;
    std::vector<json> usage;
  };
  auto event = [](json value) {
    return json{
        {"type", "event"}, {"category", "c"}, {"action", "a"}, {"label", "l"}, {"value", value}};
  };
  auto usageEvent = [](json attributes) {
    return json{{"type", "event"}, {"id", "c"}, {"attributes", attributes}};
  };
  // Web analytics gets a whole number, so text is converted: "15" gives 15, "x7" gives 0, and an
  // absent value gives 0 too. Usage analytics keeps the value as it came under __ct__ and leaves
  // that attribute out when there is none. The network likewise becomes the text "6" for the first
  // and stays the number 6 for the second. Error reports reach web analytics alone.
  const std::vector<Case> cases{
      {"event without value",
       [](auto& p) { p.sendEventWithCategory("c", "a", "l"); },
       {event(0)},
       {usageEvent({{"action", "a"}, {"label", "l"}})}},
      {"value text 15",
       [](auto& p) { p.sendEventWithCategory("c", "a", "l", "15"); },
       {event(15)},
       {usageEvent({{"action", "a"}, {"label", "l"}, {"__ct__", "15"}})}},
      {"value text without digits",
       [](auto& p) { p.sendEventWithCategory("c", "a", "l", "x7"); },
       {event(0)},
       {usageEvent({{"action", "a"}, {"label", "l"}, {"__ct__", "x7"}})}},
      {"value number",
       [](auto& p) { p.sendEventWithCategory("c", "a", "l", 42); },
       {event(42)},
       {usageEvent({{"action", "a"}, {"label", "l"}, {"__ct__", 42}})}},
      {"absent value and label",
       [](auto& p) { p.sendEventWithCategory("c", "a", "", nullptr); },
       {{{"type", "event"}, {"category", "c"}, {"action", "a"}, {"label", ""}, {"value", 0}}},
       {usageEvent({{"action", "a"}, {"label", ""}})}},
      {"social",
       [](auto& p) { p.sendSocialEventWithNetworkType(6, "share", "item"); },
       {{{"type", "social"}, {"network", "6"}, {"action", "share"}, {"target", "item"}}},
       {{{"type", "event"},
         {"id", "social"},
         {"attributes", {{"network", 6}, {"action", "share"}, {"target", "item"}}}}}},
      {"error",
       [](auto& p) { p.reportError("[WebView]: 题目加载失败"); },
       {{{"type", "exception"}, {"description", "[WebView]: 题目加载失败"}, {"fatal", false}}},
       {}},
      {"fatal",
       [](auto& p) { p.reportFatal(); },
       {{{"type", "exception"}, {"description", ""}, {"fatal", false}}},
       {}},
  };

  runWithKeys();
  proxy().setFlags(7);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Counted before the call, so that the comparison below covers only the records this case
    // added; all cases append to the same files.
    auto web = sent(kWeb).size();
    auto usage = sent(kUsage).size();
    c.call(proxy());
    // Held in variables because both ends of a range must come from the same vector, and sent()
    // builds a new one each time.
    auto webNow = sent(kWeb);
    auto usageNow = sent(kUsage);
    EXPECT_EQ(std::vector<json>(webNow.begin() + web, webNow.end()), c.web);
    EXPECT_EQ(std::vector<json>(usageNow.begin() + usage, usageNow.end()), c.usage);
  }
  EXPECT_EQ(lines(kCrash), std::vector<json>{kCrashStart});
}

TEST_F(AnalyticsProxyTest, OnlyTheThreeLowBitsEnableTools) {
  struct Case {
    std::int32_t flags;
    bool web, usage, crash;
  };
  // 9 is 8 + 1 and so turns on web analytics alone, 6 is 2 + 4, and -1 has every bit set. INT_MIN
  // has only the top bit, which shows that a negative number by itself enables nothing.
  for (const Case& c :
       {Case{8, false, false, false}, Case{16, false, false, false},
        Case{1 << 30, false, false, false}, Case{INT_MIN, false, false, false},
        Case{9, true, false, false}, Case{6, false, true, true}, Case{-1, true, true, true}}) {
    SCOPED_TRACE(c.flags);
    runWithKeys();
    // Records of the previous case would spoil the counts below, so the outbox folder is removed
    // before the services start.
    std::filesystem::remove_all(Outbox::path(kWeb).parent_path());
    proxy().setFlags(c.flags);
    proxy().sendEventWithCategory("c", "a", "l");
    // Two records are the start and the event; the crash reporter takes no events, so it stops at
    // one.
    EXPECT_EQ(lines(kWeb).size(), c.web ? 2u : 0u);
    EXPECT_EQ(lines(kUsage).size(), c.usage ? 2u : 0u);
    EXPECT_EQ(lines(kCrash).size(), c.crash ? 1u : 0u);
  }
}

TEST_F(AnalyticsProxyTest, NarrowedFlagsLeaveServicesStartedButSilent) {
  runWithKeys();
  proxy().setFlags(7);
  // Taking a bit away stops the routing, not the service. The error below is lost altogether,
  // since web analytics is off and usage analytics takes no errors.
  proxy().setFlags(2);
  proxy().sendEventWithCategory("login", "success", "nothing");
  proxy().reportError("lost");
  EXPECT_EQ(lines(kWeb), std::vector<json>{kWebStart});
  EXPECT_EQ(sent(kUsage).size(), 1u);
  EXPECT_TRUE(platform::CrashReporter::sharedInstance().installed());

  proxy().setFlags(3);
  proxy().sendEventWithCategory("login", "success", "nothing");
  EXPECT_EQ(lines(kWeb).size(), 2u);  // no second start
  EXPECT_EQ(sent(kUsage).size(), 2u);
}

TEST_F(AnalyticsProxyTest, MissingKeysStartServicesWithoutAKey) {
  // No app delegate, so no key table.
  proxy().setFlags(7);
  // A missing key does not hold records back: the services start with an empty one and the event
  // is still written.
  proxy().sendEventWithCategory("login", "success", "nothing");
  EXPECT_EQ(platform::WebAnalytics::sharedInstance().defaultTracker()->trackingId(), "");
  EXPECT_EQ(platform::UsageAnalytics::sharedInstance().appKey(), "");
  EXPECT_EQ(platform::CrashReporter::sharedInstance().appId(), "");
  EXPECT_EQ(sent(kWeb).size(), 1u);
  EXPECT_EQ(sent(kUsage).size(), 1u);
}

}  // namespace
}  // namespace zelvo
