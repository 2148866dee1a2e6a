#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "src/core/net/server_reply.h"

namespace zelvo {

// The Q&A requests of the problem, answer and raise screens, each with its reply read here.

// "/wenda/problems/<id>": the problem record, when the server took the request and sent one.
void fetchProblem(const std::string& problemId, std::function<void(const std::optional<nlohmann::json>& problem)> done);

// "/wenda/solutions/<id>/comments" with the page's parameters: the comments of a readable 200
// reply when they are a list that is not empty, else null.
void fetchSolutionComments(const std::string& solutionId, const nlohmann::json& params,
                           std::function<void(const nlohmann::json& comments)> done);

// A page of the problems asked about an item, or the reply to a new one.
struct QuestionProblemsReply {
  ReplyOutcome outcome = ReplyOutcome::NetworkFailure;
  bool answered = false;  // a readable HTTP 200 reply, whatever its own "status"
  bool bodyless = false;  // answered with an empty body
  bool record = false;    // answered with an object
  std::optional<std::vector<nlohmann::json>> problems;  // the object's "problems" when a list
  nlohmann::json problem;                                // the object's "problem" when an object
};
using QuestionProblemsHandler = std::function<void(const QuestionProblemsReply& reply)>;

// "/wenda/questions/<qid>/problems": a page of the problems asked about the item.
void fetchQuestionProblems(const std::string& qid, std::int64_t offset, std::int64_t limit,
                           QuestionProblemsHandler done);
// The same path, POSTed with the question as the query's "content" and an empty form body.
void askQuestionProblem(const std::string& qid, const std::string& content, QuestionProblemsHandler done);

// "/wenda/exp-problems": whether the server took the raised question.
void raiseQuestion(const nlohmann::json& params, std::function<void(bool raised)> done);

// The answers of a problem: "/wenda/problems/<id>/solutions".
struct ProblemSolutions {
  bool record = false;  // the reply is an object
  std::vector<nlohmann::json> solutions;  // its "solutions" that are objects, in order
  nlohmann::json mySolution;              // its "my_solution" when an object
};
void fetchProblemSolutions(const std::string& problemId, std::function<void(const ProblemSolutions& answers)> done);

// A like ("/wenda/solutions/<id>/favour" POSTed) or its withdrawal (DELETE): the answer's
// count of likes ("result") when the server answered, none when it did not.
void voteForSolution(const std::string& solutionId, bool withdraw,
                     std::function<void(const std::optional<std::int64_t>& favour)> done);

// "/feedback/report/issue": whether the server took the report.
void reportIssue(const nlohmann::json& params, std::function<void(bool taken)> done);
// DELETE "<path>/<id>" of an answer or a comment: whether the server took it.
void deleteQARecord(const std::string& path, const std::string& id, std::function<void(bool deleted)> done);
// "/wenda/solutions/accepteds": whether the server took the acceptance.
void acceptSolution(const std::string& solutionId, std::function<void(bool accepted)> done);

// An answer or a comment posted with the input bar: taken or not, and the record the server
// sent back under `recordKey` when it is an object (null otherwise).
struct QAPostReply {
  bool taken = false;
  nlohmann::json record;
};
void postQARecord(const std::string& path, const nlohmann::json& params, const std::string& recordKey,
                  std::function<void(const QAPostReply& reply)> done);

}  // namespace zelvo
