#include "src/qa/screens/problem_answer_controller.h"

#include "platform/foundation/json_values.h"
#include "platform/foundation/log.h"
#include "src/frame/screen_classes.h"
#include "src/qa/qa_records.h"
#include "src/qa/qa_requests.h"

namespace zelvo {

using nlohmann::json;

ZELVO_SCREEN(ProblemAnswerController)

void ProblemAnswerController::viewDidLoad() {
  loadProblem();
  ProblemDetailController::viewDidLoad();
  // The opener's record is no problem as the server has it: ownership waits for the reply.
  ownedQuestion_ = false;
  shouldShowAcceptButton_ = false;
}

void ProblemAnswerController::loadProblem() {
  // The id goes into the path as one escaped segment; without one nothing is asked.
  const auto problemId = idOf(params_, "problem_id");
  if (!problemId) {
    platform::writeLog(platform::LogLevel::Warning, "qa", "problem without an id: problem not loaded");
    return;
  }
  auto weakSelf = weakAs<ProblemAnswerController>();
  fetchProblem(*problemId, [weakSelf](const std::optional<json>& problem) {
    if (auto self = weakSelf.lock()) self->showProblem(problem);
  });
}

void ProblemAnswerController::showProblem(const std::optional<json>& problem) {
  // Only a problem record replaces the opener's: a reply without one keeps what the screen has.
  if (!problem) return;
  params_ = *problem;
  shouldShowProblem_ = textOf(params_, "problem_type") == "timu";
  if (!shouldShowProblem_) originProblemExpanded_ = false;
  ownedQuestion_ = !myUserCode_.empty() && textOf(params_, "usercode") == myUserCode_;
  shouldShowAcceptButton_ = ownedQuestion_ && platform::intValue(field(params_, "status")) != 1;
  tableView()->reloadData();
}

}  // namespace zelvo
