// What the problem screen does with its dialogs: reports of the problem and of answers, deletion
// of the own answer and comments, and acceptance of an answer.
#include "platform/foundation/http_form.h"
#include "platform/foundation/json_values.h"
#include "src/controls/overlay_support.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/qa/screens/problem_detail_controller.h"
#include "src/qa/qa_records.h"
#include "src/qa/qa_requests.h"

namespace zelvo {

using nlohmann::json;
using platform::NSIndexPath;
using platform::UITableViewRowAnimation;

namespace {
// Position of the confirming button, as in the report dialog's list where "取消" is 0 and "确认举报" is
// 1. Both dialog callbacks treat every other position as a refusal.
constexpr std::int32_t kConfirm = 1;
}  // namespace

// --- Reports ---

void ProblemDetailController::rightMenuButtonClick() {
  // Anchored at the top right corner of the view. The menu has a single entry, which is why
  // popoverView ignores the index it gets.
  auto popover = PopoverView::showPopoverAtPoint({view()->bounds().width(), 0}, *view(), PopoverView::Texts{"举报"},
                                                 PopoverView::Texts{"icon_community_report"},
                                                 platform::UIColor::whiteColor(),
                                                 weakAs<PopoverViewDelegate>());
  if (popover) popover->setContentBackgroundColor(themeColor(ThemeColor::Accent));
}

void ProblemDetailController::popoverView(PopoverView& popover, std::int64_t) {
  popover.dismiss();
  const auto problemId = idOf(params_, "problem_id");
  if (!problemId) return;
  // Checked before the dialog opens, so a user who has already reported this problem is not asked
  // for a reason first.
  if (reportedAlready(*problemId)) {
    showNegativeToastWithMessage("请不要重复举报");
    return;
  }
  showReportDialog(params_);
}

// Serves problems and answers alike. The record travels in the dialog's extra data, and sendReport
// works out from its ids which kind is being reported.
void ProblemDetailController::showReportDialog(const json& record) {
  auto dialog = std::make_shared<PopupDialogSelector>(
      "请选择举报类型", std::vector<std::string>{"广告或垃圾信息", "人身攻击", "色情", "其他"},
      std::vector<std::string>{"取消", "确认举报"});
  dialog->setExtraData(record);
  dialog->setDelegate(weakAs<PopupDialogSelectorDelegate>());
  dialog->show();
}

void ProblemDetailController::popupDialogSelectorDidClickButtonAtPosition(PopupDialogSelector& dialog,
                                                                          std::int32_t position) {
  if (position != kConfirm) {
    dialog.dismiss();
    return;
  }
  const auto reason = dialog.currentSelectedTitle();
  // Confirming without a choice leaves the dialog open, so the user can still pick a reason.
  // Position -1 stands for no selection.
  if (dialog.currentSelectedItemPosition() == -1 || !reason) {
    showNegativeToastWithMessage("请选择类型");
    return;
  }
  sendReport(dialog, *reason);
}

void ProblemDetailController::sendReport(PopupDialogSelector& dialog, const std::string& reason) {
  const json& record = dialog.extraData();
  // The answer's id is looked for first: a record holding both ids is reported as an answer, and
  // one with only "problem_id" as the problem.
  const auto solutionId = idOf(record, "solution_id");
  const auto objectId = solutionId ? solutionId : idOf(record, "problem_id");
  if (!objectId) return;
  // The reason is escaped here and again by the form, as the server reads it.
  const std::string escaped = platform::percentEscape(reason, "-._~");
  const json params = {{"tag", escaped},
                       {"comment", escaped},
                       {"obj_type", solutionId ? "wendasolution" : "wendaproblem"},
                       {"obj_id", *objectId}};
  showHUDProgressingBarWithTitle("正在举报");
  auto weakSelf = weakAs<ProblemDetailController>();
  auto weakDialog = dialog.weakAs<PopupDialogSelector>();
  // The mark is built before the request, while the record is at hand; user code "u7" and object
  // 15 give "u7_15". The dialog is held weakly because it may be gone when the reply comes.
  reportIssue(params, [weakSelf, weakDialog, mark = myUserCode_ + "_" + *objectId](bool taken) {
        auto self = weakSelf.lock();
        if (!self) return;
        if (!taken) {
          // The dialog stays, so the user may send again.
          self->dismissHUDProgressingBarWithFailure("举报失败");
          return;
        }
        self->dismissHUDProgressingBarWithSuccess("完成");
        self->showPositiveToastWithMessage("你的举报已经受理");
        // Written only once the server took the report, so a failed one can be sent again.
        ZelvoUserDefaults::insertValue(kReportedMark, mark);
        if (auto shown = weakDialog.lock()) shown->dismiss();
      });
}

// --- Deletion and acceptance ---

void ProblemDetailController::popupDialog(PopupDialog& dialog, std::int32_t position) {
  // The sign tells which action the dialog was opened for. A dialog with another sign is left
  // untouched, not even dismissed here.
  const std::string sign = dialog.sign();
  if (sign != "删除答案" && sign != "删除评论" && sign != "采纳答案") return;
  // Copied before the dismissal, so the action does not depend on the dialog staying alive.
  const json record = dialog.extraData();
  dialog.dismiss();
  if (position != kConfirm) return;
  if (sign == "删除答案") {
    deleteAnswer(record);
  } else if (sign == "删除评论") {
    deleteComment(record);
  } else {
    acceptAnswer(record);
  }
}

void ProblemDetailController::deleteAnswer(const json& record) {
  deleteOnServer(record, "solution_id", "/wenda/solutions", &ProblemDetailController::answerDeleted);
}

void ProblemDetailController::deleteComment(const json& record) {
  deleteOnServer(record, "comment_id", "/wenda/comments", &ProblemDetailController::commentDeleted);
}

// Shared by both deletions, which differ in id key, path and follow-up. The id is captured by
// value because the record is gone by the time the reply arrives, and the list changes only after
// success.
void ProblemDetailController::deleteOnServer(const json& record, const char* idKey, const char* path,
                                             void (ProblemDetailController::*deleted)(const std::string&)) {
  const auto id = idOf(record, idKey);
  if (!id) return;
  showHUDProgressingBarWithTitle("正在删除");
  auto weakSelf = weakAs<ProblemDetailController>();
  deleteQARecord(path, *id, [weakSelf, id = *id, deleted](bool done) {
        auto self = weakSelf.lock();
        if (!self) return;
        if (!done) {
          self->dismissHUDProgressingBarWithFailure("删除失败");
          return;
        }
        self->dismissHUDProgressingBarWithSuccess("已删除");
        ((*self).*deleted)(id);
      });
}

void ProblemDetailController::answerDeleted(const std::string& solutionId) {
  // An answer no longer in the list removes no rows, but the input bar is still reset afterwards.
  removeAnswerRows(solutionId);
  ownAnswerGone();
}

void ProblemDetailController::removeAnswerRows(const std::string& solutionId) {
  if (const auto removed = removeAnswer(solutionId)) {
    const std::int64_t start = listStart();
    // With the list starting at row 3, an answer at index 1 followed by two comments comes back as
    // (1, 3) and gives rows 4, 5 and 6.
    const std::int64_t row = start + static_cast<std::int64_t>(removed->first);
    std::vector<NSIndexPath> rows;
    for (std::size_t i = 0; i < removed->second; ++i) rows.push_back({0, row + static_cast<std::int64_t>(i)});
    const bool onlyTitleLeft = datas_.size() == 1 && datas_[0].is_string();
    if (datas_.empty()) {
      // A list without its title row: the empty-list row takes the answer's place.
      tableView_->reloadData();
    } else if (onlyTitleLeft) {
      // Emptying the list turns the title's row into the empty-list row, so the counts balance: a
      // title, an answer and two comments are 4 rows, 3 are deleted and 1 is reloaded.
      datas_.clear();
      tableView_->beginUpdates();
      tableView_->reloadRowsAtIndexPaths({{0, start}}, UITableViewRowAnimation::Fade);
      tableView_->deleteRowsAtIndexPaths(rows, UITableViewRowAnimation::Top);
      tableView_->endUpdates();
    } else {
      tableView_->beginUpdates();
      tableView_->deleteRowsAtIndexPaths(rows, UITableViewRowAnimation::Top);
      tableView_->endUpdates();
    }
    refreshVisibleCommentPositions();
  }
}

void ProblemDetailController::ownAnswerGone() {
  cacheImage_.reset();
  inputBarView_->setLeftImage(nullptr);
  inputBarView_->setCurrentInputViewMode(1);
  inputBarView_->setConfirmButtonTitle("回答");
  inputBarView_->setLeftButtonVisibility(true);
  // Record and id are cleared together, so that neither still points at the deleted answer.
  mySolution_.reset();
  mySolutionId_.reset();
}

void ProblemDetailController::commentDeleted(const std::string& commentId) {
  const auto found = indexOfComment(datas_, commentId);
  if (!found) return;
  const std::size_t index = *found;
  // Copied because the erase below destroys the entry, while its counts are still needed for the
  // comment before it.
  const json deleted = datas_[index];
  const auto solutionId = idOf(deleted, "solution_id");
  // An answer's comments stand next to each other, so a scan from the deleted one stops at the
  // next answer or the end of the list.
  const auto ofSameAnswer = [&](std::size_t i) {
    return i < datas_.size() && isComment(datas_[i]) && idOf(datas_[i], "solution_id") == solutionId;
  };
  // Must be worked out before the erase, while index + 1 is still the entry after the deleted
  // comment.
  const bool lastShown = !ofSameAnswer(index + 1);
  // The answer's later comments have one fewer shown before them.
  for (std::size_t i = index + 1; ofSameAnswer(i); ++i) {
    datas_[i]["current_show_comment_count"] = platform::integerValue(field(datas_[i], "current_show_comment_count")) - 1;
  }
  datas_.erase(datas_.begin() + static_cast<std::ptrdiff_t>(index));
  const std::int64_t row = listStart() + static_cast<std::int64_t>(index);
  if (datas_.empty()) {
    tableView_->reloadData();
    return;
  }
  // The comment before becomes the last shown: it takes over the link to the rest, one offset
  // lower.
  const bool linkMoves = lastShown && index > 0 && ofSameAnswer(index - 1);
  // If the deleted last comment had a shown count of 5 and a "more_comment_count" of 12, the one
  // before gets 4 and 12. Its index is unaffected by the erase.
  if (linkMoves) {
    json& before = datas_[index - 1];
    before["more_comment_count"] = field(deleted, "more_comment_count");
    before["current_show_comment_count"] = platform::integerValue(field(deleted, "current_show_comment_count")) - 1;
  }
  tableView_->beginUpdates();
  // Both changes go in one batch, whose row numbers refer to the table as it was before the
  // update.
  if (linkMoves) tableView_->reloadRowsAtIndexPaths({{0, row - 1}}, UITableViewRowAnimation::Fade);
  tableView_->deleteRowsAtIndexPaths({{0, row}}, UITableViewRowAnimation::Top);
  tableView_->endUpdates();
  // Rows below have moved up and their counts have changed, but the batch does not redraw them.
  refreshVisibleCommentPositions();
}

void ProblemDetailController::acceptAnswer(const json& record) {
  // Here the answer sits under "data", whereas the deletions read their id from the top of the
  // record.
  const auto id = idOf(field(record, "data"), "solution_id");
  if (!id) return;
  showHUDProgressingBarWithTitle("正在采纳");
  auto weakSelf = weakAs<ProblemDetailController>();
  acceptSolution(*id, [weakSelf, id = *id](bool accepted) {
        auto self = weakSelf.lock();
        if (!self) return;
        if (!accepted) {
          self->dismissHUDProgressingBarWithFailure("采纳失败");
          return;
        }
        self->dismissHUDProgressingBarWithSuccess("已采纳");
        self->answerAccepted(id);
      });
}

void ProblemDetailController::answerAccepted(const std::string& solutionId) {
  // Cleared before the reload, so the rows it draws see the new value. The whole table is reloaded
  // because the flag is shared by the screen and not tied to the accepted answer.
  shouldShowAcceptButton_ = false;
  // Found by its id: a like since the row was drawn replaced the record's values.
  if (const auto index = indexOfAnswer(datas_, solutionId)) datas_[*index]["accepted"] = 1;
  tableView_->reloadData();
}

}  // namespace zelvo
