/*
 * Checks that outbox records are appended as lines of JSON to one file per name, and how the usage
 * and web analytics services treat early events and repeated set-up.
 */
#include "platform/services/outbox.h"

#include <gtest/gtest.h>

#include "platform/foundation/file_locations.h"
#include "platform/services/usage_analytics.h"
#include "platform/services/web_analytics.h"
#include "tests/support/app_test.h"

namespace zelvo::platform {
namespace {

using nlohmann::json;

class OutboxTest : public testkit::AppTest {};

// The second record must follow the first after a restart, not replace it. A byte that is not
// UTF-8 is written as the replacement character, EF BF BD, so bad text does not lose the record.
TEST_F(OutboxTest, AppendsOneLinePerRecordAcrossRestarts) {
  EXPECT_EQ(Outbox::path("usage_analytics"),
            FileLocations::cachesDirectory() / "outbox" / "usage_analytics.jsonl");
  ASSERT_TRUE(Outbox::append("usage_analytics", {{"id", "登录"}}));
  restartProcess();
  ASSERT_TRUE(Outbox::append("usage_analytics", {{"id", std::string("bad \xff text")}}));
  EXPECT_EQ(readFile(Outbox::path("usage_analytics")),
            "{\"id\":\"登录\"}\n{\"id\":\"bad \xEF\xBF\xBD text\"}\n");
  EXPECT_FALSE(std::filesystem::exists(Outbox::path("web_analytics")));
}

// The event sent before the start leaves no line, and the second start changes neither the key nor
// the file. Keys are expected in alphabetical order, as the JSON library sorts them.
TEST_F(OutboxTest, UsageEventsNeedAStartedServiceThatStartsOnce) {
  auto& usage = UsageAnalytics::sharedInstance();
  usage.event("early", json::object());
  usage.startWithAppkey("k1", 1, "");
  usage.startWithAppkey("k2", 5, "other");
  usage.event("late", {{"action", "a"}});
  EXPECT_EQ(usage.appKey(), "k1");
  EXPECT_EQ(readFile(Outbox::path("usage_analytics")),
            "{\"channel_id\":\"\",\"report_policy\":1,\"type\":\"start\"}\n"
            "{\"attributes\":{\"action\":\"a\"},\"id\":\"late\",\"type\":\"event\"}\n");
}

// Creating a second tracker must not take over the default.
TEST_F(OutboxTest, TheFirstWebTrackerIsTheDefault) {
  auto& web = WebAnalytics::sharedInstance();
  auto first = web.trackerWithTrackingId("one");
  web.trackerWithTrackingId("two");
  EXPECT_EQ(web.defaultTracker(), first);
}

}  // namespace
}  // namespace zelvo::platform
