/*
 * Runs the message store against the fake server and the real table: pulls, stored rows with their
 * read and deleted flags, the last timestamp in the user defaults, and the confirmations sent
 * back. Messages enter through addMessage, or through a listing or fetch that finds nothing to
 * show and pulls. A mask adds up bits, 1 for text, 2 for link and 4 for wenda, and selects both
 * the stored rows and the type names sent to the server. Steps within a test build on the rows
 * left by earlier ones, so their order matters.
 */
#include "src/community/message_proxy.h"

#include <gtest/gtest.h>

#include <set>

#include "src/core/db/zelvo_db.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/curriculum/stage.h"
#include "tests/support/api_test.h"

namespace zelvo {
namespace {

using nlohmann::json;
using Params = std::map<std::string, std::string>;
using Ids = std::vector<std::string>;

constexpr const char* kGet = "/api/v1/message/get";
constexpr const char* kConfirm = "/api/v1/message/confirm";

// Builds a row as the table holds it, with the content as JSON text; title() is later expected to
// find "title of ..." in it.
MessageEntity message(const std::string& id, std::int32_t type, std::int64_t timestamp) {
  MessageEntity m;
  m.setMessageId(id);
  m.setType(type);
  m.setTimestamp(timestamp);
  m.setMessageContent(json{{"title", "title of " + id}}.dump());
  return m;
}

// Builds a message as the server sends it: the type is a name instead of a number, and the content
// is a nested object instead of text.
json item(const std::string& id, const std::string& type, std::int64_t timestamp) {
  return {{"id", id},
          {"type", type},
          {"timestamp", timestamp},
          {"content", {{"title", "pulled " + id}, {"url", "http://a/b"}}}};
}

Ids ids(const std::vector<MessageEntity>& messages) {
  Ids result;
  for (const auto& m : messages) result.push_back(m.messageId().value_or("(null)"));
  return result;
}

class MessageProxyTest : public testkit::ApiTest {
 protected:
  ZelvoDB& db() { return ZelvoDB::defaultDatabase(); }

  void serveMessages(const json& messages) {
    server.on("GET", kGet).json({{"status", 200}, {"messages", messages}});
  }

