#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "src/controls/button_row.h"
#include "src/controls/popup_dialog.h"
#include "src/controls/tap_image_view.h"
#include "src/frame/base/themable_table_view_controller.h"
#include "src/qa/screens/qa_subcomment_view.h"

namespace zelvo {

// The user's own answer to a problem with its comments, under a row that deletes it (on the
// server, after a confirmation) or asks the opener to edit it. Opened by the problem screen with
// the answer record as the one entry of `datas`; it hands back {"1": true} for an edit and
// {"0": true} once the answer is deleted, then closes.
class MyAnswerController : public ThemableTableViewController,
                           public SubcommentViewDelegate,
                           public ButtonRowDelegate,
                           public PopupDialogDelegate,
                           public TapImageViewDelegate {
 public:
  static constexpr double kButtonRowHeight = 43;
  static constexpr std::int32_t kDeletePosition = 0;
  static constexpr std::int32_t kEditPosition = 1;

  void viewDidLoad() override;

  std::shared_ptr<platform::UITableViewCell> tableViewCellForRowAtIndexPath(
      platform::UITableView& tableView, const platform::NSIndexPath& indexPath) override;
  double tableViewHeightForRowAtIndexPath(platform::UITableView& tableView,
                                          const platform::NSIndexPath& indexPath) override;
  std::shared_ptr<platform::UIView> tableViewViewForHeaderInSection(platform::UITableView& tableView,
                                                                    std::int64_t section) override;
  double tableViewHeightForHeaderInSection(platform::UITableView& tableView, std::int64_t section) override;

  void buttonRow(ButtonRow& row, int position) override;
  void popupDialog(PopupDialog& dialog, std::int32_t position) override;
  void subcommentDidClickAtMoreCommentLabel(QASubcommentView& view, const std::optional<std::string>& commentId,
                                            const std::optional<std::string>& solutionId,
                                            std::function<void(bool)> complete) override;
  // The answer's picture takes taps that open nothing.
  void tappedWithObject(TapImageView& view) override {}
  void cellImageClick(const std::shared_ptr<platform::UIImageView>& picture) {}

  const std::shared_ptr<ButtonRow>& buttonRowView() const { return buttonRow_; }

 private:
  std::shared_ptr<platform::UITableViewCell> answerCell(platform::UITableView& tableView, std::size_t index);
  std::shared_ptr<platform::UITableViewCell> commentCell(platform::UITableView& tableView, std::size_t index);
  void deleteAnswer(const nlohmann::json& answer);
  // Puts a page of comments after the tapped one, found by its id; false when nothing was put.
  bool insertFurtherComments(const std::string& commentId, const nlohmann::json& comments,
                             const std::function<void(bool)>& complete);
  // Hands the result to the opener and goes back to it.
  void finish(const nlohmann::json& result);

  std::shared_ptr<ButtonRow> buttonRow_;
};

}  // namespace zelvo
