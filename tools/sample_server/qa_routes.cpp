#include "tools/sample_server/sample_routes.h"

namespace zelvo::sample {

namespace {

using nlohmann::json;

constexpr std::int64_t kHourMs = 60 * 60 * 1000;
// The comments an answer arrives with; the rest come page by page.
constexpr std::size_t kFirstComments = 2;
constexpr const char* kProblemsPath = "/api/v1/wenda/problems/";
constexpr const char* kSolutionsPath = "/api/v1/wenda/solutions/";

// A record as sent: its time counted back from now, its avatar made an address.
json asSent(json record, const SampleContext& context) {
  record["timestamp"] = nowMs() - record.value("hours_ago", 0) * kHourMs;
  record.erase("hours_ago");
  if (record.contains("avatar_url")) record["avatar_url"] = context.hosts.picture(record.value("avatar_url", ""));
  return record;
}

json commentAsSent(const json& comment, const json& solution, const SampleContext& context) {
  json sent = asSent(comment, context);
  sent["solution_id"] = solution["solution_id"];
  return sent;
}

json solutionAsSent(const json& solution, const json& problem, const SampleContext& context) {
  json sent = asSent(solution, context);
  const json all = solution.value("comments", json::array());
  json first = json::array();
  for (std::size_t i = 0; i < all.size() && i < kFirstComments; ++i) first.push_back(commentAsSent(all[i], solution, context));
  sent["comments"] = first;
  sent["comments_total"] = all.size();
  sent["problem_id"] = problem["problem_id"];
  sent["vote"] = false;
  sent["accepted"] = solution.value("accepted", 0);
  return sent;
}

json problemAsSent(const json& problem, const SampleContext& context) {
  json sent = asSent(problem, context);
  sent["solutions_total"] = problem.value("solutions", json::array()).size();
  sent.erase("solutions");
  return sent;
}

// The one path segment after the prefix, with what follows it.
std::pair<std::string, std::string> splitId(const std::string& path, const std::string& prefix) {
  const std::string rest = path.substr(prefix.size());
  const auto slash = rest.find('/');
  if (slash == std::string::npos) return {rest, ""};
  return {rest.substr(0, slash), rest.substr(slash)};
}

const json* problemById(const SampleContext& context, const std::string& id) {
  for (const auto& problem : context.content.problems["problems"]) {
    if (problem.value("problem_id", "") == id) return &problem;
  }
  return nullptr;
}

// "/wenda/problems/{id}" and "/wenda/problems/{id}/solutions".
fake::FakeReply problems(const SampleContext& context, SampleCall& call) {
  if (call.method() != "GET") return refusal(405, "不支持的请求");
  const auto [id, rest] = splitId(call.request.path, kProblemsPath);
  const json* problem = problemById(context, id);
  if (!problem) return refusal(404, "问题不存在");
  if (rest.empty()) return jsonReply({{"status", 200}, {"problem", problemAsSent(*problem, context)}});
  if (rest != "/solutions") return refusal(404, "没有这个接口");
  json solutions = json::array();
  json mine = json::object();
  const std::string code = call.phone ? context.state.student(*call.phone).value("code", "") : "";
  for (const auto& solution : problem->value("solutions", json::array())) {
    json sent = solutionAsSent(solution, *problem, context);
    if (!code.empty() && sent.value("usercode", "") == code) mine = sent;
    solutions.push_back(std::move(sent));
  }
  return jsonReply({{"status", 200}, {"solutions", solutions}, {"my_solution", mine}});
}

// "/wenda/solutions/{id}/comments": a page of an answer's comments by "offset" and "limit".
fake::FakeReply solutionComments(const SampleContext& context, SampleCall& call) {
  const auto [id, rest] = splitId(call.request.path, kSolutionsPath);
  if (rest != "/comments" || call.method() != "GET") return refusal(404, "没有这个接口");
  const std::size_t offset = std::strtoull(call.param("offset").c_str(), nullptr, 10);
  const std::string limitText = call.param("limit");
  const std::size_t limit = limitText.empty() ? 10 : std::strtoull(limitText.c_str(), nullptr, 10);
  for (const auto& problem : context.content.problems["problems"]) {
    for (const auto& solution : problem.value("solutions", json::array())) {
      if (solution.value("solution_id", "") != id) continue;
      const json all = solution.value("comments", json::array());
      json page = json::array();
      for (std::size_t i = offset; i < all.size() && page.size() < limit; ++i)
        page.push_back(commentAsSent(all[i], solution, context));
      return jsonReply({{"status", 200}, {"comments", page}});
    }
  }
  return refusal(404, "答案不存在");
}

}  // namespace

void addQARoutes(SampleRoutes& routes, const SampleContext& context) {
  routes.prefix(kProblemsPath, withContext(context, problems));
  routes.prefix(kSolutionsPath, withContext(context, solutionComments));
}

}  // namespace zelvo::sample
