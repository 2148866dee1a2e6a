/*
 * Fetches one page of problems and hands back an outcome with an optional list; the last record of
 * such a list then gives the cursor for asking the next page.
 */
#include "src/community/problem_query.h"

#include "platform/foundation/json_values.h"
#include "src/core/net/async_api.h"

namespace zelvo {

namespace {
constexpr const char* kProblemQueryPath = "/wenda/problems/query";
}  // namespace

std::optional<std::string> lastProblemIdOf(const std::vector<nlohmann::json>& problems) {
  // The emptiness test must come first, because back() on an empty vector is undefined.
  if (problems.empty() || !problems.back().is_object()) return std::nullopt;
  const auto id = problems.back().find("problem_id");
  return id == problems.back().end() ? std::nullopt : platform::stringValue(*id);
}

void queryProblems(const nlohmann::json& params, std::function<void(const ProblemPage& page)> done) {
  AsyncAPI::getByApi(kProblemQueryPath, params, false,
                     ZelvoAsyncJsonHandler::judged([done = std::move(done)](const ServerReply& reply) {
                       ProblemPage page{reply.outcome(), std::nullopt};
                       const auto& problems = reply.field("problems");
                       // An empty array still fills the optional, so a page without problems stays
                       // distinct from a reply that held no list.
                       if (reply.answered() && problems.is_array()) {
                         page.problems.emplace(problems.begin(), problems.end());
                       }
                       if (done) done(page);
                     }));
}

}  // namespace zelvo
