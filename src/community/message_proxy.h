#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/core/db/message_entity.h"
#include "src/core/net/async_api.h"

namespace zelvo {

// The message store: the messages the server sends the user, kept as rows of the shared
// database's message table, plus "last_message_timestamp", the newest message time seen of any
// type. Messages arrive by push (addMessage) and by a pull that a list makes when none of its
// types is stored; reads and removals are confirmed to the server, whose answer is not awaited.
//
// A type mask is the OR of the type bits 1 "text", 2 "link" and 4 "wenda"; a mask that names
// none of them is refused. Class operations only, main thread only; the store keeps nothing in
// memory. Database failures are not reported: a listing then finds nothing, a count is 0.
class MessageProxy {
 public:
  using Messages = std::vector<MessageEntity>;
  // Nothing when the pull failed or brought no messages; an empty list when every message it
  // brought was already stored.
  using Completion = std::function<void(const std::optional<Messages>& messages)>;

  static constexpr std::int32_t kAllTypes =
      MessageEntity::kText | MessageEntity::kLink | MessageEntity::kWenda;

  MessageProxy() = delete;

  // Raises "last_message_timestamp" when the record is newer, then stores it, replacing a
  // stored message with the same id (its flags included).
  static void addMessage(const MessageEntity& message);

  // Asks the server for the messages of the mask; the handler, when given, gets the reply.
  // Stores nothing. False, and nothing sent, when the mask names no type.
  static bool pullMessageWithType(std::int64_t typeMask, const AsyncAPI::Handler& handler);

  // The stored messages of the mask that are not marked deleted, oldest first. When there are
  // none it pulls the mask, stores the messages not stored before (deleted rows count as
  // stored) and answers with those, in the server's order. The completion runs once: at once,
  // or on the main thread after the reply. A mask that names no type answers nothing at once.
  static void getMessageForType(std::int32_t typeMask, const Completion& completion);

  // When no message at all is stored, pulls every type and stores what it brings.
  static void fetchMessage();

  // Marks the message read, then confirms it to the server.
  static void markRead(const std::string& messageId);
  // Marks the message deleted and keeps its row; the server is not told.
  static void markDelete(const std::string& messageId);
  static void markDeleteAll();
  // Removes the message's row, then confirms it to the server.
  static void deleteMessageById(const std::string& messageId);

  static void notifyServerByMessageId(const std::string& messageId);
  // Confirms every message of one type (1, 2 or 4); false, and nothing sent, for another number.
  static bool notifyServerAllForType(std::int32_t type);

  // Stored messages neither read nor deleted, over all types.
  static std::int64_t getUnreadCount();
  static std::int64_t getCountByType(std::int32_t type);

  static void wipeDeletedMessage();
  // Keeps the rows the user deleted, so a later pull never stores those messages again.
  static void wipeNonDeleteMessage();
  static void wipeAllMessage();

  // A stored message's content object; an empty one when its text is not one.
  static nlohmann::json contentOf(const MessageEntity& message);
  // How many of the messages are not read.
  static std::int64_t unreadCount(const std::vector<MessageEntity>& messages);

  // The "types" parameter of a pull: the names of the mask's bits 1, 2, 4 in that order, joined
  // by "|"; empty when the mask names none.
  static std::string typesOfMask(std::int64_t typeMask);
};

}  // namespace zelvo
