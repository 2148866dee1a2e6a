#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

namespace zelvo {

// A platform profile reply's text field; nothing when absent or not a text.
std::optional<std::string> profileText(const nlohmann::json& reply, const char* field);
// The extra data of a profile record: each (record key, reply field) present in the reply.
nlohmann::json profileExtra(const nlohmann::json& reply,
                            std::initializer_list<std::pair<const char*, const char*>> fields);

}  // namespace zelvo
