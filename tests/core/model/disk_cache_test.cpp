/*
 * Covers the key-value text store and the DBProxy layer on top of it. Both write to the same
 * space, and DBProxy only puts a prefix before its keys, so each can reach the other's entries by
 * the full key. Missing keys and values are passed as nullopt and ignored.
 */
#include <gtest/gtest.h>

#include "src/core/model/db_proxy.h"
#include "src/core/model/disk_cache.h"
#include "tests/support/app_test.h"

namespace zelvo {
namespace {

class DiskCacheTest : public testkit::AppTest {};

TEST_F(DiskCacheTest, DBProxyFilesKeysUnderItsPrefixInTheSharedSpace) {
  EXPECT_EQ(DBProxy::getStoredKey("exe_stats_ts"), "dbproxy_exe_stats_ts");
  DBProxy::update_data_withKey("mobile_talk_content", R"(["加油"])");
  EXPECT_EQ(DiskCache::getString("dbproxy_mobile_talk_content"), R"(["加油"])");
  EXPECT_EQ(DiskCache::getString("mobile_talk_content"), std::nullopt);
  // The other direction: an entry stored under the full key is found by DBProxy under the short
  // one.
  DiskCache::putString("dbproxy_exe_stats_ts", "99");
  EXPECT_EQ(DBProxy::get_string_withKey("exe_stats_ts"), "99");
}

TEST_F(DiskCacheTest, AMissingKeyOrValueChangesNothing) {
  DBProxy::update_data_withKey("dailyquestions_key", "old");
  // A missing value does not delete the entry; remove_data_withKey is the way to do that.
  DBProxy::update_data_withKey("dailyquestions_key", std::nullopt);
  DBProxy::update_data_withKey(std::nullopt, "new");
  DiskCache::putString("item_1", std::nullopt);
  EXPECT_EQ(DBProxy::get_string_withKey("dailyquestions_key"), "old");
  EXPECT_EQ(DBProxy::get_string_withKey(std::nullopt), std::nullopt);
  EXPECT_FALSE(DiskCache::hasKey("item_1"));
  EXPECT_EQ(DiskCache::getString(std::nullopt), std::nullopt);
}

TEST_F(DiskCacheTest, DBProxyRemovesOneKeyOfItsOwn) {
  DBProxy::update_data_withKey("exe_stats_detail", "{}");
  // The same short key without the prefix is a separate entry, so removing DBProxy's one must
  // leave it alone.
  DiskCache::putString("exe_stats_detail", "kept");
  DBProxy::remove_data_withKey("exe_stats_detail");
  DBProxy::remove_data_withKey(std::nullopt);
  EXPECT_EQ(DBProxy::get_string_withKey("exe_stats_detail"), std::nullopt);
  EXPECT_EQ(DiskCache::getString("exe_stats_detail"), "kept");
}

// Leading blanks and one sign are accepted, and reading stops at the first other character: "3.9"
// gives 3. Numbers too large for 32 bits stop at the limits. Text without a number gives 0, the
// same as an absent key.
TEST_F(DiskCacheTest, GetIntReadsTextTheWayThePlatformDoes) {
  struct Case {
    const char* text;
    std::int32_t value;
  } cases[] = {{"12", 12},          {"  -7x", -7},         {"+3", 3},    {"abc", 0},     {"", 0},
               {"3.9", 3},          {"99999999999", INT32_MAX},          {"-99999999999", INT32_MIN}};
  for (auto& c : cases) {
    DBProxy::update_data_withKey("n", c.text);
    EXPECT_EQ(DBProxy::get_int_withKey("n"), c.value) << c.text;
  }
  EXPECT_EQ(DBProxy::get_int_withKey("absent"), 0);
}

TEST_F(DiskCacheTest, EntriesSurviveARestartUntilCleared) {
  DiskCache::init();
  DiskCache::putString("item_42", R"({"questions":[]})");
  DBProxy::insert_key("exe_stats_detail", "{}");
  restartProcess();
  EXPECT_EQ(DiskCache::getString("item_42"), R"({"questions":[]})");
  EXPECT_TRUE(DiskCache::hasKey("dbproxy_exe_stats_detail"));
  // Clears the whole space, entries written through DBProxy included.
  DiskCache::clearCache();
  EXPECT_FALSE(DiskCache::hasKey("item_42"));
  EXPECT_EQ(DBProxy::get_string_withKey("exe_stats_detail"), std::nullopt);
  // The second restart shows that the entries are gone from storage too, not just from memory.
  restartProcess();
  EXPECT_FALSE(DiskCache::hasKey("item_42"));
}

}  // namespace
}  // namespace zelvo
