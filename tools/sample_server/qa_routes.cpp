/*
 * Answers the Q&A requests by laying what context.state holds (posted answers and comments, edits,
 * likes, acceptances, deletions) over the content's problems, which stay unchanged. The merged
 * view is built anew for each request: solutionsOf joins the answers, live drops the deleted
 * records, and the functions ending in "AsSent" make the copies that go into replies. Handlers
 * that write therefore only record a change in the state, and the next read shows it. Problems
 * raised by students take another path: raisedProblem stores them ready to send, and the lists add
 * them as they are.
 */
#include <algorithm>
#include <map>
#include <vector>

#include "tools/sample_server/json_fields.h"
#include "tools/sample_server/sample_routes.h"

namespace zelvo::sample {

namespace {

using nlohmann::json;

constexpr std::int64_t kHourMs = 60 * 60 * 1000;
// The comments an answer arrives with; the rest come page by page.
constexpr std::size_t kFirstComments = 2;
// The closing slash belongs to each prefix: splitId cuts the prefix off the request path, and what
// is left has to begin with the id.
constexpr const char* kProblemsPath = "/api/v1/wenda/problems/";
constexpr const char* kSolutionsPath = "/api/v1/wenda/solutions/";
constexpr const char* kCommentsPath = "/api/v1/wenda/comments/";
constexpr const char* kQuestionsPath = "/api/v1/wenda/questions/";
constexpr std::size_t kProblemsPage = 20;
constexpr const char* kUsersPath = "/api/v1/wenda/users/";

// The content's problems, each an object.
const json& contentProblems(const SampleContext& context) { return arrayAt(context.content.problems, "problems"); }

// A record as sent: its time counted back from now, its avatar and picture made addresses.
json asSent(json record, const SampleContext& context) {
  // The callers go on to write fields by name, which throws on an array or a number, so anything
  // but an object becomes an empty one.
  if (!record.is_object()) return json::object();
  // A posted record has a whole-number timestamp and keeps it. A content record without one gets
  // its age taken off the present: "hours_ago" 3 gives now minus 10,800,000 ms, and no "hours_ago"
  // gives now.
  if (const json* stamp = fieldOf(record, "timestamp"); !stamp || !integerOf(*stamp)) {
    record["timestamp"] = nowMs() - integerAt(record, "hours_ago") * kHourMs;
  }
  record.erase("hours_ago");
  if (record.contains("avatar_url")) record["avatar_url"] = context.hosts.picture(textAt(record, "avatar_url"));
  if (record.contains("img_url")) record["img_url"] = context.hosts.picture(textAt(record, "img_url"));
  return record;
}

// The student's code, "" without a session.
std::string codeOf(const SampleContext& context, const SampleCall& call) {
  return call.phone ? textAt(context.state.student(*call.phone), "code") : "";
}

// The records of a list that are objects and were not deleted.
json live(const json& records, const char* idKey, const SampleContext& context) {
  // Deleting only marks an id in the state, so the records are still in their lists and have to be
  // filtered here. The result is a copy in the old order, which callers may count, page or sort
  // without touching the content.
  json kept = json::array();
  if (!records.is_array()) return kept;
  for (const auto& record : records) {
    if (record.is_object() && !context.state.isRemoved(textAt(record, idKey))) kept.push_back(record);
  }
  return kept;
}

bool isAccepted(const json& solution, const SampleContext& context) {
  // Either source is enough: the content may bring an answer already accepted, and the state adds
  // those accepted through acceptSolution.
  return integerAt(solution, "accepted") == 1 || context.state.isAccepted(textAt(solution, "solution_id"));
}

json commentAsSent(const json& comment, const json& solution, const SampleContext& context) {
  json sent = asSent(comment, context);
  sent["solution_id"] = textAt(solution, "solution_id");
  return sent;
}

// An answer as the student of the phone sees it now: with its likes and acceptance.
json solutionAsSent(const json& solution, const json& problem, const SampleContext& context, const std::string& phone) {
  json sent = asSent(solution, context);
  const std::string id = textAt(solution, "solution_id");
  // Deleted comments go before the first ones are picked, so they neither take up a place nor
  // count in the total. With five left, two are sent and "comments_total" is 5.
  const json all = live(arrayAt(solution, "comments"), "comment_id", context);
  json first = json::array();
  for (const auto& comment : all) {
    if (first.size() == kFirstComments) break;
    first.push_back(commentAsSent(comment, solution, context));
  }
  sent["comments"] = first;
  sent["comments_total"] = all.size();
  sent["problem_id"] = textAt(problem, "problem_id");
  // Callers pass "" as the phone when there is no session, and the answer then reads as not liked.
  sent["vote"] = !phone.empty() && context.state.likes(phone, id);
  // The content's number is a starting value and the state counts only the likes given here: 12 in
  // the content and 3 in the state are sent as 15.
  sent["favour"] = integerAt(solution, "favour") + context.state.likeCount(id);
  sent["accepted"] = isAccepted(solution, context) ? 1 : 0;
  return sent;
}

// An answer as it stands now: its edits made, the comments posted to it added.
json solutionNow(json solution, const SampleContext& context) {
  if (!solution.is_object()) return json::object();
  const std::string id = textAt(solution, "solution_id");
  // update replaces just the keys the edit holds, so an edit without "img_url" leaves the answer's
  // picture in place.
  solution.update(context.state.solutionEdits(id));
  // A copy, since the list in the content must not grow. Posted comments go after the content's,
  // so the first ones sent with an answer are the content's when it has enough.
  json comments = arrayAt(solution, "comments");
  for (const auto& comment : context.state.postedComments(id)) comments.push_back(comment);
  solution["comments"] = comments;
  return solution;
}

// A problem's answers as they stand now, the newest posted first.
json solutionsOf(const json& problem, const SampleContext& context) {
  json all = json::array();
  const json posted = context.state.postedSolutions(textAt(problem, "problem_id"));
  // Walked backwards to put the latest post in front: posts A, B and a content answer C come out
  // as B, A, C. Deleted answers are still among them, so a caller that lists or counts answers
  // passes the result through live.
  for (auto it = posted.rbegin(); it != posted.rend(); ++it) all.push_back(solutionNow(*it, context));
  for (const auto& solution : arrayAt(problem, "solutions")) {
    if (solution.is_object()) all.push_back(solutionNow(solution, context));
  }
  return all;
}

json problemAsSent(const json& problem, const SampleContext& context) {
  json sent = asSent(problem, context);
  const json solutions = live(solutionsOf(problem, context), "solution_id", context);
  sent["solutions_total"] = solutions.size();
  for (const auto& solution : solutions) {
    // The status is worked out from the answers that are left, so deleting the only accepted one
    // brings back the status the content gives. Without an accepted answer that status is sent
    // unchanged.
    if (isAccepted(solution, context)) sent["status"] = 1;
  }
  // The answers have a request of their own; a problem carries just their number.
  sent.erase("solutions");
  return sent;
}

// The one path segment after the prefix, with what follows it.
std::pair<std::string, std::string> splitId(const std::string& path, const std::string& prefix) {
  // The path must begin with the prefix, as substr throws when the path is shorter. For
  // kProblemsPath, "/api/v1/wenda/problems/p1/solutions" gives "p1" and "/solutions", and without
  // the last part the second text is empty.
  const std::string rest = path.substr(prefix.size());
  const auto slash = rest.find('/');
  if (slash == std::string::npos) return {rest, ""};
  return {rest.substr(0, slash), rest.substr(slash)};
}

const json* problemById(const SampleContext& context, const std::string& id) {
  // Searches the content only. A problem raised by a student gives nullptr here, which is why
  // problems() asks the state next.
  if (id.empty() || context.state.isRemoved(id)) return nullptr;
  for (const auto& problem : contentProblems(context)) {
    // The pointer leads into the content's own list, so it holds only as long as the content stays
    // unchanged.
    if (textAt(problem, "problem_id") == id) return &problem;
  }
  return nullptr;
}

// An answer not deleted, as it stands now, with its problem; a null answer when there is none.
std::pair<const json*, json> solutionById(const SampleContext& context, const std::string& id) {
  // The second nullptr becomes a JSON null, which callers test with is_null before they use the
  // problem pointer. Both parts are set or neither is.
  if (id.empty() || context.state.isRemoved(id)) return {nullptr, nullptr};
  for (const auto& problem : contentProblems(context)) {
    for (const auto& solution : solutionsOf(problem, context)) {
      // The problem is a pointer into the content, but the answer is a copy, because the merged
      // list it comes from ends with the loop.
      if (textAt(solution, "solution_id") == id) return {&problem, solution};
    }
  }
  return {nullptr, nullptr};
}

// The name that goes with a user's code in the content and the posts.
std::string nameOfCode(const SampleContext& context, const std::string& code) {
  // A record without a "usercode" reads as "", so an empty code would match the first such record
  // and return its name.
  if (code.empty()) return "";
  // The first match wins: a problem's asker, then each of its answers followed by that answer's
  // comments. Deleted answers and comments are searched too, so their writers still have a name.
  for (const auto& problem : contentProblems(context)) {
    if (textAt(problem, "usercode") == code) return textAt(problem, "username");
    for (const auto& solution : solutionsOf(problem, context)) {
      if (textAt(solution, "usercode") == code) return textAt(solution, "username");
      for (const auto& comment : arrayAt(solution, "comments")) {
        if (textAt(comment, "usercode") == code) return textAt(comment, "username");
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
  // Name and avatar are taken from the student as they are at the time of posting. The avatar
  // stays as stored there, since asSent turns it into an address whenever the answer is sent.
  json solution = {{"usercode", textAt(student, "code")}, {"username", textAt(student, "nick")},
                   {"avatar_url", textAt(student, "head")}, {"timestamp", nowMs()},
                   {"content", call.param("content")}, {"favour", 0}, {"comments", json::array()}};
  if (!call.param("img_url").empty()) solution["img_url"] = call.param("img_url");
  // The id comes from the state and is put into the local copy as well, because solutionAsSent
  // looks up likes and acceptance by it.
  solution["solution_id"] = context.state.addPostedSolution(textAt(problem, "problem_id"), solution);
  return jsonReply({{"status", 200}, {"solution", solutionAsSent(solution, problem, context, *call.phone)}});
}

// POST "/wenda/solutions/{id}/comments": a reply to the answer, or with "at_usercode" to one of
// its comments.
fake::FakeReply postComment(const SampleContext& context, SampleCall& call, const json& solution) {
  if (call.param("content").empty()) return refusal(400, "评论不能为空");
  // Reads the phone unchecked: solutions() has already turned away a call without a session.
  const json student = context.state.student(*call.phone);
  json comment = {{"usercode", textAt(student, "code")}, {"username", textAt(student, "nick")},
                  {"timestamp", nowMs()}, {"content", call.param("content")}};
  const std::string at = call.param("at_usercode");
  if (!at.empty()) {
    comment["at_usercode"] = at;
    // The name is stored with the comment; it is "" when nobody in the content or the posts has
    // that code.
    comment["at_username"] = nameOfCode(context, at);
  }
  comment["comment_id"] = context.state.addPostedComment(textAt(solution, "solution_id"), comment);
  return jsonReply({{"status", 200}, {"comment", commentAsSent(comment, solution, context)}});
}

// POST "/wenda/solutions/{id}" with "_method" "PUT": the student's own answer gets a new
// "content" and, when given, "img_url".
fake::FakeReply editSolution(const SampleContext& context, SampleCall& call, const json& problem, const json& solution) {
  if (textAt(solution, "usercode") != codeOf(context, call)) return refusal(403, "只能修改自己的回答");
  const std::string id = textAt(solution, "solution_id");
  json changes = {{"content", call.param("content")}};
  if (!call.param("img_url").empty()) changes["img_url"] = call.param("img_url");
  context.state.editSolution(id, changes);
  // Read back from the state, because the answer passed in was put together before the edit and
  // still has the old text.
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
  if (textAt(*problem, "usercode") != codeOf(context, call)) return refusal(403, "只能删除自己的提问");
  context.state.removeRecord(id);
  return jsonReply({{"status", 200}, {"result", "success"}});
}

// A record without a timestamp counts as 0 and goes to the end. Equal times compare as neither
// newer, so stable_sort leaves them in the order they came.
bool newerFirst(const json& a, const json& b) { return integerAt(a, "timestamp") > integerAt(b, "timestamp"); }

// "limit" records from "offset"; a count that is not a whole number reads as absent.
json pageFrom(const json& records, const SampleCall& call, std::int64_t defaultLimit) {
  // Negative numbers are raised to 0 before the cast, which would otherwise turn -1 into a huge
  // count. With 25 records, offset 20 and limit 10 give the last five; an offset past the end
  // gives an empty page.
  const auto offset = static_cast<std::size_t>(std::max<std::int64_t>(call.integerParam("offset").value_or(0), 0));
  const auto limit = static_cast<std::size_t>(std::max<std::int64_t>(call.integerParam("limit").value_or(defaultLimit), 0));
  json page = json::array();
  std::size_t index = 0;
  for (const auto& record : records) {
    if (page.size() >= limit) break;
    if (index++ >= offset) page.push_back(record);
  }
  return page;
}

json pageOf(json records, const SampleCall& call) {
  // Sorting has to wait until the records are in their sent form, as content records that give
  // only "hours_ago" get a timestamp in asSent.
  std::stable_sort(records.begin(), records.end(), newerFirst);
  return pageFrom(records, call, 10);
}

fake::FakeReply userTraces(const SampleContext& context, SampleCall& call) {
  if (call.method() != "GET") return refusal(405, "不支持的请求");
  // Whose traces are listed comes from the path. The session matters only for the "vote" of each
  // answer, so the request also works without one.
  const auto [code, rest] = splitId(call.request.path, kUsersPath);
  json problems = json::array();
  json solutions = json::array();
  // Both lists are gathered whichever is asked for. Passing the problems through live first also
  // leaves out the answers to a deleted problem.
  for (const auto& problem : live(contentProblems(context), "problem_id", context)) {
    if (textAt(problem, "usercode") == code) problems.push_back(problemAsSent(problem, context));
    for (const auto& solution : live(solutionsOf(problem, context), "solution_id", context)) {
      if (textAt(solution, "usercode") == code)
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
  // Handled before the lookup below, since deleteProblem checks the session first and does its own
  // lookup.
  if (call.method() == "DELETE" && rest.empty()) return deleteProblem(context, call, id);
  const json* problem = problemById(context, id);
  if (!problem) {
    // One a student raised: no answers yet.
    const json raised = context.state.raisedProblem(id);
    if (!raised.is_object()) return refusal(404, "问题不存在");
    if (call.method() != "GET") return refusal(405, "不支持的请求");
    if (rest.empty()) return jsonReply({{"status", 200}, {"problem", raised}});
    if (rest != "/solutions") return refusal(404, "没有这个接口");
    // The same keys as in the reply for a content problem, with an empty list and an empty object,
    // so the app reads both alike.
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
    // Without a session the code is "", which would match an answer that has no "usercode". The
    // copy is made before sent is moved into the list.
    if (!code.empty() && textAt(sent, "usercode") == code) mine = sent;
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
    json page = json::array();
    // Filtered before paging, so "offset" counts only the comments that can be seen. An app that
    // has the two sent with the answer goes on from offset 2.
    for (const auto& comment : pageFrom(live(arrayAt(solution, "comments"), "comment_id", context), call, 10)) {
      page.push_back(commentAsSent(comment, solution, context));
    }
    return jsonReply({{"status", 200}, {"comments", page}});
  }
  // Reading comments is open to everyone; everything below needs a session. A call without one is
  // asked to log in even when its path or method does not exist.
  if (!call.phone) return needsLogin();
  if (rest == "/comments" && method == "POST") return postComment(context, call, solution);
  if (rest.empty() && method == "PUT") return editSolution(context, call, *problem, solution);
  if (rest == "/favour" && (method == "POST" || method == "DELETE")) {
    context.state.setLike(*call.phone, id, method == "POST");
    // The count is read after setLike, so the number sent back already includes this change.
    return jsonReply({{"status", 200}, {"result", integerAt(solution, "favour") + context.state.likeCount(id)}});
  }
  if (rest.empty() && method == "DELETE") {
    if (textAt(solution, "usercode") != codeOf(context, call)) return refusal(403, "只能删除自己的回答");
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
  // The problem pointer can be used here because the answer was found. Its asker, not the answer's
  // writer, has to be the student of the session.
  if (textAt(*problem, "usercode") != codeOf(context, call)) return refusal(403, "只有提问者可以采纳");
  context.state.accept(textAt(solution, "solution_id"));
  return jsonReply({{"status", 200}});
}

// DELETE "/wenda/comments/{id}" of the own comment.
fake::FakeReply comments(const SampleContext& context, SampleCall& call) {
  if (call.method() != "DELETE") return refusal(405, "不支持的请求");
  if (!call.phone) return needsLogin();
  const auto [id, rest] = splitId(call.request.path, kCommentsPath);
  if (id.empty() || !rest.empty() || context.state.isRemoved(id)) return refusal(404, "评论不存在");
  for (const auto& problem : contentProblems(context)) {
    // solutionsOf brings the posted comments in beside the content's, so this one search covers
    // both kinds.
    for (const auto& solution : solutionsOf(problem, context)) {
      for (const auto& comment : arrayAt(solution, "comments")) {
        if (textAt(comment, "comment_id") != id) continue;
        if (textAt(comment, "usercode") != codeOf(context, call)) return refusal(403, "只能删除自己的评论");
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
  json problem = {{"usercode", textAt(student, "code")}, {"username", textAt(student, "nick")},
                  {"timestamp", nowMs()}, {"status", 0}, {"solutions_total", 0}};
  // Made an address before it is stored, unlike the avatar of a posted answer, because raised
  // problems are later sent without passing through asSent.
  if (const std::string head = textAt(student, "head"); !head.empty()) problem["avatar_url"] = context.hosts.picture(head);
  // Applied after the defaults, so a field of the request replaces a default of the same name.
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
    // The subject comes from the content's item. When no item has this id, "kemu" is left out, and
    // queryProblems then judges the problem by its "stage" and "tag".
    for (const auto& entry : context.content.items) {
      if (textAt(objectAt(entry, "item"), "id") == qid) fields["kemu"] = textAt(entry, "kemu");
    }
    return jsonReply({{"status", 200}, {"problem", raisedProblem(context, *call.phone, std::move(fields))}});
  }
  if (method != "GET") return refusal(405, "不支持的请求");
  json listed = json::array();
  for (const auto& problem : live(contentProblems(context), "problem_id", context)) {
    if (textAt(problem, "question_id") == qid) listed.push_back(problemAsSent(problem, context));
  }
  for (const auto& problem : context.state.raisedProblems()) {
    if (textAt(problem, "question_id") == qid) listed.push_back(problem);
  }
  // Content and raised problems were added one group after the other, so they are sorted together
  // before the page is cut.
  std::stable_sort(listed.begin(), listed.end(), newerFirst);
  return jsonReply({{"status", 200}, {"problems", pageFrom(listed, call, kProblemsPage)}});
}

// POST "/wenda/exp-problems": a free question with a title, a text, a subject tag, the stage
// and perhaps a picture.
fake::FakeReply raiseFreeProblem(const SampleContext& context, SampleCall& call) {
  if (call.method() != "POST") return refusal(405, "不支持的请求");
  if (call.param("title").empty() || call.param("content").empty()) return refusal(400, "问题不完整");
  json fields = {{"problem_type", "exp"}};
  // All four keys are written, with "" for what the request leaves out. No "kemu" is set, and
  // queryProblems tells a free question by that.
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
  // A "kemu" is the stage followed by the subject: "gaozhongshuxue" with the stage "gaozhong"
  // leaves "shuxue", which matches the tag "数学". Without a tag every subject of the stage passes,
  // even one that is not in the table; with a tag an unknown subject is left out.
  const std::string kemu = textAt(problem, "kemu");
  if (kemu.rfind(stage, 0) != 0) return false;
  if (tag.empty()) return true;
  const auto name = subjectNames().find(kemu.substr(stage.size()));
  return name != subjectNames().end() && name->second == tag;
}

fake::FakeReply queryProblems(const SampleContext& context, SampleCall& call) {
  if (call.method() != "GET") return refusal(405, "不支持的请求");
  const std::string stage = call.param("stage").empty() ? "gaozhong" : call.param("stage");
  json found = json::array();
  for (const auto& problem : live(contentProblems(context), "problem_id", context)) {
    if (!ofSubject(problem, stage, call.param("tag"))) continue;
    json sent = problemAsSent(problem, context);
    // Tested on the sent form, because problemAsSent sets the status to 1 for an accepted answer,
    // which the content's own record may not show. Raised problems skip this test; raisedProblem
    // gives them status 0.
    if (call.param("_type") == "2" && integerAt(sent, "status") == 1) continue;
    found.push_back(std::move(sent));
  }
  // Those students raised: an item's by its subject, a free one by its stage and tag.
  for (const auto& problem : context.state.raisedProblems()) {
    const std::string tag = call.param("tag");
    const bool listed = problem.contains("kemu") ? ofSubject(problem, stage, tag)
                                                 : textAt(problem, "stage") == stage &&
                                                       (tag.empty() || textAt(problem, "tag") == tag);
    if (listed) found.push_back(problem);
  }
  const bool byAnswers = !call.param("sort_type").empty();
  std::stable_sort(found.begin(), found.end(), [byAnswers](const json& a, const json& b) {
    const std::int64_t answersA = integerAt(a, "solutions_total"), answersB = integerAt(b, "solutions_total");
    // The number of answers decides only where it differs: 5 comes before 3, and two problems with
    // 3 each fall back to the newer first.
    if (byAnswers && answersA != answersB) return answersA > answersB;
    return newerFirst(a, b);
  });
  // After the cursor's problem; nothing when the cursor names none.
  const std::string cursor = call.param("cursor_id");
  bool past = cursor.empty();
  const auto limit = static_cast<std::size_t>(std::max<std::int64_t>(call.integerParam("limit").value_or(10), 0));
  json page = json::array();
  for (const auto& problem : found) {
    if (page.size() >= limit) break;
    // This test stands before the one that finds the cursor, so the cursor's own problem is not
    // sent again. From p1, p2, p3, p4 with cursor p2 and limit 1 the page is p3; the problems
    // skipped do not count towards the limit.
    if (past) page.push_back(problem);
    if (!past && textAt(problem, "problem_id") == cursor) past = true;
  }
  return jsonReply({{"status", 200}, {"problems", page}});
}

}  // namespace

void addQARoutes(SampleRoutes& routes, const SampleContext& context) {
  // The handlers under a prefix get every path below it, so they split the path, check the method
  // and, where a session is needed, test for it themselves.
  routes.prefix(kProblemsPath, withContext(context, problems));
  routes.prefix(kSolutionsPath, withContext(context, solutions));
  routes.prefix(kCommentsPath, withContext(context, comments));
  routes.prefix(kUsersPath, withContext(context, userTraces));
  // In problems() the word "query" would be taken for a problem's id, so this path has a handler
  // of its own.
  routes.api("/wenda/problems/query", withContext(context, queryProblems), false);
  routes.api("/wenda/solutions/accepteds", withContext(context, acceptSolution), true);
  // report and raiseFreeProblem read the phone without a test and are registered with true;
  // queryProblems and group also answer without a session and are registered with false.
  routes.api("/feedback/report/issue", withContext(context, report), true);
  routes.prefix(kQuestionsPath, withContext(context, questionProblems));
  routes.api("/wenda/exp-problems", withContext(context, raiseFreeProblem), true);
  routes.api("/wenda/group", withContext(context, group), false);
}

}  // namespace zelvo::sample
