#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "src/core/net/server_reply.h"

namespace zelvo {

// A page of problems from "/wenda/problems/query".
struct ProblemPage {
  ReplyOutcome outcome = ReplyOutcome::NetworkFailure;
  // The reply's "problems" when it is a list of a readable HTTP 200 reply, whatever its own
  // "status" said (`outcome` tells that).
  std::optional<std::vector<nlohmann::json>> problems;
};

// A list's cursor after a page: "problem_id" of its last problem; none for an empty page.
std::optional<std::string> lastProblemIdOf(const std::vector<nlohmann::json>& problems);

// Asks for one page of problems with the list's parameters ("stage", "limit", and the page's
// own); `done` runs once, on the main thread.
void queryProblems(const nlohmann::json& params, std::function<void(const ProblemPage& page)> done);

}  // namespace zelvo
