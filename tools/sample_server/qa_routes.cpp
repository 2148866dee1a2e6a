#include "tools/sample_server/sample_routes.h"

#include <algorithm>
#include <map>
#include <vector>

namespace zelvo::sample {

namespace {

using nlohmann::json;

constexpr std::int64_t kHourMs = 60 * 60 * 1000;
// The comments an answer arrives with; the rest come page by page.
constexpr std::size_t kFirstComments = 2;
constexpr const char* kProblemsPath = "/api/v1/wenda/problems/";
constexpr const char* kSolutionsPath = "/api/v1/wenda/solutions/";
constexpr const char* kCommentsPath = "/api/v1/wenda/comments/";
constexpr const char* kQuestionsPath = "/api/v1/wenda/questions/";
constexpr std::size_t kProblemsPage = 20;
constexpr const char* kUsersPath = "/api/v1/wenda/users/";

// A record as sent: its time counted back from now, its avatar and picture made addresses.
json asSent(json record, const SampleContext& context) {
  if (!record.contains("timestamp")) record["timestamp"] = nowMs() - record.value("hours_ago", 0) * kHourMs;
  record.erase("hours_ago");
  if (record.contains("avatar_url")) record["avatar_url"] = context.hosts.picture(record.value("avatar_url", ""));
  if (record.contains("img_url")) record["img_url"] = context.hosts.picture(record.value("img_url", ""));
  return record;
}

// The student's code, "" without a session.
std::string codeOf(const SampleContext& context, const SampleCall& call) {
  return call.phone ? context.state.student(*call.phone).value("code", "") : "";
}

// The entries of a list not deleted in this run.
json live(const json& records, const char* idKey, const SampleContext& context) {
  json kept = json::array();
  for (const auto& record : records) {
    if (!context.state.isRemoved(record.value(idKey, ""))) kept.push_back(record);
  }
  return kept;
}

bool isAccepted(const json& solution, const SampleContext& context) {
  return solution.value("accepted", 0) == 1 || context.state.isAccepted(solution.value("solution_id", ""));
}

json commentAsSent(const json& comment, const json& solution, const SampleContext& context) {
  json sent = asSent(comment, context);
  sent["solution_id"] = solution["solution_id"];
  return sent;
}

// An answer as the student of the phone sees it now: its likes and acceptance of this run.
json solutionAsSent(const json& solution, const json& problem, const SampleContext& context, const std::string& phone) {
  json sent = asSent(solution, context);
  const std::string id = solution.value("solution_id", "");
  const json all = live(solution.value("comments", json::array()), "comment_id", context);
  json first = json::array();
  for (std::size_t i = 0; i < all.size() && i < kFirstComments; ++i) first.push_back(commentAsSent(all[i], solution, context));
  sent["comments"] = first;
  sent["comments_total"] = all.size();
  sent["problem_id"] = problem["problem_id"];
  sent["vote"] = !phone.empty() && context.state.likes(phone, id);
  sent["favour"] = solution.value("favour", 0) + context.state.likeCount(id);
  sent["accepted"] = isAccepted(solution, context) ? 1 : 0;
  return sent;
}

// An answer as it stands in this run: its edits made, the comments posted to it added.
json solutionNow(json solution, const SampleContext& context) {
  const std::string id = solution.value("solution_id", "");
  solution.update(context.state.solutionEdits(id));
  json comments = solution.value("comments", json::array());
  for (const auto& comment : context.state.postedComments(id)) comments.push_back(comment);
  solution["comments"] = comments;
  return solution;
}

// A problem's answers as they stand in this run, the newest posted first.
json solutionsOf(const json& problem, const SampleContext& context) {
  json all = json::array();
  const json posted = context.state.postedSolutions(problem.value("problem_id", ""));
  for (auto it = posted.rbegin(); it != posted.rend(); ++it) all.push_back(solutionNow(*it, context));
  const json listed = problem.value("solutions", json::array());
  if (!listed.is_array()) return all;
  for (const auto& solution : listed) all.push_back(solutionNow(solution, context));
  return all;
}

json problemAsSent(const json& problem, const SampleContext& context) {
  json sent = asSent(problem, context);
  const json solutions = live(solutionsOf(problem, context), "solution_id", context);
  sent["solutions_total"] = solutions.size();
  for (const auto& solution : solutions) {
    if (isAccepted(solution, context)) sent["status"] = 1;
  }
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
  if (context.state.isRemoved(id)) return nullptr;
  for (const auto& problem : context.content.problems["problems"]) {
    if (problem.value("problem_id", "") == id) return &problem;
  }
  return nullptr;
}

// An answer not deleted, as it stands now, with its problem; a null answer when there is none.
std::pair<const json*, json> solutionById(const SampleContext& context, const std::string& id) {
  if (context.state.isRemoved(id)) return {nullptr, nullptr};
  for (const auto& problem : context.content.problems["problems"]) {
    for (const auto& solution : solutionsOf(problem, context)) {
      if (solution.value("solution_id", "") == id) return {&problem, solution};
    }
  }
  return {nullptr, nullptr};
}

// The name that goes with a user's code in the content and the posts of this run.
std::string nameOfCode(const SampleContext& context, const std::string& code) {
  for (const auto& problem : context.content.problems["problems"]) {
    if (problem.value("usercode", "") == code) return problem.value("username", "");
    for (const auto& solution : solutionsOf(problem, context)) {
      if (solution.value("usercode", "") == code) return solution.value("username", "");
      for (const auto& comment : solution.value("comments", json::array())) {
        if (comment.value("usercode", "") == code) return comment.value("username", "");
      }
    }
  }
  return "";
}

// POST "/wenda/problems/{id}/solutions": the student's answer, its "content" and the optional
// "img_url" of an uploaded photo.
fake::FakeReply postSolution(const SampleContext& context, SampleCall& call, const json& problem) {
  if (!call.phone) return needsLogin();
  if (call.param("content").empty() && call.param("img_url").empty()) return refusal(400, "回答不能为空");
  const json student = context.state.student(*call.phone);
  json solution = {{"usercode", student.value("code", "")}, {"username", student.value("nick", "")},
                   {"avatar_url", student.value("head", "")}, {"timestamp", nowMs()},
                   {"content", call.param("content")}, {"favour", 0}, {"comments", json::array()}};
  if (!call.param("img_url").empty()) solution["img_url"] = call.param("img_url");
  solution["solution_id"] = context.state.addPostedSolution(problem.value("problem_id", ""), solution);
  return jsonReply({{"status", 200}, {"solution", solutionAsSent(solution, problem, context, *call.phone)}});
}

// POST "/wenda/solutions/{id}/comments": a reply to the answer, or with "at_usercode" to one of
// its comments.
fake::FakeReply postComment(const SampleContext& context, SampleCall& call, const json& solution) {
  if (call.param("content").empty()) return refusal(400, "评论不能为空");
  const json student = context.state.student(*call.phone);
  json comment = {{"usercode", student.value("code", "")}, {"username", student.value("nick", "")},
                  {"timestamp", nowMs()}, {"content", call.param("content")}};
  const std::string at = call.param("at_usercode");
  if (!at.empty()) {
    comment["at_usercode"] = at;
    comment["at_username"] = nameOfCode(context, at);
  }
  comment["comment_id"] = context.state.addPostedComment(solution.value("solution_id", ""), comment);
  return jsonReply({{"status", 200}, {"comment", commentAsSent(comment, solution, context)}});
}

// POST "/wenda/solutions/{id}" with "_method" "PUT": the student's own answer gets a new
// "content" and, when given, "img_url".
fake::FakeReply editSolution(const SampleContext& context, SampleCall& call, const json& problem, const json& solution) {
  if (solution.value("usercode", "") != codeOf(context, call)) return refusal(403, "只能修改自己的回答");
  const std::string id = solution.value("solution_id", "");
  json changes = {{"content", call.param("content")}};
  if (!call.param("img_url").empty()) changes["img_url"] = call.param("img_url");
  context.state.editSolution(id, changes);
  const auto edited = solutionById(context, id).second;
  return jsonReply({{"status", 200}, {"solution", solutionAsSent(edited, problem, context, *call.phone)}});
}

// The student's own traces: DELETE "/wenda/problems/{id}" of the own problem, and GET
// "/wenda/users/{code}/problems" and "/wenda/users/{code}/solutions", newest first, a page of
// "limit" from "offset".
fake::FakeReply deleteProblem(const SampleContext& context, SampleCall& call, const std::string& id) {
  if (!call.phone) return needsLogin();
  const json* problem = problemById(context, id);
  if (!problem) return refusal(404, "问题不存在");
  if (problem->value("usercode", "") != codeOf(context, call)) return refusal(403, "只能删除自己的提问");
  context.state.removeRecord(id);
  return jsonReply({{"status", 200}, {"result", "success"}});
}

json pageOf(json records, const SampleCall& call) {
  std::stable_sort(records.begin(), records.end(), [](const json& a, const json& b) {
    return a.value("timestamp", std::int64_t{0}) > b.value("timestamp", std::int64_t{0});
  });
  const std::size_t offset = std::strtoull(call.param("offset").c_str(), nullptr, 10);
  const std::string limitText = call.param("limit");
  const std::size_t limit = limitText.empty() ? 10 : std::strtoull(limitText.c_str(), nullptr, 10);
  json page = json::array();
  for (std::size_t i = offset; i < records.size() && page.size() < limit; ++i) page.push_back(records[i]);
  return page;
}

fake::FakeReply userTraces(const SampleContext& context, SampleCall& call) {
  if (call.method() != "GET") return refusal(405, "不支持的请求");
  const auto [code, rest] = splitId(call.request.path, kUsersPath);
  json problems = json::array();
  json solutions = json::array();
  for (const auto& problem : live(context.content.problems["problems"], "problem_id", context)) {
    if (problem.value("usercode", "") == code) problems.push_back(problemAsSent(problem, context));
    for (const auto& solution : live(solutionsOf(problem, context), "solution_id", context)) {
      if (solution.value("usercode", "") == code)
        solutions.push_back(solutionAsSent(solution, problem, context, call.phone.value_or("")));
    }
  }
  if (rest == "/problems") return jsonReply({{"status", 200}, {"problems", pageOf(std::move(problems), call)}});
  if (rest == "/solutions") return jsonReply({{"status", 200}, {"solutions", pageOf(std::move(solutions), call)}});
  return refusal(404, "没有这个接口");
}

// "/wenda/problems/{id}" and "/wenda/problems/{id}/solutions".
fake::FakeReply problems(const SampleContext& context, SampleCall& call) {
  const auto [id, rest] = splitId(call.request.path, kProblemsPath);
  if (call.method() == "DELETE" && rest.empty()) return deleteProblem(context, call, id);
  const json* problem = problemById(context, id);
  if (!problem) {
    // One raised in this run: no answers yet.
    const json raised = context.state.raisedProblem(id);
    if (!raised.is_object()) return refusal(404, "问题不存在");
    if (call.method() != "GET") return refusal(405, "不支持的请求");
    if (rest.empty()) return jsonReply({{"status", 200}, {"problem", raised}});
    if (rest != "/solutions") return refusal(404, "没有这个接口");
    return jsonReply({{"status", 200}, {"solutions", json::array()}, {"my_solution", json::object()}});
  }
  if (call.method() == "POST" && rest == "/solutions") return postSolution(context, call, *problem);
  if (call.method() != "GET") return refusal(405, "不支持的请求");
  if (rest.empty()) return jsonReply({{"status", 200}, {"problem", problemAsSent(*problem, context)}});
  if (rest != "/solutions") return refusal(404, "没有这个接口");
  json solutions = json::array();
  json mine = json::object();
  const std::string code = codeOf(context, call);
  for (const auto& solution : live(solutionsOf(*problem, context), "solution_id", context)) {
    json sent = solutionAsSent(solution, *problem, context, call.phone.value_or(""));
    if (!code.empty() && sent.value("usercode", "") == code) mine = sent;
    solutions.push_back(std::move(sent));
  }
  return jsonReply({{"status", 200}, {"solutions", solutions}, {"my_solution", mine}});
}

// "/wenda/solutions/{id}/comments" by "offset" and "limit" (POST: a reply),
// "/wenda/solutions/{id}/favour" to like (POST) and unlike (DELETE), and PUT and DELETE
// "/wenda/solutions/{id}" of the own answer.
fake::FakeReply solutions(const SampleContext& context, SampleCall& call) {
  const auto [id, rest] = splitId(call.request.path, kSolutionsPath);
  const auto [problem, solution] = solutionById(context, id);
  if (solution.is_null()) return refusal(404, "答案不存在");
  const std::string method = call.method();
  if (rest == "/comments" && method == "GET") {
    const std::size_t offset = std::strtoull(call.param("offset").c_str(), nullptr, 10);
    const std::string limitText = call.param("limit");
    const std::size_t limit = limitText.empty() ? 10 : std::strtoull(limitText.c_str(), nullptr, 10);
    const json all = live(solution.value("comments", json::array()), "comment_id", context);
    json page = json::array();
    for (std::size_t i = offset; i < all.size() && page.size() < limit; ++i)
      page.push_back(commentAsSent(all[i], solution, context));
    return jsonReply({{"status", 200}, {"comments", page}});
  }
  if (!call.phone) return needsLogin();
  if (rest == "/comments" && method == "POST") return postComment(context, call, solution);
  if (rest.empty() && method == "PUT") return editSolution(context, call, *problem, solution);
  if (rest == "/favour" && (method == "POST" || method == "DELETE")) {
    context.state.setLike(*call.phone, id, method == "POST");
    return jsonReply({{"status", 200}, {"result", solution.value("favour", 0) + context.state.likeCount(id)}});
  }
  if (rest.empty() && method == "DELETE") {
    if (solution.value("usercode", "") != codeOf(context, call)) return refusal(403, "只能删除自己的回答");
    context.state.removeRecord(id);
    return jsonReply({{"status", 200}, {"result", "success"}});
  }
  return refusal(404, "没有这个接口");
}

// POST "/wenda/solutions/accepteds": the asker accepts an answer of the own problem.
fake::FakeReply acceptSolution(const SampleContext& context, SampleCall& call) {
  if (call.method() != "POST") return refusal(405, "不支持的请求");
  const auto [problem, solution] = solutionById(context, call.param("solution_id"));
  if (solution.is_null()) return refusal(404, "答案不存在");
  if (problem->value("usercode", "") != codeOf(context, call)) return refusal(403, "只有提问者可以采纳");
  context.state.accept(solution.value("solution_id", ""));
  return jsonReply({{"status", 200}});
}

// DELETE "/wenda/comments/{id}" of the own comment.
fake::FakeReply comments(const SampleContext& context, SampleCall& call) {
  if (call.method() != "DELETE") return refusal(405, "不支持的请求");
  if (!call.phone) return needsLogin();
  const auto [id, rest] = splitId(call.request.path, kCommentsPath);
  if (!rest.empty() || context.state.isRemoved(id)) return refusal(404, "评论不存在");
  for (const auto& problem : context.content.problems["problems"]) {
    for (const auto& solution : solutionsOf(problem, context)) {
      for (const auto& comment : solution.value("comments", json::array())) {
        if (comment.value("comment_id", "") != id) continue;
        if (comment.value("usercode", "") != codeOf(context, call)) return refusal(403, "只能删除自己的评论");
        context.state.removeRecord(id);
        return jsonReply({{"status", 200}});
      }
    }
  }
  return refusal(404, "评论不存在");
}

// POST "/feedback/report/issue": kept with what it names.
fake::FakeReply report(const SampleContext& context, SampleCall& call) {
  if (call.method() != "POST") return refusal(405, "不支持的请求");
  if (call.param("obj_type").empty() || call.param("obj_id").empty()) return refusal(400, "举报内容不全");
  context.state.addReport({{"phone", *call.phone},
                           {"obj_type", call.param("obj_type")},
                           {"obj_id", call.param("obj_id")},
                           {"tag", call.param("tag")}});
  return jsonReply({{"status", 200}});
}

// A new problem of the session's student, with what the request names, as it is handed out.
json raisedProblem(const SampleContext& context, const std::string& phone, json fields) {
  const json student = context.state.student(phone);
  json problem = {{"usercode", student.value("code", "")}, {"username", student.value("nick", "")},
                  {"timestamp", nowMs()}, {"status", 0}, {"solutions_total", 0}};
  if (!student.value("head", "").empty()) problem["avatar_url"] = context.hosts.picture(student.value("head", ""));
  problem.update(fields);
  return context.state.addProblem(std::move(problem));
}

// GET "/wenda/questions/{qid}/problems": the item's problems, newest first, by "offset" and
// "limit"; POST raises one with the text "content".
fake::FakeReply questionProblems(const SampleContext& context, SampleCall& call) {
  const auto [qid, rest] = splitId(call.request.path, kQuestionsPath);
  if (qid.empty() || rest != "/problems") return refusal(404, "没有这个接口");
  const std::string method = call.method();
  if (method == "POST") {
    if (!call.phone) return needsLogin();
    const std::string content = call.param("content");
    if (content.empty()) return refusal(400, "问题不能为空");
    json fields = {{"question_id", qid}, {"problem_type", "timu"}, {"content", content}};
    for (const auto& entry : context.content.items) {
      if (entry.contains("item") && entry["item"].value("id", "") == qid) fields["kemu"] = entry.value("kemu", "");
    }
    return jsonReply({{"status", 200}, {"problem", raisedProblem(context, *call.phone, std::move(fields))}});
  }
  if (method != "GET") return refusal(405, "不支持的请求");
  std::vector<json> listed;
  for (const auto& problem : context.content.problems["problems"]) {
    if (problem.value("question_id", "") == qid) listed.push_back(problemAsSent(problem, context));
  }
  for (const auto& problem : context.state.raisedProblems()) {
    if (problem.value("question_id", "") == qid) listed.push_back(problem);
  }
  std::stable_sort(listed.begin(), listed.end(), [](const json& a, const json& b) {
    return a.value("timestamp", std::int64_t{0}) > b.value("timestamp", std::int64_t{0});
  });
  const std::size_t offset = std::strtoull(call.param("offset").c_str(), nullptr, 10);
  const std::string limitText = call.param("limit");
  const std::size_t limit = limitText.empty() ? kProblemsPage : std::strtoull(limitText.c_str(), nullptr, 10);
  json page = json::array();
  for (std::size_t i = offset; i < listed.size() && page.size() < limit; ++i) page.push_back(listed[i]);
  return jsonReply({{"status", 200}, {"problems", page}});
}

// POST "/wenda/exp-problems": a free question with a title, a text, a subject tag, the stage
// and perhaps a picture.
fake::FakeReply raiseFreeProblem(const SampleContext& context, SampleCall& call) {
  if (call.method() != "POST") return refusal(405, "不支持的请求");
  if (call.param("title").empty() || call.param("content").empty()) return refusal(400, "问题不完整");
  json fields = {{"problem_type", "exp"}};
  for (const char* key : {"title", "content", "tag", "stage"}) fields[key] = call.param(key);
  if (!call.param("img_url").empty()) fields["img_url"] = call.param("img_url");
  return jsonReply({{"status", 200}, {"problem", raisedProblem(context, *call.phone, std::move(fields))}});
}

// GET "/wenda/group" by "solution_id": the answer with its problem, for a message that names
// only the answer.
fake::FakeReply group(const SampleContext& context, SampleCall& call) {
  if (call.method() != "GET") return refusal(405, "不支持的请求");
  const auto [problem, solution] = solutionById(context, call.param("solution_id"));
  if (solution.is_null()) return refusal(404, "答案不存在");
  return jsonReply({{"status", 200},
                    {"problem", problemAsSent(*problem, context)},
                    {"solution", solutionAsSent(solution, *problem, context, call.phone.value_or(""))}});
}

// GET "/wenda/problems/query": the community's problems of a stage ("stage"), newest first, or
// those with the most answers first for a "sort_type"; "_type" 2 keeps the unsolved ones, "tag"
// the ones of a subject by its Chinese name; a page of "limit" after the problem "cursor_id".
const std::map<std::string, std::string>& subjectNames() {
  static const std::map<std::string, std::string> names = {
      {"shuxue", "数学"}, {"yuwen", "语文"},  {"yingyu", "英语"},   {"wuli", "物理"}, {"huaxue", "化学"},
      {"shengwu", "生物"}, {"zhengzhi", "政治"}, {"lishi", "历史"}, {"dili", "地理"}};
  return names;
}

bool ofSubject(const json& problem, const std::string& stage, const std::string& tag) {
  const std::string kemu = problem.value("kemu", "");
  if (kemu.rfind(stage, 0) != 0) return false;
  if (tag.empty()) return true;
  const auto name = subjectNames().find(kemu.substr(stage.size()));
  return name != subjectNames().end() && name->second == tag;
}

fake::FakeReply queryProblems(const SampleContext& context, SampleCall& call) {
  if (call.method() != "GET") return refusal(405, "不支持的请求");
  const std::string stage = call.param("stage").empty() ? "gaozhong" : call.param("stage");
  json found = json::array();
  for (const auto& problem : live(context.content.problems["problems"], "problem_id", context)) {
    if (!ofSubject(problem, stage, call.param("tag"))) continue;
    json sent = problemAsSent(problem, context);
    if (call.param("_type") == "2" && sent.value("status", 0) == 1) continue;
    found.push_back(std::move(sent));
  }
  // Those raised in this run: an item's by its subject, a free one by its stage and tag.
  for (const auto& problem : context.state.raisedProblems()) {
    const std::string tag = call.param("tag");
    const bool listed = problem.contains("kemu") ? ofSubject(problem, stage, tag)
                                                 : problem.value("stage", "") == stage &&
                                                       (tag.empty() || problem.value("tag", "") == tag);
    if (listed) found.push_back(problem);
  }
  const bool byAnswers = !call.param("sort_type").empty();
  std::stable_sort(found.begin(), found.end(), [byAnswers](const json& a, const json& b) {
    if (byAnswers && a.value("solutions_total", 0) != b.value("solutions_total", 0))
      return a.value("solutions_total", 0) > b.value("solutions_total", 0);
    return a.value("timestamp", std::int64_t{0}) > b.value("timestamp", std::int64_t{0});
  });
  std::size_t from = 0;
  if (const std::string cursor = call.param("cursor_id"); !cursor.empty()) {
    from = found.size();
    for (std::size_t i = 0; i < found.size(); ++i) {
      if (found[i].value("problem_id", "") == cursor) from = i + 1;
    }
  }
  const std::string limitText = call.param("limit");
  const std::size_t limit = limitText.empty() ? 10 : std::strtoull(limitText.c_str(), nullptr, 10);
  json page = json::array();
  for (std::size_t i = from; i < found.size() && page.size() < limit; ++i) page.push_back(found[i]);
  return jsonReply({{"status", 200}, {"problems", page}});
}

}  // namespace

void addQARoutes(SampleRoutes& routes, const SampleContext& context) {
  routes.prefix(kProblemsPath, withContext(context, problems));
  routes.prefix(kSolutionsPath, withContext(context, solutions));
  routes.prefix(kCommentsPath, withContext(context, comments));
  routes.prefix(kUsersPath, withContext(context, userTraces));
  routes.api("/wenda/problems/query", withContext(context, queryProblems), false);
  routes.api("/wenda/solutions/accepteds", withContext(context, acceptSolution), true);
  routes.api("/feedback/report/issue", withContext(context, report), true);
  routes.prefix(kQuestionsPath, withContext(context, questionProblems));
  routes.api("/wenda/exp-problems", withContext(context, raiseFreeProblem), true);
  routes.api("/wenda/group", withContext(context, group), false);
}

}  // namespace zelvo::sample
