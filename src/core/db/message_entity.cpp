/*
 * Translates message types between number and name with two hand-written mappings that must change
 * together, and prints a message as one line of text.
 */
#include "src/core/db/message_entity.h"

namespace zelvo {

// Takes one type, not a mask: 3, which is text and link combined, gives nothing.
std::optional<std::string> MessageEntity::getTypeNameByType(std::int32_t type) {
  switch (type) {
    case kText:
      return "text";
    case kLink:
      return "link";
    case kWenda:
      return "wenda";
    default:
      return std::nullopt;
  }
}

std::int32_t MessageEntity::getTypeByName(std::string_view name) {
  if (name == "text") return kText;
  if (name == "link") return kLink;
  if (name == "wenda") return kWenda;
  // 0 has no bit set, so an unknown name selects no kind when used in a mask.
  return 0;
}

std::string MessageEntity::description() const {
  auto text = [](const std::optional<std::string>& value) { return value.value_or("(null)"); };
  auto flag = [](bool value) { return std::string(value ? "YES" : "NO"); };
  return "[MessageId:" + text(messageId_) + ", MessageType:" + std::to_string(type_) +
         ", MessageContent:" + text(messageContent_) + ", timestamp:" + std::to_string(timestamp_) +
         ", read:" + flag(read_) + ", deleted:" + flag(deleted_) + ", title:" + text(title_) +
         ", jsonString:" + text(jsonString_) + "]";
}

}  // namespace zelvo
