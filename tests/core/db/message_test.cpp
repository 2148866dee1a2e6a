/*
 * Stores messages in the default database and checks how they are listed, marked, counted and
 * removed. message() builds the records, storeMixed() inserts a fixed set of five, and ids()
 * reduces a listing to its ids, so one comparison checks both which rows came back and in what
 * order. Marking a message deleted only sets a flag on its row, and the row stays until a wipe or
 * delete call removes it. Storing an id that already exists replaces its row, which is why
 * storeMixed() can run again on a table that still holds some of its messages.
 */
#include <gtest/gtest.h>

#include "src/core/db/zelvo_db.h"
#include "tests/support/app_test.h"

namespace zelvo {
namespace {

// Without explicit content the id is spliced into a JSON object, so "text-10" gives
// {"title":"title of text-10"}. The id is not escaped, so it must not contain a quote or a
// backslash.
MessageEntity message(const std::string& id, std::int32_t type, std::int64_t timestamp,
                      std::optional<std::string> content = std::nullopt) {
  MessageEntity m;
  m.setMessageId(id);
  m.setType(type);
  m.setTimestamp(timestamp);
  m.setMessageContent(content ? content : R"({"title":"title of )" + id + R"("})");
  return m;
}

// A missing id becomes "(null)", so it shows in the failure output instead of throwing.
std::vector<std::string> ids(const std::vector<MessageEntity>& messages) {
  std::vector<std::string> result;
  for (const auto& m : messages) result.push_back(m.messageId().value_or("(null)"));
  return result;
}

class MessageTest : public testkit::AppTest {
 protected:
  ZelvoDB& db() { return ZelvoDB::defaultDatabase(); }

