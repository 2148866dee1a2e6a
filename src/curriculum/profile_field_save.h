#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace zelvo {

// Saves fields of the user's profile on the server: the nickname and gender ("/users/info"),
// the stage's targets ("/users/math/target"). A POST with the parameters in the body and again
// in the query, the verb the server applies named by "_method"; `done` learns whether the server
// took them.
void saveProfileFields(const std::string& path, nlohmann::json params, std::function<void(bool saved)> done);

}  // namespace zelvo
