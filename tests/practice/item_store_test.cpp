/*
 * Checks how question ids are stored, handed out and refilled. ItemStore keeps a list and a read
 * offset for each subject, topic and flag; ItemProxy hands out the id at the offset, moves on and
 * requests a new batch when the list runs low. The move is visible at once, while the batch joins
 * the list after settle(), so the tests read the record on both sides of that call.
 */
#include "src/practice/item_store.h"

#include <gtest/gtest.h>

#include "platform/foundation/http_client.h"
#include "src/practice/item_proxy.h"
#include "tests/practice/practice_test.h"

namespace zelvo {
namespace {

using nlohmann::json;

constexpr const char* kGaopin = "/api/v1/exer/gaopin";
constexpr std::int32_t kItemStoreMath = 1;
const std::optional<std::string> kTopic = "hanshu";
constexpr std::int32_t kFlag = 287;

// Both ends are included: ids(11, 15) gives five ids.
json ids(int from, int to) {
  json list = json::array();
  for (int i = from; i <= to; ++i) list.push_back("q" + std::to_string(i));
  return list;
}

class ItemStoreTest : public testkit::PracticeTest {
 protected:
  // A stored list of ten ids, read up to the offset.
  void storeTenAt(int offset) {
    // An offset of 8 means q1 to q8 have been read and q9 is next.
    ItemStore::storeData(kItemStoreMath, kTopic, kFlag, ids(1, 10));
    for (int i = 0; i < offset; ++i) ItemStore::moveToNext(kItemStoreMath, kTopic, kFlag);
  }
  // value() throws when no such list is stored, so call this after storing one.
  ItemStore::Record record() { return ItemStore::queryOneRecord(kItemStoreMath, kTopic, kFlag).value(); }
  void answerBatchesWith(const json& questions) {
    server.on("GET", kGaopin).json({{"status", 200}, {"results", {{"questions", questions}}}});
  }
};

TEST_F(ItemStoreTest, TwoLeftAsksForMoreAndTheBatchFollowsTheUnreadRest) {
  storeTenAt(8);
  answerBatchesWith(ids(11, 15));
  EXPECT_EQ(ItemProxy::getNextItem(kItemStoreMath, kTopic, kFlag), "q9");
  // Read before the reply arrives: the offset has moved from 8 to 9 while the list still holds ten
  // ids.
  EXPECT_EQ(record().offset, 9);
  settle();
  auto batches = requestsTo(kGaopin);
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(paramsOf(batches[0]),
            (std::map<std::string, std::string>{
                {"topic", "hanshu"}, {"flag", "287"}, {"t", "1"}, {"kemu", "gaozhongshuxue"}}));
  auto stored = record();
  // The ids already read, q1 to q9, are dropped. One unread id plus the batch of five makes 6, and
  // the offset restarts at 0.
  EXPECT_EQ(stored.len, 6);
  EXPECT_EQ(stored.offset, 0);
  EXPECT_EQ(stored.items, (json{"q10", "q11", "q12", "q13", "q14", "q15"}));
  // The batch's item details are fetched ahead.
  auto details = requestsTo("/api/v1/tiku/questions");
  ASSERT_EQ(details.size(), 1u);
  // q10 is absent because details are requested for the batch alone, not for the merged list.
  EXPECT_EQ(paramsOf(details[0])["json_tids"], R"(["q11","q12","q13","q14","q15"])");
}

TEST_F(ItemStoreTest, TheLastIdWrapsAndTheWholeOldListStaysBeforeTheBatch) {
  storeTenAt(9);
  answerBatchesWith(ids(11, 12));
  EXPECT_EQ(ItemProxy::getNextItem(kItemStoreMath, kTopic, kFlag), "q10");
  // Reading the tenth id wraps the offset from 9 to 0, so the whole list counts as unread when the
  // batch arrives: 10 + 2 = 12.
  EXPECT_EQ(record().offset, 0);
  settle();
  EXPECT_EQ(record().items, ids(1, 12));
  EXPECT_EQ(record().len, 12);
}

TEST_F(ItemStoreTest, WithoutAListNothingIsHandedOutAndOneRequestRunsAtATime) {
  // The delay keeps the first request open while the second ask is made. The empty batch must not
  // create a list, or hasLocalData() below would be true.
  server.on("GET", kGaopin)
      .json({{"results", {{"questions", json::array()}}}})
      .delay(std::chrono::milliseconds(50));
  EXPECT_EQ(ItemProxy::getNextItem(kItemStoreMath, kTopic, kFlag), std::nullopt);
  EXPECT_EQ(ItemProxy::getNextItem(kItemStoreMath, kTopic, kFlag), std::nullopt);
  settle();
  EXPECT_EQ(requestsTo(kGaopin).size(), 1u);
  EXPECT_FALSE(ItemStore::hasLocalData());
  // The lock is freed by the reply, so the next ask goes out at once.
  EXPECT_EQ(ItemProxy::getNextItem(kItemStoreMath, kTopic, kFlag), std::nullopt);
  settle();
  EXPECT_EQ(requestsTo(kGaopin).size(), 2u);

  // No topic and flag 0 ask for nothing.
  EXPECT_EQ(ItemProxy::getNextItem(kItemStoreMath, std::nullopt, kFlag), std::nullopt);
  ItemProxy::fetchItems(kItemStoreMath, kTopic, 0);
  EXPECT_EQ(platform::HttpClient::shared().pendingCount(), 0u);
}

TEST_F(ItemStoreTest, MovesStayWithinTheList) {
  storeTenAt(0);
  ItemStore::moveToLast(kItemStoreMath, kTopic, kFlag);
  // Stepping back at the start stays at 0 instead of going negative.
  EXPECT_EQ(record().offset, 0);
  for (int i = 0; i < 3; ++i) ItemStore::moveToNext(kItemStoreMath, kTopic, kFlag);
  ItemStore::moveToLast(kItemStoreMath, kTopic, kFlag);
  // Three steps forward and one back.
  EXPECT_EQ(record().offset, 2);
  EXPECT_TRUE(ItemStore::hasMore(kItemStoreMath, kTopic, kFlag));
  EXPECT_EQ(ItemStore::getItems(kItemStoreMath, kTopic, kFlag),
            (json{{"items", ids(1, 10)}, {"offset", 2}}));
  EXPECT_TRUE(ItemStore::hasLocalData());
  EXPECT_EQ(ItemStore::isStored(kItemStoreMath, "other", kFlag), -1);
}

TEST_F(ItemStoreTest, SomeTopicsAddItemKinds) {
  // Bits are added, not replaced, so 260 already holding 0x100 stays 260. Subject and topic decide
  // together: the same essay topic adds 0x100 for subject 7 but nothing for subject 11.
  struct Case {
    std::int32_t kemu;
    const char* topic;
    std::int32_t given;
    std::int32_t adjusted;
  } cases[] = {{8, "阅读理解一", 287, 287 | 0x40},
               {8, "yuedujineng", 4, 4 | 0x40},
               {8, "文段表达", 27, 27 | 0x100},
               {12, "shumianbiaoda", 260, 260 | 0x100},
               {7, "话题作文", 27, 27 | 0x100},
               {7, "zuowen", 4, 4 | 0x100},
               {11, "话题作文", 27, 27},
               {8, "英汉互译", 27, 27 | 4},
               {7, "现代名句默写", 0x100, 0x100 | 4},
               {1, "阅读理解", 287, 287}};
  for (auto& c : cases) {
    EXPECT_EQ(ItemProxy::alterFlag(c.kemu, std::string(c.topic), c.given), c.adjusted)
        << c.kemu << " " << c.topic;
  }
  // The adjusted flag names the list and goes with the request.
  ItemProxy::getNextItem(8, std::string("阅读理解二"), 287);
  settle();
  // 287 | 64 = 351, since 287 lacks that bit.
  EXPECT_EQ(paramsOf(requestsTo(kGaopin)[0])["flag"], "351");
}

TEST_F(ItemStoreTest, ExceedFiguresFollowTheCurve) {
  EXPECT_EQ(ItemProxy::calculatePercentageOfExceedByAnswerCount(-1), 0);
  EXPECT_EQ(ItemProxy::calculatePercentageOfExceedByAnswerCount(0), 0);
  EXPECT_NEAR(ItemProxy::calculatePercentageOfExceedByAnswerCount(50), 0.7616, 1e-4);
  // Zero further answers still gives a positive figure, and the largest count ends at 0 rather
  // than overflowing.
  EXPECT_EQ(ItemProxy::calculateExceedCountByFurtherAnswer(0), 996);
  EXPECT_EQ(ItemProxy::calculateExceedCountByFurtherAnswer(INT64_MAX), 0);
}

}  // namespace
}  // namespace zelvo
