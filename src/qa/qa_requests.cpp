/*
 * Sends the Q&A requests and turns each server reply into the small result its screen needs. Every
 * function builds a path, hands it to the shared network layer with a judged handler, and calls
 * `done` from that handler. Two tests of a reply recur: accepted() where the server's own verdict
 * counts, answered() where a readable reply is enough. An empty `done` is allowed throughout.
 */
#include "src/qa/qa_requests.h"

#include "platform/foundation/http_form.h"
#include "platform/foundation/json_values.h"
#include "src/core/net/async_api.h"
#include "src/core/net/network_request.h"

namespace zelvo {

namespace {

// Shared by the requests whose callers only need a yes or no; the reply's body is not passed on.
std::shared_ptr<NetworkHandler> takenOrNot(std::function<void(bool)> done) {
  return NetworkHandler::judged([done = std::move(done)](const ServerReply& reply) {
    if (done) done(reply.accepted());
  });
}

// A query value keeps only these besides letters and digits, so "&", "=", "?", "#", blanks and
// Chinese arrive as typed.
constexpr const char* kQueryValueKeeps = "-._~";

std::string questionProblemsPath(const std::string& qid) {
  return pathByAppendingId("/wenda/questions", qid) + "/problems";
}

// Serves both the page request and the posting of a question. The body is read only for an
// answered reply, so after a failure `problems` is unset and `problem` is null.
std::shared_ptr<ZelvoAsyncJsonHandler> readingQuestionProblems(QuestionProblemsHandler done) {
  return ZelvoAsyncJsonHandler::judged([done = std::move(done)](const ServerReply& reply) {
    QuestionProblemsReply read;
    read.outcome = reply.outcome();
    read.answered = reply.answered();
    if (read.answered) {
      // An empty body and a body of the wrong kind are told apart: the first sets `bodyless`,
      // while a list, say, leaves both flags false.
      read.bodyless = reply.body.is_null();
      read.record = reply.body.is_object();
      // An empty list still sets `problems`; it stays unset only when the key holds no list.
      // Callers can thus tell "none" from "not sent".
      const auto& problems = reply.field("problems");
      if (problems.is_array()) read.problems.emplace(problems.begin(), problems.end());
      const auto& problem = reply.field("problem");
      if (problem.is_object()) read.problem = problem;
    }
    if (done) done(read);
  });
}

}  // namespace

void fetchQuestionProblems(const std::string& qid, std::int64_t offset, std::int64_t limit,
                           QuestionProblemsHandler done) {
  AsyncAPI::getByApi(questionProblemsPath(qid), {{"offset", offset}, {"limit", limit}}, false,
                     readingQuestionProblems(std::move(done)));
}

void askQuestionProblem(const std::string& qid, const std::string& content, QuestionProblemsHandler done) {
  // The question travels in the query, so it is escaped before it is joined to the path: "A&B?"
  // becomes "A%26B%3F" and cannot start another parameter.
  const std::string path = questionProblemsPath(qid) + "?content=" + platform::percentEscape(content, kQueryValueKeeps);
  AsyncAPI::postByApi(path, nlohmann::json::object(), false, readingQuestionProblems(std::move(done)));
}

// `done` is not called when the reply is not answered, so a caller cannot count on it to end a
// waiting state. An answered reply that was refused or has no problem object gives none.
void fetchProblem(const std::string& problemId, std::function<void(const std::optional<nlohmann::json>& problem)> done) {
  AsyncAPI::getByApi(pathByAppendingId("/wenda/problems", problemId), nlohmann::json::object(), false,
                     ZelvoAsyncJsonHandler::judged([done = std::move(done)](const ServerReply& reply) {
                       // Only the REST success of a reply is heard, as the screen always did.
                       if (!reply.answered() || !done) return;
                       const auto& problem = reply.field("problem");
                       done(reply.accepted() && problem.is_object() ? std::optional(problem) : std::nullopt);
                     }));
}

void fetchSolutionComments(const std::string& solutionId, const nlohmann::json& params,
                           std::function<void(const nlohmann::json& comments)> done) {
  NetworkRequest::defaultRequest().get(
      ZVUrl::api(pathByAppendingId("/wenda/solutions", solutionId) + "/comments", params),
      NetworkHandler::judged([done = std::move(done)](const ServerReply& reply) {
        // An empty list is turned into null, so the caller has a single value to test for "nothing
        // to add".
        const auto& comments = reply.field("comments");
        if (done) done(reply.answered() && comments.is_array() && !comments.empty() ? comments : nlohmann::json());
      }));
}

void raiseQuestion(const nlohmann::json& params, std::function<void(bool raised)> done) {
  NetworkRequest::defaultRequest().weirdPost(ZVUrl::api("/wenda/exp-problems", params), takenOrNot(std::move(done)));
}

// `done` is called whatever the outcome. A reply that is no object leaves `record` false, which
// tells it from a problem that has no answers yet.
void fetchProblemSolutions(const std::string& problemId, std::function<void(const ProblemSolutions& answers)> done) {
  NetworkRequest::defaultRequest().get(
      ZVUrl::api(pathByAppendingId("/wenda/problems", problemId) + "/solutions"),
      NetworkHandler::judged([done = std::move(done)](const ServerReply& reply) {
        ProblemSolutions answers;
        answers.record = reply.body.is_object();
        const auto& solutions = reply.field("solutions");
        if (solutions.is_array()) {
          for (const auto& solution : solutions) {
            // Entries that are not objects are left out, so the screen can read fields from each
            // answer without testing its type again.
            if (solution.is_object()) answers.solutions.push_back(solution);
          }
        }
        if (reply.field("my_solution").is_object()) answers.mySolution = reply.field("my_solution");
        if (done) done(answers);
      }));
}

// One handler serves both directions, since the like and its withdrawal are read the same way and
// differ only in the HTTP method.
void voteForSolution(const std::string& solutionId, bool withdraw,
                     std::function<void(const std::optional<std::int64_t>& favour)> done) {
  const auto url = ZVUrl::api(pathByAppendingId("/wenda/solutions", solutionId) + "/favour");
  auto handler = NetworkHandler::judged([done = std::move(done)](const ServerReply& reply) {
    if (!done) return;
    // None means that the count is unknown, not zero; a caller that treats it as 0 would wipe the
    // number on show.
    if (!reply.answered()) return done(std::nullopt);
    done(platform::integerValue(reply.field("result")));
  });
  if (withdraw) {
    NetworkRequest::defaultRequest().del(url, handler);
  } else {
    NetworkRequest::defaultRequest().post(url, handler);
  }
}

void reportIssue(const nlohmann::json& params, std::function<void(bool taken)> done) {
  NetworkRequest::defaultRequest().post(ZVUrl::api("/feedback/report/issue", params), takenOrNot(std::move(done)));
}

// `path` is the collection without the id, which is appended here; this lets answers and comments
// share one function.
void deleteQARecord(const std::string& path, const std::string& id, std::function<void(bool deleted)> done) {
  NetworkRequest::defaultRequest().del(ZVUrl::api(pathByAppendingId(path, id)), takenOrNot(std::move(done)));
}

void acceptSolution(const std::string& solutionId, std::function<void(bool accepted)> done) {
  NetworkRequest::defaultRequest().weirdPost(ZVUrl::api("/wenda/solutions/accepteds", {{"solution_id", solutionId}}),
                                             takenOrNot(std::move(done)));
}

// `recordKey` names the field that holds the new record, as it differs between what is posted. It
// is captured by value because the reply arrives after this call has returned.
void postQARecord(const std::string& path, const nlohmann::json& params, const std::string& recordKey,
                  std::function<void(const QAPostReply& reply)> done) {
  NetworkRequest::defaultRequest().weirdPost(
      ZVUrl::api(path, params), NetworkHandler::judged([recordKey, done = std::move(done)](const ServerReply& reply) {
        QAPostReply posted{reply.accepted(), nullptr};
        // The record is read only from an accepted reply. A post can be taken and still have a
        // null record, so `taken` alone does not mean there is something to list.
        if (posted.taken && reply.field(recordKey).is_object()) posted.record = reply.field(recordKey);
        if (done) done(posted);
      }));
}

}  // namespace zelvo
