#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/image_view.h"
#include "platform/ui/table_view.h"
#include "src/frame/base/base_themable_controller.h"
#include "src/qa/qa_subcomment_view.h"
#include "src/qa/zv_community_input_view.h"

namespace zelvo {

// One problem of the Q&A community: the problem, for a problem on an exam item the row that
// opens its page, the answers each followed by its comments, and the input bar at the bottom.
// Opened with the problem record as `params`.
//
// `datas` holds the rows below the header rows: the text "answer_title" when the problem had
// answers when the screen loaded, then each answer record followed by its comment records (a
// record with "comment_id").
class ProblemDetailController : public BaseThemableController,
                                public platform::UITableViewDataSource,
                                public platform::UITableViewDelegate,
                                public CommInputViewDelegate,
                                public SubcommentViewDelegate {
 public:
  static constexpr const char* kAnswerTitle = "answer_title";
  static constexpr double kLoadSettleDelay = 1.5;

  const nlohmann::json& params() const { return params_; }
  void setParams(nlohmann::json params) { params_ = std::move(params); }
  const std::vector<nlohmann::json>& datas() const { return datas_; }
  bool shouldShowProblem() const { return shouldShowProblem_; }
  const std::optional<nlohmann::json>& mySolution() const { return mySolution_; }
  // The own answer as listed; found by its id, so it follows the list's changes.
  std::optional<nlohmann::json> mySolutionInList() const;
  const std::string& myUserCode() const { return myUserCode_; }
  bool originProblemExpanded() const { return originProblemExpanded_; }
  const std::shared_ptr<platform::UITableView>& tableView() const { return tableView_; }
  const std::shared_ptr<ZVCommunityInputView>& inputBarView() const { return inputBarView_; }
  const std::shared_ptr<platform::UIImageView>& likeSign() const { return likeSign_; }

  virtual bool isOwnedQuestion() const { return ownedQuestion_; }
  virtual bool shouldShowAcceptButton() const { return shouldShowAcceptButton_; }

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void reloadThemableResource(ThemeRes& res) override;
  // {1: YES} from the own-answer screen asks to edit the answer, {0: YES} tells it was deleted;
  // both are acted on when the screen is shown again.
  bool handleData(const nlohmann::json& data, const std::string& fromController) override;
  // The bar at rest: the single button when the user has answered, else the hint line.
  void retrieveInputBar();
  // The bar set up to edit the own answer: its text, its picture, the answer as the target.
  void startEditingAnswer(const nlohmann::json& answer);

  // The rows: the problem, the item's indicator and page rows, the list (or the empty-list row)
  // and a spacer.
  std::int64_t listStart() const;
  std::int64_t tableViewNumberOfRowsInSection(platform::UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<platform::UITableViewCell> tableViewCellForRowAtIndexPath(
      platform::UITableView& tableView, const platform::NSIndexPath& indexPath) override;
  double tableViewHeightForRowAtIndexPath(platform::UITableView& tableView,
                                          const platform::NSIndexPath& indexPath) override;
  void scrollViewWillBeginDragging(platform::UIScrollView& scrollView) override;

  void subcommentDidClickAtMoreCommentLabel(QASubcommentView& view, const std::optional<std::string>& commentId,
                                            const std::optional<std::string>& solutionId,
                                            std::function<void(bool)> complete) override;

 protected:
  // Sends the answers request; a problem without an id sends nothing.
  void loadSolutions();
  void handleSolutionsReply(const nlohmann::json& reply);

  nlohmann::json params_;
  std::vector<nlohmann::json> datas_;
  std::optional<nlohmann::json> mySolution_;
  std::optional<std::string> mySolutionId_;
  std::string myUserCode_;
  bool ownedQuestion_ = false;
  bool shouldShowAcceptButton_ = false;
  bool shouldShowProblem_ = false;
  bool originProblemExpanded_ = false;
  bool editWhenAppear_ = false;
  bool deleteWhenAppear_ = false;

 private:
  void makeTableView();
  void makeInputBar();
  // Drops the own answer with its comments.
  void removeMySolution();
  std::shared_ptr<platform::UITableViewCell> problemCell(platform::UITableView& tableView);
  std::shared_ptr<platform::UITableViewCell> answerCell(platform::UITableView& tableView, std::int64_t row,
                                                        const nlohmann::json& answer);
  std::shared_ptr<platform::UITableViewCell> commentCell(platform::UITableView& tableView, std::int64_t row,
                                                         const nlohmann::json& comment);

  std::shared_ptr<platform::UITableView> tableView_;
  std::shared_ptr<ZVCommunityInputView> inputBarView_;
  std::shared_ptr<platform::UIImageView> likeSign_;
};

}  // namespace zelvo