  // Lists the mask and waits for the answer, which must come exactly once.
  std::optional<MessageProxy::Messages> list(std::int32_t mask) {
    // Counted because a listing can answer before the call returns, from the table, or later,
    // after a pull. Checking after settle catches both a missing and a doubled answer.
    int calls = 0;
    std::optional<MessageProxy::Messages> answer;
    MessageProxy::getMessageForType(mask, [&](const auto& messages) {
      ++calls;
      answer = messages;
    });
    settle();
    EXPECT_EQ(calls, 1);
    // Empty here means the proxy answered with nothing, which callers tell apart from an empty
    // list of messages.
    return answer;
  }
};

TEST_F(MessageProxyTest, PullNamesTheMaskTypesAndSendsTheTimestampOnlyOnceOneIsKnown) {
  struct Case {
    std::int64_t mask;
    const char* types;
  };
  // Bits that name no type are dropped: 1 | 8 still gives "text".
  for (const Case& c :
       {Case{3, "text|link"}, Case{4, "wenda"}, Case{7, "text|link|wenda"}, Case{1 | 8, "text"}}) {
    EXPECT_EQ(MessageProxy::typesOfMask(c.mask), c.types);
  }

  // Nothing is stored yet, so the request must carry no timestamp. A null handler is allowed.
  EXPECT_TRUE(MessageProxy::pullMessageWithType(3, nullptr));
  settle();
  EXPECT_EQ(paramsOf(server.lastRequest()),
            (Params{{"types", "text|link"}, {"stage", "gaozhong"}}));

  // A time beyond 32 bits travels whole.
  MessageProxy::addMessage(message("a", MessageEntity::kText, 5'000'000'000));
  // The stage is read at the time of the pull, so the second request must say "chuzhong" where the
  // first said "gaozhong".
  Stage::defaultStage().setCurrentZelvoStage(StageJunior);
  serveMessages(json::array({item("b", "text", 6)}));
  bool answered = false;
  json reply;
  auto handler = std::make_shared<ZelvoAsyncJsonHandler>(
      [&](const json& r) {
        answered = true;
        reply = r;
      },
      nullptr);
  EXPECT_TRUE(MessageProxy::pullMessageWithType(7, handler));
  waitFor(answered);
  EXPECT_EQ(
      paramsOf(server.lastRequest()),
      (Params{{"types", "text|link|wenda"}, {"stage", "chuzhong"}, {"timestamp", "5000000000"}}));
  // The pull itself stores nothing.
  EXPECT_EQ(reply["messages"][0]["id"], "b");
  EXPECT_FALSE(db().isMessageExist("b"));

  // A mask that names no type is refused without a request.
  server.clearRequests();
  EXPECT_FALSE(MessageProxy::pullMessageWithType(0, nullptr));
  EXPECT_FALSE(MessageProxy::pullMessageWithType(8, nullptr));
  // The listing still calls back, once and with nothing, although no request goes out.
  EXPECT_EQ(list(0), std::nullopt);
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(MessageProxyTest, TheLastTimestampRisesOnlyForANewerMessage) {
  MessageProxy::addMessage(message("a", MessageEntity::kText, 100));
  EXPECT_EQ(ZelvoUserDefaults::getLastMessageTimestamp(), 100u);
  // An equal timestamp, 100 against 100, and an older one, 40, both leave the mark alone; 101
  // moves it.
  MessageProxy::addMessage(message("b", MessageEntity::kWenda, 100));
  MessageProxy::addMessage(message("c", MessageEntity::kLink, 40));
  EXPECT_EQ(ZelvoUserDefaults::getLastMessageTimestamp(), 100u);
  MessageProxy::addMessage(message("d", MessageEntity::kWenda, 101));
  EXPECT_EQ(ZelvoUserDefaults::getLastMessageTimestamp(), 101u);
  // Every one is stored, the older ones too.
  EXPECT_EQ(db().getMessage().size(), 4u);

  // Adding again under the same id replaces the row with its flags.
  MessageProxy::markRead("a");
  // "a" is the only text message, so index 0 under mask 1 is its row.
  EXPECT_TRUE(db().getMessageForType(1)[0].read());
  MessageProxy::addMessage(message("a", MessageEntity::kText, 100));
  EXPECT_FALSE(db().getMessageForType(1)[0].read());
}

TEST_F(MessageProxyTest, StoredMessagesAnswerAtOnceWithoutDeletedOnes) {
  MessageProxy::addMessage(message("link-30", MessageEntity::kLink, 30));
  MessageProxy::addMessage(message("text-10", MessageEntity::kText, 10));
  MessageProxy::addMessage(message("text-20", MessageEntity::kText, 20));
  MessageProxy::addMessage(message("wenda-5", MessageEntity::kWenda, 5));
  MessageProxy::markDelete("text-20");

  std::optional<MessageProxy::Messages> answer;
  // Called directly and checked without settle, since the answer from the table has to arrive
  // before the call returns.
  MessageProxy::getMessageForType(3, [&](const auto& messages) { answer = messages; });
  ASSERT_TRUE(answer.has_value());
  // "link-30" was added first but comes second, so the result does not follow the order of
  // insertion. "text-20" is deleted and "wenda-5" lies outside mask 3.
  EXPECT_EQ(ids(*answer), (Ids{"text-10", "link-30"}));
  EXPECT_EQ((*answer)[1].title(), "title of link-30");
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(MessageProxyTest, APullSkipsStoredAndDeletedIdsAndAnswersWithTheNewOnesInServerOrder) {
  // Every stored message of the mask is deleted, so the listing pulls.
  MessageProxy::addMessage(message("gone", MessageEntity::kWenda, 10));
  MessageProxy::markDelete("gone");
  // This row is of type text, outside mask 4, so it does not keep the listing below from pulling.
  MessageProxy::addMessage(message("read", MessageEntity::kText, 20));
  MessageProxy::markRead("read");
  server.clearRequests();
  // Of the seven entries, "gone" and "read" are already stored, and the bare string and the object
  // without an id are dropped. That leaves z, odd and a, with times 40, 5000000000 and 30, so
  // sorting by time would show.
  serveMessages(json::array({item("z", "wenda", 40), item("gone", "wenda", 10),
                             item("read", "text", 20), item("odd", "poll", 5'000'000'000),
                             json("not an item"), json{{"type", "text"}}, item("a", "text", 30)}));

  auto answer = list(4);
  ASSERT_TRUE(answer.has_value());
  // The request named only "wenda", yet the text message "a" is in the answer: what the server
  // sends is not filtered by the mask again.
  EXPECT_EQ(ids(*answer), (Ids{"z", "odd", "a"}));
  EXPECT_EQ(paramsOf(requestsTo(kGet).at(0))["types"], "wenda");

  const MessageEntity& z = (*answer)[0];
  EXPECT_EQ(z.type(), MessageEntity::kWenda);
  EXPECT_EQ(z.timestamp(), 40);
  EXPECT_FALSE(z.read());
  EXPECT_EQ(json::parse(*z.messageContent()), item("z", "wenda", 40)["content"]);
  // The row keeps the whole item as well as its content, so both are compared with what was
  // served.
  EXPECT_EQ(json::parse(*z.jsonString()), item("z", "wenda", 40));
  // The content does have a title, but title() gives none for a wenda message, while the text
  // message below shows its own.
  EXPECT_EQ(z.title(), std::nullopt);
  EXPECT_EQ((*answer)[2].title(), "pulled a");
  // An unknown type name is kept as type 0, which no list shows.
  EXPECT_EQ((*answer)[1].type(), 0);
  EXPECT_EQ((*answer)[1].timestamp(), 5'000'000'000);

  // The read row keeps its flag and the deleted one stays deleted.
  EXPECT_TRUE(db().getMessageForType(1)[0].read());
  // The two rows are "z" and the deleted "gone": the database's own list includes deleted rows,
  // the proxy's listing leaves them out.
  EXPECT_EQ(db().getMessageForType(4).size(), 2u);
  // The highest time belongs to "odd", so a message of unknown type moves the timestamp too.
  EXPECT_EQ(ZelvoUserDefaults::getLastMessageTimestamp(), 5'000'000'000u);

  // Now stored, they answer from the table.
  server.clearRequests();
  EXPECT_EQ(ids(list(4).value()), (Ids{"z"}));
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(MessageProxyTest, APullThatBringsNothingNewAnswersEmptyAndAFailedOneNothing) {
  MessageProxy::addMessage(message("a", MessageEntity::kText, 1));
  MessageProxy::markDelete("a");
  // The reply does bring a message, but its id is stored as deleted. That gives an empty list,
  // whereas an empty reply, as served next, gives nothing.
  serveMessages(json::array({item("a", "text", 1)}));
  auto answer = list(1);
  ASSERT_TRUE(answer.has_value());
  EXPECT_TRUE(answer->empty());

  serveMessages(json::array());
  EXPECT_EQ(list(1), std::nullopt);
  server.on("GET", kGet).json({{"status", 200}, {"messages", "a"}});
  EXPECT_EQ(list(1), std::nullopt);
  // This reply and the 201 one below carry a valid item "b"; the status alone must stop it from
  // being stored, as the last check of the test confirms.
  server.on("GET", kGet).json({{"status", 500}, {"messages", json::array({item("b", "text", 2)})}});
  EXPECT_EQ(list(1), std::nullopt);
  server.on("GET", kGet)
      .status(201)
      .json({{"status", 200}, {"messages", json::array({item("b", "text", 2)})}});
  EXPECT_EQ(list(1), std::nullopt);
  server.on("GET", kGet).body("not json");
  EXPECT_EQ(list(1), std::nullopt);
  server.on("GET", kGet).status(500);
  EXPECT_EQ(list(1), std::nullopt);
  EXPECT_FALSE(db().isMessageExist("b"));
}

TEST_F(MessageProxyTest, FetchPullsEveryTypeOnlyWhileTheTableIsEmpty) {
  serveMessages(json::array({item("a", "link", 3)}));
  MessageProxy::fetchMessage();
  settle();
  EXPECT_EQ(paramsOf(server.lastRequest())["types"], "text|link|wenda");
  EXPECT_TRUE(db().isMessageExist("a"));

  // The row "a" pulled above now fills the table, so the second fetch has no reason to ask.
  server.clearRequests();
  MessageProxy::fetchMessage();
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(MessageProxyTest, ReadsAndRemovalsAreConfirmedButASoftDeleteIsNot) {
  for (auto& id : {"a", "b", "c", "d"})
    MessageProxy::addMessage(message(id, MessageEntity::kWenda, 1));
  MessageProxy::addMessage(message("odd", 0, 1));
  EXPECT_EQ(MessageProxy::getUnreadCount(), 5);

  MessageProxy::markDelete("a");
  settle();
  EXPECT_EQ(server.requestCount(), 0u);
  EXPECT_TRUE(db().isMessageExist("a"));

  MessageProxy::markRead("b");
  MessageProxy::deleteMessageById("c");
  EXPECT_TRUE(MessageProxy::notifyServerAllForType(MessageEntity::kWenda));
  // 3 is a mask of two types, not a single type, so the call returns false and adds no fourth
  // confirmation to the three counted below.
  EXPECT_FALSE(MessageProxy::notifyServerAllForType(3));
  settle();
  auto confirms = requestsTo(kConfirm);
  ASSERT_EQ(confirms.size(), 3u);
  // A multiset compares the parameters without depending on the order in which the three requests
  // arrived.
  std::multiset<Params> sent;
  for (auto& request : confirms) {
    EXPECT_EQ(request.method, "POST");
    // The parameters go in the body and again in the query.
    EXPECT_EQ(paramsOf(request), [&] {
      Params query;
      for (auto& [key, value] : request.queryPairs()) query[key] = value;
      return query;
    }());
    sent.insert(paramsOf(request));
  }
  EXPECT_EQ(sent,
            (std::multiset<Params>{{{"id", "b"}},
                                   {{"id", "c"}},
                                   {{"way", "all"}, {"stage", "gaozhong"}, {"type", "wenda"}}}));
  EXPECT_FALSE(db().isMessageExist("c"));

  // Neither read nor deleted: "d" and the message of no known type.
  EXPECT_EQ(MessageProxy::getUnreadCount(), 2);
  // The three are the deleted "a", the read "b" and "d". Only "c", removed by id, is gone, so this
  // count takes in deleted rows while the unread count does not.
  EXPECT_EQ(MessageProxy::getCountByType(MessageEntity::kWenda), 3);
  MessageProxy::markDeleteAll();
  EXPECT_EQ(MessageProxy::getUnreadCount(), 0);
}

TEST_F(MessageProxyTest, WipesKeepOrRemoveTheDeletedRows) {
  MessageProxy::addMessage(message("kept", MessageEntity::kText, 1));
  MessageProxy::addMessage(message("deleted", MessageEntity::kText, 2));
  MessageProxy::markDelete("deleted");

  MessageProxy::wipeNonDeleteMessage();
  EXPECT_EQ(ids(db().getMessage()), (Ids{"deleted"}));
  // "kept" is added back so that the next wipe has a row to spare as well as one to remove.
  MessageProxy::addMessage(message("kept", MessageEntity::kText, 1));
  MessageProxy::wipeDeletedMessage();
  EXPECT_EQ(ids(db().getMessage()), (Ids{"kept"}));
  MessageProxy::wipeAllMessage();
  EXPECT_TRUE(db().getMessage().empty());
}

}  // namespace
}  // namespace zelvo
