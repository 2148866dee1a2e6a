// The message table of ZelvoDB.
#include "platform/foundation/json_values.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/zelvo_tool.h"

namespace zelvo {

namespace {

// insertMessage binds its values by position in this order, and messageFromRow looks the same
// names up. A column added or moved here therefore needs the matching change in the insert's
// arguments, its placeholders and the row reader.
constexpr const char* kMessageColumns =
    "message_table_id, message_type, message_content, message_timestamp, message_read, "
    "message_deleted";

// Reads by column name, so the order of the select does not matter. The title has no column;
// getMessageForType fills it in afterwards.
MessageEntity messageFromRow(const ResultSet& row) {
  MessageEntity message;
  message.setMessageId(row.stringForColumn("message_table_id"));
  message.setType(row.intForColumn("message_type"));
  message.setMessageContent(row.stringForColumn("message_content"));
  message.setTimestamp(row.longLongIntForColumn("message_timestamp"));
  message.setRead(row.boolForColumn("message_read"));
  message.setDeleted(row.boolForColumn("message_deleted"));
  return message;
}

// Content that is missing, does not parse or has no textual title gives nothing rather than an
// error, so one malformed message cannot spoil a whole list.
std::optional<std::string> titleOfContent(const std::optional<std::string>& content) {
  auto parsed = ZelvoTool::parseJSONStringToDict(content);
  if (!parsed) return std::nullopt;
  const auto& title = platform::fieldOf(*parsed, "title");
  return title.is_string() ? platform::stringValue(title) : std::nullopt;
}

}  // namespace

// The statement names no conflict action, so what happens to a second row with the same id is
// decided by the table's definition.
bool ZelvoDB::insertMessage(const MessageEntity& message) {
  static const std::string sql =
      std::string("INSERT INTO message_table (") + kMessageColumns + ") VALUES (?, ?, ?, ?, ?, ?)";
  return update(sql.c_str(), {message.messageId(), message.type(), message.messageContent(),
                              message.timestamp(), message.read(), message.deleted()});
}

// Only sets a flag: the row stays, isMessageExist still finds it and getMessageForType still
// returns it, but the unread count drops it. wipeDeletedMessage removes such rows for good.
bool ZelvoDB::markDeleteByMessageId(const std::string& messageId) {
  return update("UPDATE message_table SET message_deleted = 1 WHERE message_table_id = ?",
                {messageId});
}

bool ZelvoDB::markDeleteAllMessage() {
  return update("UPDATE message_table SET message_deleted = 1");
}

bool ZelvoDB::markReadByMessageId(const std::string& messageId) {
  return update("UPDATE message_table SET message_read = 1 WHERE message_table_id = ?",
                {messageId});
}

// Counts rows marked deleted too, so a message the user deleted still exists here until its row is
// wiped.
bool ZelvoDB::isMessageExist(const std::string& messageId) {
  return queryInteger("SELECT count(*) FROM message_table WHERE message_table_id = ?",
                      {messageId}) > 0;
}

std::vector<MessageEntity> ZelvoDB::getMessageForType(std::int32_t typeMask) {
  // One bound argument per type bit in the mask; the statement text only says how many.
  SqlArguments types;
  std::string placeholders;
  // Bit 30 is the highest that gives a positive 32-bit type; the sign bit of the mask is ignored.
  // A mask of 5 has bits 0 and 2 set, giving the arguments 1 and 4 and the placeholders "?, ?".
  for (int bit = 0; bit <= 30; ++bit) {
    const std::int32_t type = std::int32_t{1} << bit;
    if ((typeMask & type) == 0) continue;
    types.emplace_back(type);
    placeholders += placeholders.empty() ? "?" : ", ?";
  }
  // A mask such as 0 selects no type, so the answer is known without opening the file.
  if (types.empty()) return {};
  // IN compares whole values, not bits: mask 3 finds rows of type 1 and of type 2, but not a row
  // stored with type 3.
  const std::string sql = std::string("SELECT ") + kMessageColumns +
                          " FROM message_table WHERE message_type IN (" + placeholders +
                          ") ORDER BY message_timestamp ASC";
  return withOpenHandle(handle_, std::vector<MessageEntity>{}, [&](DatabaseHandle& db) {
    std::vector<MessageEntity> messages;
    // A failed query ends as an empty list, just like one without matches. The rows go out of
    // scope before the handle is closed.
    if (auto rows = db.executeQuery(sql, types)) {
      while (rows->next()) {
        MessageEntity message = messageFromRow(*rows);
        if (message.type() == MessageEntity::kText || message.type() == MessageEntity::kLink) {
          message.setTitle(titleOfContent(message.messageContent()));
        }
        messages.push_back(std::move(message));
      }
    }
    return messages;
  });
}

// Without ORDER BY the order is up to SQLite. Deleted messages are included, and no title is
// filled in.
std::vector<MessageEntity> ZelvoDB::getMessage() {
  static const std::string sql = std::string("SELECT ") + kMessageColumns + " FROM message_table";
  return withOpenHandle(handle_, std::vector<MessageEntity>{}, [&](DatabaseHandle& db) {
    std::vector<MessageEntity> messages;
    if (auto rows = db.executeQuery(sql)) {
      while (rows->next()) messages.push_back(messageFromRow(*rows));
    }
    return messages;
  });
}

bool ZelvoDB::deleteMessageById(const std::string& messageId) {
  return update("DELETE FROM message_table WHERE message_table_id = ?", {messageId});
}

bool ZelvoDB::deleteAllMessage() { return update("DELETE FROM message_table"); }

std::int64_t ZelvoDB::getUnreadMessageCount() {
  return queryInteger(
      "SELECT count(*) FROM message_table WHERE message_read = 0 AND message_deleted = 0");
}

bool ZelvoDB::wipeDeletedMessage() {
  return update("DELETE FROM message_table WHERE message_deleted = 1");
}

// Rows marked deleted survive this, so their ids are still known to isMessageExist.
bool ZelvoDB::wipeNonDeleteMessage() {
  return update("DELETE FROM message_table WHERE message_deleted = 0");
}

bool ZelvoDB::wipeMessage() { return update("DELETE FROM message_table"); }

// Takes one exact type, not a mask as getMessageForType does, and counts read and deleted messages
// as well.
std::int64_t ZelvoDB::getMessageCountByType(std::int32_t type) {
  return queryInteger("SELECT count(*) FROM message_table WHERE message_type = ?", {type});
}

// Deleted messages count as long as their rows remain, so wiping rows can move this time
// backwards. On an empty table max() yields NULL, not a missing row.
std::int64_t ZelvoDB::getLastestTimestampOfMessage() {
  return queryInteger("SELECT max(message_timestamp) FROM message_table");
}

}  // namespace zelvo
