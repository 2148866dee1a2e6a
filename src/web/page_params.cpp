/*
 * Gives typed readings of a page message's "params" by position. An object keeps a bare pointer
 * into the message, so the message must outlive it; a null pointer stands for absent "params".
 */
#include "src/web/page_params.h"

#include "platform/foundation/json_values.h"

namespace zelvo {

std::optional<PageParams> PageParams::of(const nlohmann::json& message) {
  auto found = message.find("params");
  if (found == message.end()) return PageParams(nullptr);
  if (!found->is_array()) return std::nullopt;
  return PageParams(&*found);
}

const nlohmann::json& PageParams::value(std::size_t position) const {
  // Returned by reference, so it must outlive the call.
  static const nlohmann::json absent;
  return list_ ? platform::elementOf(*list_, position) : absent;
}

std::optional<std::string> PageParams::textOf(const nlohmann::json& value) {
  // The number 5 gets through; true, null, objects and arrays give nothing.
  if (!value.is_string() && !value.is_number()) return std::nullopt;
  return platform::stringValue(value);
}

std::optional<std::string> PageParams::text(std::size_t position) const {
  return textOf(value(position));
}

std::optional<std::string> PageParams::jsonText(std::size_t position) const {
  const auto& sent = value(position);
  // Only containers are serialised here; a string is taken as JSON text already.
  if (sent.is_object() || sent.is_array()) return platform::jsonText(sent);
  return text(position);
}

std::int32_t PageParams::integer(std::size_t position) const {
  return platform::intValue(value(position));
}

bool PageParams::boolean(std::size_t position) const {
  return platform::boolValue(value(position));
}

}  // namespace zelvo
