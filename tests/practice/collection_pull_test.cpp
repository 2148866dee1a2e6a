/*
 * Checks how the reply to a collection sync is turned into a pull. A helper sets the server's
 * reply, makes one pull and returns what the callback received, with an empty optional when it was
 * not called. Malformed entries are dropped one by one, while a reply that brings no list of
 * entries, or does not come with HTTP 200, leads to no callback.
 */
#include "src/practice/collection_pull.h"

#include <gtest/gtest.h>

#include "tests/practice/practice_test.h"

namespace zelvo {
namespace {

using nlohmann::json;

constexpr const char* kCollectionSyncPath = "/api/v1/exer/collection/sync";

class CollectionPullTest : public testkit::PracticeTest {
 protected:
  // The pull a reply gives, or none when `done` was not called.
  std::optional<CollectionPull> pullWith(int status, const std::string& body) {
    // Sets the reply anew each time, so one test can go through several replies on the same path.
    server.on("GET", kCollectionSyncPath).status(status).contentType("application/json").body(body);
    std::optional<CollectionPull> pulled;
    // The callback writes to a local by reference, so `settle` has to finish the request before
    // the function returns.
    pullCollection("wrong", 1, 5, [&](const CollectionPull& pull) { pulled = pull; });
    settle();
    return pulled;
  }
};

TEST_F(CollectionPullTest, AsksForTheEntriesAfterTheMark) {
  // Only the request matters here. Course 1 is sent as "gaozhongshuxue" and the mark 5 as the text
  // "5".
  pullWith(200, R"({"status":200})");
  EXPECT_EQ(paramsOf(requestsTo(kCollectionSyncPath).at(0)),
            (std::map<std::string, std::string>{
                {"collection_type", "wrong"}, {"kemu", "gaozhongshuxue"}, {"last_id", "5"}}));
}

TEST_F(CollectionPullTest, KeepsTheEntriesOfTheirShapeAndTellsWhetherTheStatusSaid200) {
  // The status and the times may be numbers or numeric text, and a numeric id is turned into text,
  // so 7 becomes "7". Dropped are the entry with a null id, the one with three elements instead of
  // four, and the elements that are not arrays.
  const auto pull = pullWith(200, R"({"status":"200","last_id":"x9","add_collections":[
      ["a",0,0,1700000000000], ["b","","","1600000000000"], [7,0,0,1], [null,0,0,1], ["short",0,0],
      "text", {"qid":"c"}, null]})");
  ASSERT_TRUE(pull.has_value());
  EXPECT_TRUE(pull->accepted);
  EXPECT_EQ(pull->lastId, "x9");
  std::vector<std::pair<std::string, std::uint64_t>> added;
  for (const auto& item : pull->added) added.emplace_back(item.qid, item.timeMs);
  EXPECT_EQ(added, (std::vector<std::pair<std::string, std::uint64_t>>{
                       {"a", 1700000000000}, {"b", 1600000000000}, {"7", 1}}));

  // A status other than 200 inside the body still reaches the callback when there are entries, but
  // with `accepted` false. A missing "last_id" is passed on as null.
  const auto refused = pullWith(200, R"({"status":500,"add_collections":[["a",0,0,1]]})");
  ASSERT_TRUE(refused.has_value());
  EXPECT_FALSE(refused->accepted);
  EXPECT_TRUE(refused->lastId.is_null());
}

TEST_F(CollectionPullTest, BringsNothingForRepliesWithoutEntries) {
  struct Case {
    int status;
    const char* body;
  };
  // The list is empty, of the wrong type or missing, then the whole body is of the wrong type or
  // cut off. The last two bodies are well formed and fail only by their HTTP status; 201 is not
  // enough.
  for (const auto& c : std::vector<Case>{
           {200, R"({"status":200,"last_id":1,"add_collections":[]})"},
           {200, R"({"status":200,"last_id":1,"add_collections":{"a":1}})"},
           {200, R"({"status":200,"last_id":1,"add_collections":"a"})"},
           {200, R"({"status":200,"last_id":1})"},
           {200, R"([["a",0,0,1]])"},
           {200, "null"},
           {200, R"({"status":200,"add_collections":[["a",0,0,)"},
           {201, R"({"status":200,"add_collections":[["a",0,0,1]]})"},
           {500, R"({"status":200,"add_collections":[["a",0,0,1]]})"},
       }) {
    EXPECT_FALSE(pullWith(c.status, c.body).has_value()) << c.status << " " << c.body;
  }
}

}  // namespace
}  // namespace zelvo
