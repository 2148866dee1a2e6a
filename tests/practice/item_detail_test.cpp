/*
 * Checks two caches of JSON text, one for question items and one for knowledge data, and the
 * requests that fill them. Storing is lenient and keeps even text that is not JSON, while the
 * readers that need structure accept only objects, and that same test decides which items still
 * have to be fetched. A fetch splits the server's reply into single entries and stores each under
 * its own id.
 */
#include "src/practice/item_detail.h"

#include <gtest/gtest.h>

#include "src/core/model/disk_cache.h"
#include "src/practice/know_detail.h"
#include "tests/practice/practice_test.h"

namespace zelvo {
namespace {

using nlohmann::json;

constexpr const char* kItemDetailQuestions = "/api/v1/tiku/questions";

class ItemDetailTest : public testkit::PracticeTest {};

TEST_F(ItemDetailTest, StoresTheQuestionsValueOrTheWholeText) {
  // A "questions" value is taken out and written anew, which drops "status" and sorts the keys, so
  // "content" comes before "id". Text without one is kept character for character, as "plain"
  // shows with its "id" still first.
  ItemDetail::putItem("wrapped", R"({"questions":{"id":"wrapped","content":"x"},"status":200})");
  ItemDetail::putItem("plain", R"({"id":"plain","content":"题","brother_ids":["b1","b2"]})");
  ItemDetail::putItem("text", "not json");
  EXPECT_EQ(DiskCache::getString("item_wrapped"), R"({"content":"x","id":"wrapped"})");
  EXPECT_EQ(ItemDetail::getItem("plain"),
            R"({"id":"plain","content":"题","brother_ids":["b1","b2"]})");
  EXPECT_EQ(ItemDetail::getItem("text"), "not json");
  EXPECT_EQ(ItemDetail::getItem("never"), std::nullopt);
  EXPECT_EQ(ItemDetail::getBrotherArray("plain"), (json{"b1", "b2"}));
  EXPECT_EQ(ItemDetail::getBrotherArray("wrapped"), std::nullopt);
  EXPECT_EQ(ItemDetail::getJSONItem("plain").value()["content"], "题");
}

TEST_F(ItemDetailTest, AnythingButAnObjectCountsAsNoItem) {
  // A "questions" array is stored as it is; the page still gets the text, but the native
  // readers see no item, so the next fetch asks for it again.
  ItemDetail::putItem("array", R"({"questions":[{"id":"array"}]})");
  ItemDetail::putItem("text", "not json");
  ItemDetail::putItem("object", R"({"id":"object"})");
  EXPECT_EQ(ItemDetail::getItem("array"), R"([{"id":"array"}])");
  for (const char* qid : {"array", "text"}) {
    EXPECT_FALSE(ItemDetail::hasItem(qid)) << qid;
    EXPECT_EQ(ItemDetail::getJSONItem(qid), std::nullopt) << qid;
    EXPECT_EQ(ItemDetail::getBrotherArray(qid), std::nullopt) << qid;
  }
  // Returns the ids that still need fetching, in the order given. "array" and "text" are among
  // them although something is stored under both.
  EXPECT_EQ(ItemDetail::filterIDs({"array", "object", "text", "none"}),
            (std::vector<std::string>{"array", "text", "none"}));
}

TEST_F(ItemDetailTest, FetchAsksForTheMissingItemsAndStoresEachReplyElementById) {
  // Already stored, so the request below must not ask for it.
  testkit::PracticeTest::cacheItem("cached");
  // The element without an id has no key to be stored under and is skipped without stopping the
  // ones after it. The numeric id 7 is stored as "7".
  server.on("GET", kItemDetailQuestions)
      .json({{"questions",
              {{{"id", "q1"}, {"content", "一"}},
               {{"content", "no id"}},
               {{"id", 7}, {"content", "七"}}}}});
  ItemDetail::fetchItemsDetail({"cached", "q1", "7"}, "gaozhongshuxue");
  settle();
  auto sent = requestsTo(kItemDetailQuestions);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(paramsOf(sent[0]),
            (std::map<std::string, std::string>{{"_method", "GET"},
                                                {"kemu", "gaozhongshuxue"},
                                                {"t", "1"},
                                                {"json_tids", R"(["q1","7"])"}}));
  // Stored from the parsed reply, so the keys are in sorted order and not as they were sent.
  EXPECT_EQ(ItemDetail::getItem("q1"), R"({"content":"一","id":"q1"})");
  EXPECT_EQ(ItemDetail::getJSONItem("7").value()["content"], "七");

  // With everything cached the request still goes out, asking for nothing.
  ItemDetail::fetchItemsDetail({"q1", "7"}, "gaozhongshuxue");
  settle();
  EXPECT_EQ(paramsOf(requestsTo(kItemDetailQuestions).back())["json_tids"], "[]");

  // A failed fetch leaves the cache as it was.
  server.on("GET", kItemDetailQuestions).status(500).json({{"questions", {{{"id", "q2"}}}}});
  ItemDetail::fetchItemDetail("q2", "gaozhongshuxue");
  settle();
  EXPECT_FALSE(ItemDetail::hasItem("q2"));
}

TEST_F(ItemDetailTest, KnowledgeDataIsStoredAsGivenAndFetchedByKey) {
  KnowDetail::putKnow("k1", R"({"title":"函数"})");
  EXPECT_EQ(KnowDetail::getKnow("k1"), R"({"title":"函数"})");
  EXPECT_EQ(DiskCache::getString("know_k1"), R"({"title":"函数"})");
  EXPECT_FALSE(KnowDetail::hasKnow("k2"));

  // The entries stand beside "status" at the top level of the reply, each under its id. Objects
  // and arrays are stored as JSON text, while "k4" is a plain string and is left out. "status" was
  // not asked for and must not become an entry.
  server.on("GET", "/api/v1/tiku/relevances")
      .json({{"status", 200}, {"k2", {{"a", 1}}}, {"k3", {1, 2}}, {"k4", "text"}});
  KnowDetail::fetchKnows({"k2", "k3", "k4"});
  settle();
  EXPECT_EQ(paramsOf(requestsTo("/api/v1/tiku/relevances")[0])["json_rids"], R"(["k2","k3","k4"])");
  EXPECT_EQ(KnowDetail::getKnow("k2"), R"({"a":1})");
  EXPECT_EQ(KnowDetail::getKnow("k3"), "[1,2]");
  EXPECT_FALSE(KnowDetail::hasKnow("k4"));
  EXPECT_FALSE(KnowDetail::hasKnow("status"));
}

}  // namespace
}  // namespace zelvo