  // Text, link and question messages, stored out of time order, one of them marked deleted.
  void storeMixed() {
    // The rows go in with times 30, 20, 10, 40, 50, so a listing sorted by time cannot be confused
    // with one in stored order.
    ASSERT_TRUE(db().insertMessage(message("link-30", MessageEntity::kLink, 30)));
    ASSERT_TRUE(db().insertMessage(message("wenda-20", MessageEntity::kWenda, 20)));
    ASSERT_TRUE(db().insertMessage(message("text-10", MessageEntity::kText, 10)));
    // A JSON array parses but has no title member, which covers content from which no title can be
    // taken.
    ASSERT_TRUE(db().insertMessage(message("text-40", MessageEntity::kText, 40, "[1, 2]")));
    ASSERT_TRUE(db().insertMessage(message("wenda-50", MessageEntity::kWenda, 50)));
    ASSERT_TRUE(db().markDeleteByMessageId("text-10"));
  }
};

TEST_F(MessageTest, ListingByTypeMaskGivesTheMaskedTypesOldestFirst) {
  storeMixed();
  // The argument is a bit mask: 3 is kText (1) plus kLink (2), which leaves out the two wenda rows
  // (4).
  auto textAndLink = db().getMessageForType(3);
  EXPECT_EQ(ids(textAndLink), (std::vector<std::string>{"text-10", "link-30", "text-40"}));
  EXPECT_TRUE(textAndLink[0].deleted());  // deleted ones are the caller's to filter
  EXPECT_EQ(textAndLink[0].title(), "title of text-10");
  EXPECT_EQ(textAndLink[1].title(), "title of link-30");
  EXPECT_EQ(textAndLink[2].title(), std::nullopt);  // content that is not an object
  EXPECT_EQ(textAndLink[1].type(), MessageEntity::kLink);
  EXPECT_EQ(textAndLink[1].timestamp(), 30);
  EXPECT_EQ(textAndLink[1].messageContent(), R"({"title":"title of link-30"})");

  auto questions = db().getMessageForType(4);
  EXPECT_EQ(ids(questions), (std::vector<std::string>{"wenda-20", "wenda-50"}));
  // The content of this row does hold a title, but the listing does not fill it in for question
  // messages.
  EXPECT_EQ(questions[0].title(), std::nullopt);

  // 7 joins all three types (1 + 2 + 4) and so gives all five rows, the deleted one included. 8
  // matches no stored type and 0 selects nothing.
  EXPECT_EQ(db().getMessageForType(7).size(), 5u);
  EXPECT_TRUE(db().getMessageForType(8).empty());
  EXPECT_TRUE(db().getMessageForType(0).empty());

  // Every row in stored order, without titles.
  auto all = db().getMessage();
  EXPECT_EQ(ids(all),
            (std::vector<std::string>{"link-30", "wenda-20", "text-10", "text-40", "wenda-50"}));
  EXPECT_EQ(all[0].title(), std::nullopt);
}

TEST_F(MessageTest, StoringAgainUnderTheSameIdReplacesTheFlags) {
  ASSERT_TRUE(db().insertMessage(message("m", MessageEntity::kText, 1)));
  ASSERT_TRUE(db().markReadByMessageId("m"));
  EXPECT_TRUE(db().getMessage().at(0).read());
  // The second insert carries a fresh entity, so the read flag set above is lost along with the
  // old timestamp; nothing is merged from the earlier row.
  ASSERT_TRUE(db().insertMessage(message("m", MessageEntity::kText, 2)));
  auto all = db().getMessage();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_FALSE(all[0].read());
  EXPECT_EQ(all[0].timestamp(), 2);

  // The id is the key of a message, so a record without one is refused.
  MessageEntity noId;
  EXPECT_FALSE(db().insertMessage(noId));
}

TEST_F(MessageTest, MarkingAndWiping) {
  storeMixed();
  EXPECT_TRUE(db().wipeNonDeleteMessage());
  EXPECT_EQ(ids(db().getMessage()), std::vector<std::string>{"text-10"});

  // text-10 is still in the table here. Inserting it again replaces it and the helper marks it
  // again, so the table holds five rows, one of them deleted.
  storeMixed();
  EXPECT_TRUE(db().wipeDeletedMessage());
  EXPECT_FALSE(db().isMessageExist("text-10"));
  EXPECT_EQ(db().getMessage().size(), 4u);

  EXPECT_TRUE(db().deleteMessageById("wenda-20"));
  EXPECT_FALSE(db().isMessageExist("wenda-20"));
  // This only flags the three rows that are left; wipeMessage() then removes them.
  EXPECT_TRUE(db().markDeleteAllMessage());
  for (const auto& m : db().getMessage()) EXPECT_TRUE(m.deleted());
  EXPECT_TRUE(db().wipeMessage());
  EXPECT_TRUE(db().getMessage().empty());
  storeMixed();
  EXPECT_TRUE(db().deleteAllMessage());
  EXPECT_TRUE(db().getMessage().empty());
}

TEST_F(MessageTest, CountsAndTheLatestTime) {
  EXPECT_EQ(db().getLastestTimestampOfMessage(), 0);
  EXPECT_EQ(db().getUnreadMessageCount(), 0);
  storeMixed();
  ASSERT_TRUE(db().markReadByMessageId("wenda-20"));
  // Of five rows, text-10 is deleted and wenda-20 is read, which leaves link-30, text-40 and
  // wenda-50.
  EXPECT_EQ(db().getUnreadMessageCount(), 3);  // not the read one, not the deleted one
  EXPECT_EQ(db().getMessageCountByType(MessageEntity::kLink), 1);
  // Counting by type ignores the read flag, so wenda-20 still counts.
  EXPECT_EQ(db().getMessageCountByType(MessageEntity::kWenda), 2);
  EXPECT_EQ(db().getLastestTimestampOfMessage(), 50);
}

TEST_F(MessageTest, AnIdMatchesOnlyInTheSameLetterCase) {
  ASSERT_TRUE(db().insertMessage(message("AbC", MessageEntity::kText, 1)));
  EXPECT_TRUE(db().isMessageExist("AbC"));
  // SQLite's LIKE would by default match both "abc" and "AbC%" here, so the lookup has to compare
  // for equality.
  EXPECT_FALSE(db().isMessageExist("abc"));
  EXPECT_FALSE(db().isMessageExist("AbC%"));
}

TEST_F(MessageTest, TypeNamesAndDescription) {
  EXPECT_EQ(MessageEntity::getTypeNameByType(1), "text");
  EXPECT_EQ(MessageEntity::getTypeNameByType(2), "link");
  EXPECT_EQ(MessageEntity::getTypeNameByType(4), "wenda");
  // 3 is valid as a mask for listing but is not a type of its own, so it has no name.
  EXPECT_EQ(MessageEntity::getTypeNameByType(3), std::nullopt);
  EXPECT_EQ(MessageEntity::getTypeByName("wenda"), 4);
  // Names are matched with their letter case, and an unknown name gives 0.
  EXPECT_EQ(MessageEntity::getTypeByName("Text"), 0);

  MessageEntity m = message("id1", 2, 99, "{}");
  m.setRead(true);
  EXPECT_EQ(m.description(),
            "[MessageId:id1, MessageType:2, MessageContent:{}, timestamp:99, read:YES, "
            "deleted:NO, title:(null), jsonString:(null)]");
}

}  // namespace
}  // namespace zelvo
