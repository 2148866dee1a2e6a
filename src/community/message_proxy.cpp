/*
 * Pulled messages enter the database through addMessage, which also moves the newest timestamp
 * forward; the next pull sends that time along. Listings read the database first and pull only
 * when they have nothing to show. Where a change is confirmed to the server, the row is changed
 * first, so the local state does not wait for the network.
 */
#include "src/community/message_proxy.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/json_values.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/core/net/network_request.h"
#include "src/core/net/zv_url.h"
#include "src/curriculum/stage.h"

namespace zelvo {

namespace {

using nlohmann::json;

ZelvoDB& db() { return ZelvoDB::defaultDatabase(); }

// The stage text goes with pulls and confirms so the server answers for the user's school.
void addStage(json& params) {
  // Without a current stage the parameter is left out rather than sent empty.
  if (auto stage = Stage::defaultStage().getCurrentStageString()) params["stage"] = *stage;
}

// A confirm is fire and forget: the local change stands whatever the server answers.
void confirm(json params) {
  NetworkRequest::defaultRequest().weirdPost(ZVUrl::api("/message/confirm", std::move(params)),
                                             nullptr);
}

// Builds a record from one item of a reply. An item that is no object or has no id gives nothing,
// since the id is what later lookups, marks and confirms go by. A type that is not text becomes 0.
std::optional<MessageEntity> messageFromItem(const json& item) {
  if (!item.is_object()) return std::nullopt;
  auto id = platform::stringValue(platform::fieldOf(item, "id"));
  if (!id || id->empty()) return std::nullopt;
  MessageEntity message;
  message.setMessageId(*id);
  const json& typeName = platform::fieldOf(item, "type");
  message.setType(typeName.is_string() ? MessageEntity::getTypeByName(typeName.get<std::string>()) : 0);
  message.setTimestamp(platform::longLongValue(platform::fieldOf(item, "timestamp")));
  auto content = item.find("content");
  if (content != item.end() && !content->is_null()) {
    // The content is kept as JSON text, which contentOf parses again. Only text and link messages
    // get a title, and only when the content is an object with a string title.
    message.setMessageContent(platform::jsonText(*content));
    const bool titled =
        message.type() == MessageEntity::kText || message.type() == MessageEntity::kLink;
    if (titled && content->is_object()) {
      const json& title = platform::fieldOf(*content, "title");
      if (title.is_string()) message.setTitle(title.get<std::string>());
    }
  }
  message.setJsonString(platform::jsonText(item));
  return message;
}

// Stores the pulled messages whose id is not stored yet, a row the user deleted included, so a
// read message keeps its flag and a deleted one stays away. Nothing when the reply brought none.
std::optional<MessageProxy::Messages> storeNewMessages(const ServerReply& reply) {
  const auto& items = reply.field("messages");
  if (!reply.accepted() || !items.is_array() || items.empty()) return std::nullopt;
  MessageProxy::Messages added;
  for (const json& item : items) {
    auto message = messageFromItem(item);
    // Each message is stored before the next item is checked, so an id that comes twice in one
    // reply is also caught here: a, a, b adds a and b.
    if (!message || db().isMessageExist(*message->messageId())) continue;
    // Storing must come before the move below, which empties the record.
    MessageProxy::addMessage(*message);
    added.push_back(std::move(*message));
  }
  return added;
}

// Pulls the mask and hands what it stored to the completion; every failure answers nothing.
bool pullAndStore(std::int64_t typeMask, MessageProxy::Completion completion) {
  auto handler = ZelvoAsyncJsonHandler::judged([completion = std::move(completion)](const ServerReply& reply) {
    // Storing does not depend on the completion, so fetchMessage can pass none and still fill the
    // database.
    auto added = storeNewMessages(reply);
    if (completion) completion(added);
  });
  // False means the mask names no type and no request went out; the completion is then not called
  // from here, and the caller has to answer.
  return MessageProxy::pullMessageWithType(typeMask, handler);
}

}  // namespace

std::string MessageProxy::typesOfMask(std::int64_t typeMask) {
  std::string types;
  // The names end at the first bit without one.
  for (std::int32_t bit = 1;; bit <<= 1) {
    // The name is looked up before the mask is tested, so the loop ends even if the mask has
    // higher bits set. Mask 5 takes "text", skips bit 2, takes "wenda" and stops at 8, giving
    // "text|wenda".
    auto name = MessageEntity::getTypeNameByType(bit);
    if (!name) break;
    if ((typeMask & bit) == 0) continue;
    if (!types.empty()) types += '|';
    types += *name;
  }
  return types;
}

void MessageProxy::addMessage(const MessageEntity& message) {
  const auto time = static_cast<std::uint64_t>(message.timestamp());
  // The time only moves up: with 200 kept, a message of 150 is stored but leaves 200 in place.
  if (time > ZelvoUserDefaults::getLastMessageTimestamp()) {
    ZelvoUserDefaults::setLastMessageTimestamp(time);
  }
  db().insertMessage(message);
}

bool MessageProxy::pullMessageWithType(std::int64_t typeMask, const AsyncAPI::Handler& handler) {
  const std::string types = typesOfMask(typeMask);
  if (types.empty()) return false;
  json params = {{"types", types}};
  addStage(params);
  // 0 stands for no message seen yet, and the pull then carries no time.
  if (auto since = ZelvoUserDefaults::getLastMessageTimestamp(); since != 0) {
    params["timestamp"] = since;
  }
  AsyncAPI::getByApi("/message/get", params, false, handler);
  return true;
}

void MessageProxy::getMessageForType(std::int32_t typeMask, const Completion& completion) {
  Messages kept;
  for (auto& message : db().getMessageForType(typeMask)) {
    // Deleted rows are still in the table, so they are filtered here. If only such rows are left,
    // the list counts as empty and a pull follows.
    if (!message.deleted()) kept.push_back(std::move(message));
  }
  if (!kept.empty()) {
    if (completion) completion(kept);
    return;
  }
  // pullAndStore works on its own copy of the completion, so it can still be called here. The two
  // cannot both answer, because false means that nothing was sent.
  if (!pullAndStore(typeMask, completion) && completion) completion(std::nullopt);
}

void MessageProxy::fetchMessage() {
  // One message found is enough to skip the pull, even when other types have none.
  if (!db().getMessage().empty()) return;
  pullAndStore(kAllTypes, nullptr);
}

void MessageProxy::markRead(const std::string& messageId) {
  db().markReadByMessageId(messageId);
  notifyServerByMessageId(messageId);
}

void MessageProxy::markDelete(const std::string& messageId) {
  db().markDeleteByMessageId(messageId);
}

void MessageProxy::markDeleteAll() { db().markDeleteAllMessage(); }

void MessageProxy::deleteMessageById(const std::string& messageId) {
  // Unlike markDelete, this leaves no row behind to stop a later pull from storing the same id
  // again.
  db().deleteMessageById(messageId);
  notifyServerByMessageId(messageId);
}

void MessageProxy::notifyServerByMessageId(const std::string& messageId) {
  confirm({{"id", messageId}});
}

bool MessageProxy::notifyServerAllForType(std::int32_t type) {
  auto name = MessageEntity::getTypeNameByType(type);
  if (!name) return false;
  json params = {{"way", "all"}, {"type", *name}};
  addStage(params);
  confirm(std::move(params));
  return true;
}

std::int64_t MessageProxy::getUnreadCount() { return db().getUnreadMessageCount(); }

std::int64_t MessageProxy::getCountByType(std::int32_t type) {
  return db().getMessageCountByType(type);
}

void MessageProxy::wipeDeletedMessage() { db().wipeDeletedMessage(); }

void MessageProxy::wipeNonDeleteMessage() { db().wipeNonDeleteMessage(); }

void MessageProxy::wipeAllMessage() { db().wipeMessage(); }

json MessageProxy::contentOf(const MessageEntity& message) {
  // The false turns off parse exceptions. Missing or broken text then gives a value that is no
  // object, and the caller gets {} and can look up fields without a check.
  auto content = json::parse(message.messageContent().value_or(""), nullptr, false);
  return content.is_object() ? content : json::object();
}

// Counts within the given list only, without asking the database: three messages with one read
// give 2.
std::int64_t MessageProxy::unreadCount(const std::vector<MessageEntity>& messages) {
  std::int64_t unread = 0;
  for (const auto& message : messages) unread += message.read() ? 0 : 1;
  return unread;
}

}  // namespace zelvo
