#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace zelvo {

// The positional parameters of a page message, read the way the native side reads loosely typed
// values: integers and booleans from numbers or from numeric and boolean texts. A message
// without "params" reads as empty at every position.
class PageParams {
 public:
  // Nothing when "params" is there but is not an array.
  static std::optional<PageParams> of(const nlohmann::json& message);

  // Whether the list holds that many positions; an absent list holds any number.
  bool holds(std::size_t count) const { return !list_ || list_->size() >= count; }

  // The value as sent; null when absent.
  const nlohmann::json& value(std::size_t position) const;
  // A text as sent, a number as its text; nothing for any other value.
  std::optional<std::string> text(std::size_t position) const;
  // A JSON text as sent; an object or array sent in its place as its JSON text.
  std::optional<std::string> jsonText(std::size_t position) const;
  std::int32_t integer(std::size_t position) const;
  bool boolean(std::size_t position) const;

  // The text reading of any value.
  static std::optional<std::string> textOf(const nlohmann::json& value);

 private:
  explicit PageParams(const nlohmann::json* list) : list_(list) {}

  const nlohmann::json* list_;
};

}  // namespace zelvo
