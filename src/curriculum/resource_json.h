#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace zelvo {

// The parsed JSON of the shipped resource "<name>.json"; nothing when the file is missing or is
// not valid JSON.
std::optional<nlohmann::json> readJsonResource(std::string_view name);

}  // namespace zelvo
