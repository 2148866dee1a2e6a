/*
 * Asks the server about one answer and reduces the reply to a problem record, a problem id, both
 * or neither, handed to the caller's callback.
 */
#include "src/community/solution_group.h"

#include "platform/foundation/json_values.h"
#include "src/core/net/network_request.h"

namespace zelvo {

namespace {

constexpr const char* kSolutionGroupPath = "/wenda/group";

// Gives nothing when the solution is not an object, lacks the field or has an empty id, so an id
// that is present is never empty.
std::optional<std::string> problemIdOf(const nlohmann::json& solution) {
  if (!solution.is_object()) return std::nullopt;
  const auto id = solution.find("problem_id");
  auto text = id == solution.end() ? std::nullopt : platform::stringValue(*id);
  if (!text || text->empty()) return std::nullopt;
  return text;
}

}  // namespace

void lookUpSolutionGroup(const std::string& solutionId,
                         std::function<void(const std::optional<SolutionGroup>& group)> done) {
  NetworkRequest::defaultRequest().get(
      ZVUrl::api(kSolutionGroupPath, {{"solution_id", solutionId}, {"limit", 1}}),
      NetworkHandler::judged([done = std::move(done)](const ServerReply& reply) {
        if (!done) return;
        if (!reply.accepted()) return done(std::nullopt);
        // Anything but an object becomes JSON null, which keeps the rule stated on the struct's
        // field. The id is read independently of the record.
        const auto& problem = reply.field("problem");
        done(SolutionGroup{problem.is_object() ? problem : nlohmann::json(), problemIdOf(reply.field("solution"))});
      }));
}

}  // namespace zelvo
