#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "src/controls/input_bar_view.h"
#include "src/frame/base/base_refreshable_table_view_controller.h"
#include "src/frame/base/keyboard_hooks.h"
#include "src/qa/qa_requests.h"

namespace zelvo {

// The problems users raised about one exam item, newest first, paged by 20, with an input bar
// at the bottom to raise another. Opened by the exercise screen with the item's question id.
//
// Rows: with n problems 2n + 1; row 2k + 1 shows problem k, the even rows above are spacers and
// row 2n is the load-more row, so an empty list shows that row alone.
class AskQuestionController : public BaseRefreshableTableViewController,
                              public KeyboardInvoke,
                              public InputBarViewDelegate {
 public:
  static constexpr double kInputBarHeight = 45;
  static constexpr double kKeyboardMoveDuration = 0.3;

  // For openers that cannot see the class: {"currentQid": the item's question id}.
  static std::shared_ptr<AskQuestionController> initWithParams(const nlohmann::json& params);

  const std::optional<std::string>& currentQid() const { return currentQid_; }
  void setCurrentQid(std::string qid) { currentQid_ = std::move(qid); }
  const std::shared_ptr<InputBarView>& inputBarView() const { return inputBarView_; }

  void viewDidLoad() override;
  std::optional<std::string> getTitleForNavigationBar() const override { return std::string("提问"); }
  bool shouldEnableLoadingMore() const override { return true; }
  bool shouldEnableRefreshControl() const override { return true; }
  // false: the first page from 0; true: the next page from `start`. Without an id nothing is asked.
  void loadDataMore(bool more) override;
  void refreshingTable() override;

  std::int64_t tableViewNumberOfRowsInSection(platform::UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<platform::UITableViewCell> tableViewNormalCellForRowAtIndexPath(
      platform::UITableView& tableView, const platform::NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(platform::UITableView& tableView,
                                        const platform::NSIndexPath& indexPath) override;
  void scrollViewWillBeginDragging(platform::UIScrollView& scrollView) override;

  // Posts the bar's text as a new problem; an empty text is refused with a toast.
  void inputBarViewDidClickSendButton(InputBarView& bar) override;

  void keyboardWillShowWithFrame(const platform::CGRect& frame) override;
  void keyboardWillChangeWithFrame(const platform::CGRect& frame) override;
  void keyboardWillHideWithFrame(const platform::CGRect& frame) override;
  void keyboardDidHideWithFrame(const platform::CGRect& frame) override;

 private:
  void makeInputBar();
  void handleFirstPage(const QuestionProblemsReply& reply);
  // A first page that failed: the list stays, and so does the offset it was paged to.
  void firstPageFailed(const std::string& title);
  void handleNextPage(const QuestionProblemsReply& reply);
  // A next page that failed: the same page is asked at the next scroll to the end.
  void nextPageFailed();
  void showAskedProblem(const nlohmann::json& problem);
  // Moves the bar to sit on a keyboard of that height (0: at the bottom).
  void moveInputBar(double keyboardHeight);

  std::optional<std::string> currentQid_;
  std::shared_ptr<InputBarView> inputBarView_;
  // The offset before a pull reset it, until the first page answers.
  std::optional<std::int64_t> startBeforeRefresh_;
};

}  // namespace zelvo
