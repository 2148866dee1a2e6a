#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelvo {

// One stored message (a push or a pulled one). title and jsonString are not stored.
class MessageEntity {
 public:
  // Type numbers are single bits, so a mask of them selects several kinds at once.
  static constexpr std::int32_t kText = 1;
  static constexpr std::int32_t kLink = 2;
  static constexpr std::int32_t kWenda = 4;

  // "text", "link" or "wenda"; nothing for any other number.
  static std::optional<std::string> getTypeNameByType(std::int32_t type);
  // 1, 2 or 4; 0 for any other name.
  static std::int32_t getTypeByName(std::string_view name);

  std::string description() const;

  const std::optional<std::string>& messageId() const { return messageId_; }
  std::int32_t type() const { return type_; }
  const std::optional<std::string>& messageContent() const { return messageContent_; }
  std::int64_t timestamp() const { return timestamp_; }
  bool read() const { return read_; }
  bool deleted() const { return deleted_; }
  const std::optional<std::string>& title() const { return title_; }
  const std::optional<std::string>& jsonString() const { return jsonString_; }

  void setMessageId(std::optional<std::string> v) { messageId_ = std::move(v); }
  void setType(std::int32_t v) { type_ = v; }
  void setMessageContent(std::optional<std::string> v) { messageContent_ = std::move(v); }
  void setTimestamp(std::int64_t v) { timestamp_ = v; }
  void setRead(bool v) { read_ = v; }
  void setDeleted(bool v) { deleted_ = v; }
  void setTitle(std::optional<std::string> v) { title_ = std::move(v); }
  void setJsonString(std::optional<std::string> v) { jsonString_ = std::move(v); }

 private:
  std::optional<std::string> messageId_;
  std::int32_t type_ = 0;
  std::optional<std::string> messageContent_;
  std::int64_t timestamp_ = 0;
  bool read_ = false;
  bool deleted_ = false;
  std::optional<std::string> title_;
  std::optional<std::string> jsonString_;
};

}  // namespace zelvo
