/*
 * Checks the favourites as rows in the local database that are kept in step with a server. An add
 * or delete changes the row first and sends its request only if that worked, lists join the rows
 * with cached items and fetch those that are missing, and a pull merges the server's entries and
 * stores a mark for the next one. The proxy is shared and the clock is controlled, so tests space
 * their adds in time and call `settle` to let requests finish before looking at them.
 */
#include "src/practice/favorite_proxy.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/foundation/http_client.h"
#include "src/core/model/date_tool.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "tests/practice/practice_test.h"

namespace zelvo {
namespace {

using nlohmann::json;
using Params = std::map<std::string, std::string>;

constexpr const char* kSync = "/api/v1/exer/collection/sync";
// Requests carry this course as "gaozhongshuxue".
constexpr std::int32_t kFavoriteMath = 1;

class FavoriteProxyTest : public testkit::PracticeTest {
 protected:
  FavoriteProxy& favorites() { return FavoriteProxy::defaultProxy(); }

  std::vector<std::string> qidsOf(const std::optional<std::vector<json>>& records) {
    std::vector<std::string> qids;
    // An empty optional throws here, so a missing list cannot pass for an empty one.
    for (auto& record : records.value()) qids.push_back(record["qid"]);
    return qids;
  }

  // Adds favourites one second apart, the last one newest.
  void addInOrder(std::initializer_list<const char*> qids, std::int32_t course = kFavoriteMath) {
    for (const char* qid : qids) {
      EXPECT_TRUE(favorites().addFavoriteWithQid(qid, course));
      // Without the step two favourites could share a timestamp and their order would not be
      // defined. It also follows the last add, so the newest favourite is already a second old.
      clock().advance(std::chrono::seconds(1));
    }
  }
};

TEST_F(FavoriteProxyTest, AddsAndDeletesTellTheServerAfterTheLocalChange) {
  addInOrder({"a", "b"});
  EXPECT_TRUE(favorites().checkIfFavoritedByQid("a"));
  EXPECT_EQ(favorites().getFavoriteQidByIndex(0, kFavoriteMath), "b");
  // Adding again moves it to the top and tells the server again.
  addInOrder({"a"});
  EXPECT_EQ(favorites().getFavoriteQidByIndex(0, kFavoriteMath), "a");
  // Adding "a" twice left two rows, so index 2 is already past the end.
  EXPECT_EQ(favorites().getFavoriteQidByIndex(2, kFavoriteMath), std::nullopt);
  EXPECT_EQ(favorites().getFavoriteCountForCourse(kFavoriteMath), 2);

  EXPECT_TRUE(favorites().deleteFavoriteWithQid("b", kFavoriteMath));
  // Deleting something that was never a favourite counts as success and is still sent to the
  // server.
  EXPECT_TRUE(favorites().deleteFavoriteWithQid("never", 3));
  EXPECT_FALSE(favorites().checkIfFavoritedByQid("b"));
  settle();
  auto adds = requestsTo("/api/v1/exer/collection/add");
  // A multiset, because "a" must be counted twice and the order in which the requests arrive is
  // not part of the check.
  std::multiset<std::string> added;
  for (auto& request : adds) {
    EXPECT_EQ(request.method, "GET");
    added.insert(paramsOf(request)["oid"]);
    if (paramsOf(request)["oid"] == "a") {
      EXPECT_EQ(paramsOf(request), (Params{{"_method", "GET"},
                                           {"collection_type", "timu"},
                                           {"oid", "a"},
                                           {"kemu", "gaozhongshuxue"}}));
    }
  }
  EXPECT_EQ(added, (std::multiset<std::string>{"a", "a", "b"}));
  auto dels = requestsTo("/api/v1/exer/collection/del");
  ASSERT_EQ(dels.size(), 2u);
  std::set<std::string> deleted;
  for (auto& request : dels) {
    // The kind of change is told by the `_method` parameter.
    EXPECT_EQ(paramsOf(request)["_method"], "DELETE");
    deleted.insert(paramsOf(request)["oid"]);
  }
  EXPECT_EQ(deleted, (std::set<std::string>{"b", "never"}));

  // When the row cannot be written the server hears nothing.
  server.clearRequests();
  // With the table gone each write fails, which is the only way here to reach the branch that
  // sends nothing.
  execute("DROP TABLE table_favorite");
  EXPECT_FALSE(favorites().addFavoriteWithQid("c", kFavoriteMath));
  EXPECT_FALSE(favorites().deleteFavoriteWithQid("a", kFavoriteMath));
  // Checked without `settle`, so a request that was merely queued would be noticed as well.
  EXPECT_EQ(platform::HttpClient::shared().pendingCount(), 0u);
  // A failed read gives an empty list and not an empty optional.
  EXPECT_EQ(favorites().getFavoriteByOffset(0, 10, kFavoriteMath), std::vector<json>{});
}

TEST_F(FavoriteProxyTest, ListsHoldCachedItemsNewestFirstAndFetchTheOthers) {
  addInOrder({"old", "uncached", "new"});
  // In another course, so it must not appear in any list below.
  addInOrder({"physics"}, 5);
  cacheItem("old", "旧");
  cacheItem("new", "新");
  // The adds have sent requests of their own; they are finished and cleared so that only what the
  // lists cause is counted.
  settle();
  server.clearRequests();

  auto records = favorites().getFavoriteByOffset(0, 10, kFavoriteMath);
  EXPECT_EQ(qidsOf(records), (std::vector<std::string>{"new", "old"}));
  const json& newest = records->front();
  EXPECT_EQ(newest["kemu"], kFavoriteMath);
  EXPECT_EQ(newest["qTxt"], "新");
  EXPECT_EQ(newest["qTime"], "刚刚");
  // "new" was added, the clock moved on a second, "physics" was added and it moved again, so the
  // favourite is 2000 ms old.
  EXPECT_EQ(newest["timestamp"].get<std::uint64_t>(),
            static_cast<std::uint64_t>(platform::clock().wallNowSeconds() * 1000) - 2000);
  settle();
  auto fetches = requestsTo("/api/v1/tiku/questions");
  ASSERT_EQ(fetches.size(), 1u);
  EXPECT_EQ(paramsOf(fetches[0])["json_tids"], R"(["uncached"])");

  // The offset counts rows before uncached items are left out. Row 1 is "uncached", so a page of
  // one from there is empty, and row 2 is "old".
  EXPECT_EQ(qidsOf(favorites().getFavoriteByOffset(1, 1, kFavoriteMath)), std::vector<std::string>{});
  EXPECT_EQ(qidsOf(favorites().getFavoriteByOffset(2, 5, kFavoriteMath)), std::vector<std::string>{"old"});
  EXPECT_EQ(qidsOf(favorites().getFavoriteByTimestampString(std::nullopt, 1, kFavoriteMath)),
            std::vector<std::string>{"new"});
  // Paging by the time text of the newest favourite gives the older ones.
  const std::string newestTime = DateTool::getTimeString(
      DateTool::Date(std::chrono::milliseconds(newest["timestamp"].get<std::int64_t>())),
      "yyyy-MM-dd HH:mm:ss");
  // The time itself is excluded, so "new" does not come back; "uncached" is older too but has no
  // item to show.
  EXPECT_EQ(qidsOf(favorites().getFavoriteByTimestampString(newestTime, 10, kFavoriteMath)),
            std::vector<std::string>{"old"});
  // Text that is not a time gives an empty list, not a failure.
  EXPECT_EQ(qidsOf(favorites().getFavoriteByTimestampString("yesterday", 10, kFavoriteMath)),
            std::vector<std::string>{});
  // The later lists have asked for the uncached item again; those requests end within the test.
  settle();
}

TEST_F(FavoriteProxyTest, PullAddsTheServersFavouritesOnStatus200) {
  addInOrder({"mine"});
  cacheItem("mine");
  cacheItem("s1");
  // Noted before the pull, because the server sends another time for the same favourite.
  const auto before = favorites().getFavoriteByOffset(0, 1, kFavoriteMath).value()[0]["timestamp"];
  // One new entry, one that exists locally with an older time, and one that is not an array and is
  // dropped.
  server.on("GET", kSync)
      .json({{"status", 200},
             {"last_id", "x9"},
             {"add_collections",
              {{"s1", 0, 0, 1700000000000}, {"mine", 0, 0, 1600000000000}, "bad"}}});
  favorites().syncFromServer(kFavoriteMath);
  settle();
  // With no mark stored yet, the pull starts from 0.
  EXPECT_EQ(paramsOf(requestsTo(kSync)[0]),
            (Params{{"collection_type", "timu"}, {"kemu", "gaozhongshuxue"}, {"last_id", "0"}}));
  auto records = favorites().getFavoriteByOffset(0, 10, kFavoriteMath).value();
  ASSERT_EQ(records.size(), 2u);
  // Had the pulled time replaced the local one, "mine" at 1600000000000 would be listed below "s1"
  // at 1700000000000.
  EXPECT_EQ(records[0]["qid"], "mine");
  EXPECT_EQ(records[0]["timestamp"], before);  // a pulled duplicate keeps the local time
  EXPECT_EQ(records[1]["timestamp"], 1700000000000);
  // The mark is stored as the server sent it, here as text.
  EXPECT_EQ(ZelvoUserDefaults::getValue(FavoriteProxy::lastTimestampKey(kFavoriteMath), 0), "x9");

  // A "status" other than 200, or nothing brought, changes nothing.
  for (const json& reply :
       {json{{"status", 500}, {"last_id", 1}, {"add_collections", {{"s2", 0, 0, 1}}}},
        json{{"status", 200}, {"last_id", 1}, {"add_collections", json::array()}}}) {
    server.on("GET", kSync).json(reply);
    favorites().syncFromServer(kFavoriteMath);
    settle();
    // The mark sent is still the one from the first pull, although both replies bring a "last_id"
    // of 1.
    EXPECT_EQ(paramsOf(requestsTo(kSync).back())["last_id"], "x9");
  }
  EXPECT_FALSE(favorites().checkIfFavoritedByQid("s2"));
  EXPECT_EQ(ZelvoUserDefaults::getValue(FavoriteProxy::lastTimestampKey(kFavoriteMath), 0), "x9");
}

TEST_F(FavoriteProxyTest, LogoutWipesEveryFavouriteAndEveryMark) {
  addInOrder({"a"});
  addInOrder({"b"}, 18);
  // A mark other than 0, so that the clearing below has something to change.
  ZelvoUserDefaults::insertValue(42, FavoriteProxy::lastTimestampKey(18));
  EXPECT_TRUE(favorites().deleteFavoriteForCourse(18));
  EXPECT_EQ(favorites().getFavoriteCountForCourse(18), 0);
  EXPECT_EQ(favorites().getFavoriteCountForCourse(kFavoriteMath), 1);
  // Wiping the rows and clearing the marks are two separate calls, and a logout needs both.
  EXPECT_TRUE(favorites().wipeAllFavorite());
  favorites().cleanAllLastTimestamp();
  EXPECT_EQ(favorites().getFavoriteCountForCourse(kFavoriteMath), 0);
  for (std::int32_t course = 0; course <= 18; ++course) {
    // The fallback is -1, so reading 0 shows that a 0 was really stored and not just that the mark
    // is missing.
    EXPECT_EQ(ZelvoUserDefaults::getValue(FavoriteProxy::lastTimestampKey(course), -1), 0)
        << course;
  }
  settle();
}

}  // namespace
}  // namespace zelvo
