#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace zelvo {

// The parsed JSON of the shipped resource "<name>.json"; nothing when the file is missing or is
// not valid JSON.
std::optional<nlohmann::json> readJsonResource(std::string_view name);
// The same, parsed once and kept while the file stays as it was, for a resource read for one part
// after another; null when there is none.
std::shared_ptr<const nlohmann::json> keptJsonResource(std::string_view name);

// The text of a member of a resource's object; nothing when it is missing or not a text.
std::optional<std::string> stringMember(const nlohmann::json& object, const char* key);

}  // namespace zelvo
