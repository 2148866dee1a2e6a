#pragma once

#include <nlohmann/json.hpp>
#include <optional>

#include "src/qa/screens/problem_detail_controller.h"

namespace zelvo {

// The problem screen for openers that know the problem only by its id: it fetches the problem
// alongside the answers and shows it once it arrives. Until then no accept control shows.
class ProblemAnswerController : public ProblemDetailController {
 public:
  void viewDidLoad() override;

 private:
  void loadProblem();
  void showProblem(const std::optional<nlohmann::json>& problem);
};

}  // namespace zelvo
