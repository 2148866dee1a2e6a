#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace zelvo {

// What "/wenda/group" tells of one answer: the problem it answers, as a whole record when the
// server sends one, else by the id the answer names.
struct SolutionGroup {
  nlohmann::json problem;  // an object, or null
  std::optional<std::string> problemId;
};

// Looks up the answer's problem; `done` gets nothing when the server did not take the request.
void lookUpSolutionGroup(const std::string& solutionId,
                         std::function<void(const std::optional<SolutionGroup>& group)> done);

}  // namespace zelvo
