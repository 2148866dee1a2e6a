// What the problem screen does with taps on its rows: folding the item page, the answer and
// comment menus, replies, likes, further comments, pictures and the accept button.

#include "platform/foundation/json_values.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/utf16_text.h"
#include "platform/graphics/attributed_string.h"
#include "platform/graphics/font.h"
#include "platform/ui/animation.h"
#include "platform/ui/layer.h"
#include "src/controls/expandable_image_browser.h"
#include "src/core/model/color_tool.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/qa/screens/problem_detail_cells.h"
#include "src/qa/screens/problem_detail_controller.h"
#include "src/qa/screens/problem_detail_main_content_cell.h"
#include "src/qa/qa_comment_rows.h"
#include "src/qa/screens/qa_list_cells.h"
#include "src/qa/qa_records.h"
#include "src/qa/qa_requests.h"
#include "src/qa/screens/qa_subcomment_cell.h"

namespace zelvo {

using nlohmann::json;
using platform::NSIndexPath;
using platform::UITableView;
using platform::UITableViewRowAnimation;

namespace {
constexpr std::uint32_t kProblemDetailActionsTint = 0xFF00BFFF;
constexpr std::uint32_t kPlainText = 0xFF5C5C5C;
constexpr std::uint32_t kProblemDetailActionsCountColor = 0xFFA0A0A0;
constexpr double kPrefixFontSize = 16;
// Seconds the item page takes to unroll.
constexpr double kFoldDuration = 0.3;
constexpr double kLikeScale = 1.6;
constexpr double kLikeDuration = 0.2;

std::string countText(std::int64_t count) { return std::to_string(count); }
}  // namespace

// --- The item page row ---

std::optional<NSIndexPath> ProblemDetailController::tableViewWillSelectRowAtIndexPath(UITableView& tableView,
                                                                                     const NSIndexPath& indexPath) {
  // Row 1 is the fold indicator only while the item page is offered; otherwise it gets no
  // highlight here. toggleOriginProblem takes the highlight off again.
  if (shouldShowProblem_ && indexPath.row == 1) {
    if (auto cell = tableView.cellForRowAtIndexPath(indexPath)) cell->setHighlighted(true, true);
  }
  return indexPath;
}

void ProblemDetailController::tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  const std::int64_t row = indexPath.row;
  if (shouldShowProblem_ && row == 1) {
    toggleOriginProblem();
    return;
  }
  // listStart() is the table row of the first entry in `datas_`. If it is 3 and there are 5
  // entries, rows 3 to 7 pass and row 7 is entry 4. The check has to come before the subtraction
  // is used as an index.
  const std::int64_t start = listStart();
  if (datas_.empty() || row < start || row >= start + static_cast<std::int64_t>(datas_.size())) return;
  // The entry decides: a text or a comment opens nothing, an answer opens its menu whatever its row.
  const json& entry = datas_[static_cast<std::size_t>(row - start)];
  if (!isAnswer(entry) || !idOf(entry, "solution_id")) return;
  showAnswerMenu(entry);
}

// Folds or unfolds the item page at row 2, below its indicator at row 1. The indicator may be
// scrolled off screen, in which case there is no cell to flip, but the row is still inserted or
// deleted.
void ProblemDetailController::toggleOriginProblem() {
  const NSIndexPath indicatorRow{0, 1};
  const NSIndexPath pageRow{0, 2};
  auto indicator = std::dynamic_pointer_cast<ProblemDetailIndicatorCell>(tableView_->cellForRowAtIndexPath(indicatorRow));
  if (indicator) indicator->setHighlighted(false, true);
  if (originProblemExpanded_) {
    if (indicator) indicator->flip(true, "查看原题");
    tableView_->beginUpdates();
    // The flag changes between beginUpdates and endUpdates, together with the row it stands for.
    // The table compares its row count with the announced change at endUpdates, so changing one
    // without the other would break the update.
    originProblemExpanded_ = false;
    tableView_->deleteRowsAtIndexPaths({pageRow}, UITableViewRowAnimation::None);
    tableView_->endUpdates();
    return;
  }
  if (indicator) indicator->flip(false, "收回原题");
  tableView_->beginUpdates();
  originProblemExpanded_ = true;
  tableView_->insertRowsAtIndexPaths({pageRow}, UITableViewRowAnimation::Bottom);
  tableView_->endUpdates();
  // Without a page cell the row simply appears, with no unrolling.
  if (!mainContentCell_) return;
  // The page unrolls from its top edge.
  auto cell = mainContentCell_;
  cell->layer().setAnchorPoint({0, 0});
  cell->setTransform(platform::CGAffineTransform::makeScale(1, 0));
  // The block holds the cell itself, so it reaches full height even if `mainContentCell_` is
  // replaced during the animation.
  platform::UIView::animateWithDuration(kFoldDuration, [cell] { cell->setTransform(platform::CGAffineTransform::makeScale(1, 1)); });
}

// --- Answer menus ---

json ProblemDetailController::menuRecord(const json& answer) const {
  // Works on a copy, so the extra position keys do not get into `datas_`. With the list starting
  // at row 3, the answer at index 4 gets indexInList 4 and indexPathRow 7; an answer no longer in
  // the list gets neither key.
  json record = answer;
  if (const auto id = idOf(answer, "solution_id")) {
    if (const auto index = indexOfAnswer(datas_, *id)) {
      record["indexInList"] = *index;
      record["indexPathRow"] = listStart() + static_cast<std::int64_t>(*index);
    }
  }
  return record;
}

void ProblemDetailController::showAnswerMenu(const json& answer) {
  // An empty user code owns nothing; without that test it would match answers that have no
  // usercode.
  const bool own = !myUserCode_.empty() && textOf(answer, "usercode") == myUserCode_;
  // The order of the entries is a contract with popupList, which acts on the position: for the
  // user's own answer 0 edits and 1 deletes, for another's 0 comments and 1 reports. Reorder them
  // in both places.
  auto menu = own ? std::make_shared<PopupListSelector>(
                        std::vector<std::string>{"编辑答案", "删除答案"},
                        std::vector<std::string>{"icon_community_popup_edit", "icon_community_popup_delete"})
                  : std::make_shared<PopupListSelector>(
                        std::vector<std::string>{"评论TA", "举报答案"},
                        std::vector<std::string>{"icon_community_popup_at", "icon_community_popup_report"});
  menu->setSign(own ? "me" : "other");
  menu->setExtraData(menuRecord(answer));
  menu->setDelegate(weakAs<PopupListSelectorDelegate>());
  menu->show();
}

void ProblemDetailController::popupList(PopupListSelector& selector, std::int32_t position) {
  // Holds the selector for the length of this call, so that it still exists when it is dismissed
  // at the end, whatever the chosen action did.
  auto keep = selector.sharedAs<PopupListSelector>();
  const std::string sign = selector.sign();
  const json record = selector.extraData();
  if (sign == "me" && position == 0) {
    startEditingAnswer(record);
  } else if (sign == "me" && position == 1) {
    showConfirmDialog("确定删除你的答案?", "删除答案", record);
  } else if (sign == "other" && position == 0) {
    commentButtonClick(record);
  } else if (sign == "other" && position == 1) {
    reportAnswer(record);
  } else if (sign == "me_comment") {
    // This menu has a single entry, so the position is not looked at.
    showConfirmDialog("确定删除你的评论?", "删除评论", record);
  }
  selector.dismiss();
}

void ProblemDetailController::showConfirmDialog(const std::string& title, const std::string& sign, json record) {
  auto weakSelf = weakAs<ProblemDetailController>();
  // popupList calls this before it dismisses its menu, so the delay lets the menu go first. The
  // title, sign and record are copied into the block, since the selector may no longer exist when
  // it runs; if the screen has gone, no dialog appears.
  platform::RunLoop::main().dispatchAfter(kDialogDelay, [weakSelf, title, sign, record = std::move(record)] {
    auto self = weakSelf.lock();
    if (!self) return;
    auto dialog = std::make_shared<PopupDialog>(title, std::vector<std::string>{"取消", "确定"});
    dialog->setSign(sign);
    dialog->setExtraData(record);
    dialog->setDelegate(std::weak_ptr<PopupDialogDelegate>(self));
    dialog->show();
  });
}

void ProblemDetailController::reportAnswer(const json& menuRecord) {
  const auto id = idOf(menuRecord, "solution_id");
  if (!id) return;
  // Asked before the report dialog is scheduled, so an answer already reported leads only to the
  // toast.
  if (reportedAlready(*id)) {
    showNegativeToastWithMessage("请不要重复举报");
    return;
  }
  auto weakSelf = weakAs<ProblemDetailController>();
  platform::RunLoop::main().dispatchAfter(kDialogDelay, [weakSelf, menuRecord] {
    if (auto self = weakSelf.lock()) self->showReportDialog(menuRecord);
  });
}

bool ProblemDetailController::reportedAlready(const std::string& objectId) const {
  // The key joins user and object: user "u1" and object "9" read "u1_9", so one account's reports
  // do not block another's on the same device. -1 is the default for a missing entry, and any
  // other number counts as reported.
  return platform::integerValue(ZelvoUserDefaults::getValue(myUserCode_ + "_" + objectId, -1)) != -1;
}

// --- Replies and edits through the input bar ---

void ProblemDetailController::commentButtonClick(const json& menuRecord) {
  // The button title doubles as the state of the bar: startReply sets it to "回复", and while it
  // stays so, further taps are ignored and cannot replace the target of the reply being written.
  if (inputBarView_->confirmButtonTitle() == "回复") return;
  const auto id = idOf(menuRecord, "solution_id");
  if (!id || (!myUserCode_.empty() && textOf(menuRecord, "usercode") == myUserCode_)) return;
  // The answer is looked up afresh, because the list may have changed while the menu was open. The
  // target below takes its positions and ids from the list, not from the menu's record.
  const auto index = indexOfAnswer(datas_, *id);
  if (!index) return;
  const json target = {{"currentClickedPosition", listStart() + static_cast<std::int64_t>(*index)},
                       {"currentPositionInList", *index},
                       {"solution_id", field(datas_[*index], "solution_id")},
                       {"usercode", field(datas_[*index], "usercode")}};
  startReply(target, textOf(datas_[*index], "username"));
}

// Turns the input bar into a reply to `target`. The target is stored on the bar together with the
// text, so the two have to be set in the same call.
void ProblemDetailController::startReply(const json& target, const std::string& userName) {
  // "@name " leads the text and cannot be edited; it is cut from what is posted.
  const auto font = platform::UIFont::systemFontOfSize(kPrefixFontSize);
  platform::NSAttributedString prefix(
      "@" + userName, platform::TextAttributes{}.withForegroundColor(ColorTool::colorFromHex(kProblemDetailActionsTint)).withFont(font));
  prefix.append(" ", platform::TextAttributes{}.withForegroundColor(ColorTool::colorFromHex(kPlainText)).withFont(font));
  inputBarView_->setCachedExtraData(target);
  inputBarView_->setInputTextViewAttributeText(prefix);
  // The 2 counts the "@" and the space: "Ann" gives "@Ann " and a range of 0 to 5. The length is
  // in UTF-16 units, as attributed text counts them, so an emoji outside the basic plane adds 2.
  inputBarView_->setReserveRange({0, platform::utf16Length(userName) + 2});
  inputBarView_->setConfirmButtonTitle("回复");
  inputBarView_->setLeftButtonVisibility(false);
  inputBarView_->setLeftImage(nullptr);
  inputBarView_->setCurrentInputViewMode(2);
  inputBarView_->becomeFirstResponder();
  cacheImage_.reset();
}

void ProblemDetailController::subcommentDidClickAtComment(QASubcommentView& view, const std::string&,
                                                          const std::string& userId, const std::string& userName) {
  if (inputBarView_->confirmButtonTitle() == "回复") return;
  const auto& content = view.commentContent();
  if (!content || !content->commentId) return;
  // Positions cached in the view can be out of date after an insertion, so the comment is found by
  // its id.
  const auto index = indexOfComment(datas_, *content->commentId);
  if (!index) return;
  const json& comment = datas_[*index];
  const std::int64_t row = listStart() + static_cast<std::int64_t>(*index);
  // The user's own comment gets a menu to delete it; anyone else's starts a reply.
  if (!myUserCode_.empty() && userId == myUserCode_) {
    json record = comment;
    record["currentClickedPosition"] = row;
    // This record keeps the list index under currentPositionInDataList, while reply targets use
    // currentPositionInList. Code that reads either has to use the matching key.
    record["currentPositionInDataList"] = *index;
    auto menu = std::make_shared<PopupListSelector>(std::vector<std::string>{"删除评论"},
                                                    std::vector<std::string>{"icon_community_popup_delete"});
    menu->setSign("me_comment");
    menu->setExtraData(record);
    menu->setDelegate(weakAs<PopupListSelectorDelegate>());
    menu->show();
    return;
  }
  inputBarView_->setInputTextViewText("");
  // Unlike the target made in commentButtonClick, this one carries a comment_id, which tells a
  // reply to a comment from a comment on the answer.
  const json target = {{"currentClickedPosition", row},
                       {"currentPositionInList", *index},
                       {"comment_id", field(comment, "comment_id")},
                       {"solution_id", field(comment, "solution_id")},
                       {"usercode", field(comment, "usercode")}};
  startReply(target, userName);
}

// --- Further comments ---

void ProblemDetailController::subcommentDidClickAtMoreCommentLabel(QASubcommentView&,
                                                                   const std::optional<std::string>& commentId,
                                                                   const std::optional<std::string>& solutionId,
                                                                   std::function<void(bool)> complete) {
  const auto index = commentId ? indexOfComment(datas_, *commentId) : std::nullopt;
  // Each early exit reports false, so the tapped label is not left waiting.
  if (!index || !solutionId) {
    complete(false);
    return;
  }
  auto weakSelf = weakAs<ProblemDetailController>();
  requestFurtherComments(*solutionId, datas_[*index],
                         [weakSelf, commentId = *commentId, complete](const json& comments) {
                           auto self = weakSelf.lock();
                           // Reports only the failures; on success insertFurtherComments has
                           // already called `complete`, and a second call would contradict it.
                           if (!self || comments.is_null() || !self->insertFurtherComments(commentId, comments, complete)) {
                             complete(false);
                           }
                         });
}

bool ProblemDetailController::insertFurtherComments(const std::string& commentId, const json& comments,
                                                    const std::function<void(bool)>& complete) {
  // The tapped comment may have moved while the page was on its way.
  const auto index = indexOfComment(datas_, commentId);
  if (!index) return false;
  auto page = furtherComments(datas_[*index], comments);
  if (page.empty()) return false;
  // Table rows and list indices differ by listStart(). With a start of 3, a comment at index 4 is
  // row 7; two new comments go to indices 5 and 6 and are announced as rows 8 and 9.
  const std::int64_t tappedRow = listStart() + static_cast<std::int64_t>(*index);
  std::vector<NSIndexPath> inserted;
  for (std::size_t i = 0; i < page.size(); ++i) {
    datas_.insert(datas_.begin() + static_cast<std::ptrdiff_t>(*index + 1 + i), std::move(page[i]));
    inserted.push_back({0, tappedRow + 1 + static_cast<std::int64_t>(i)});
  }
  // By now the list holds the new page, while the table has not yet been told.
  complete(true);
  tableView_->beginUpdates();
  // The tapped row lies above the inserted ones, so its path is the same before and after the
  // update.
  tableView_->reloadRowsAtIndexPaths({{0, tappedRow}}, UITableViewRowAnimation::Fade);
  tableView_->insertRowsAtIndexPaths(inserted, UITableViewRowAnimation::Bottom);
  tableView_->endUpdates();
  refreshVisibleCommentPositions();
  return true;
}

// Comments below an insertion have moved, but visible cells outside the updated rows are not
// configured again. This writes the new positions into the content they already hold; rows off
// screen get theirs when they are next drawn.
void ProblemDetailController::refreshVisibleCommentPositions() {
  for (const auto& cell : tableView_->visibleCells()) {
    auto commentCell = std::dynamic_pointer_cast<QASubcommentCell>(cell);
    if (!commentCell) continue;
    const auto& content = commentCell->subcommentView()->commentContent();
    if (!content || !content->commentId) continue;
    const auto index = indexOfComment(datas_, *content->commentId);
    if (!index) continue;
    content->cachedDataListPosition = static_cast<std::int64_t>(*index);
    // A table row, unlike the list index in the line before: index 5 with a start of 3 becomes 8.
    content->cachedCurrentPositionInList = listStart() + static_cast<std::int64_t>(*index);
    content->cachedShowCommentCount = platform::integerValue(field(datas_[*index], "current_show_comment_count"));
  }
}

// --- Likes ---

void ProblemDetailController::likeButtonClick(const std::string& solutionId,
                                              const std::weak_ptr<platform::UIImageView>& likeIcon) {
  const auto index = indexOfAnswer(datas_, solutionId);
  if (!index) return;
  // Every tap sends: the answer's vote as it stands now chooses like or unlike.
  const bool voted = platform::boolValue(field(datas_[*index], "vote"));
  auto weakSelf = weakAs<ProblemDetailController>();
  // Only a like is animated. The mark is placed now, while the tapped icon is at hand, and in the
  // table's coordinates because likeReplied adds it to the table. An icon that has left its row
  // leaves the mark's frame unchanged.
  if (!voted) {
    if (auto icon = likeIcon.lock(); icon && icon->superview()) {
      likeSign_->setFrame(icon->superview()->convertRectToView(icon->frame(), tableView_.get()));
    }
  }
  voteForSolution(solutionId, voted, [weakSelf, solutionId, voted](const std::optional<std::int64_t>& favour) {
    auto self = weakSelf.lock();
    if (!self) return;
    // Nothing was changed ahead of the reply, so a failure needs no undoing. `voted` is the state
    // at the tap and picks the message for the direction that failed.
    if (!favour) {
      self->showNegativeToastWithMessage(voted ? "取消点赞失败" : "点赞失败");
      return;
    }
    self->likeReplied(solutionId, !voted, *favour);
  });
}

void ProblemDetailController::likeReplied(const std::string& solutionId, bool liked, std::int64_t favour) {
  // The record is updated before any drawing, so a row that is off screen now shows the right
  // state when it returns. The count is the server's, not the old one plus or minus 1.
  if (const auto index = indexOfAnswer(datas_, solutionId)) {
    json& answer = datas_[*index];
    answer["vote"] = liked;
    answer["favour"] = favour;
  }
  if (!liked) {
    showLikeOnRow(solutionId, false, favour);
    return;
  }
  // The highlighted mark grows over the icon and shrinks back; then the icon shows the like.
  likeSign_->setBackgroundColor(platform::UIColor::whiteColor());
  tableView_->addSubview(likeSign_);
  auto weakSelf = weakAs<ProblemDetailController>();
  platform::CATransaction::begin();
  // Set before the animation is added, since a transaction's completion block covers only
  // animations added after it. The row changes its icon first and the mark is removed afterwards,
  // so the old icon does not show through.
  platform::CATransaction::setCompletionBlock([weakSelf, solutionId, favour] {
    auto self = weakSelf.lock();
    if (!self) return;
    self->showLikeOnRow(solutionId, true, favour);
    self->likeSign_->removeFromSuperview();
  });
  auto grow = platform::CABasicAnimation::animationWithKeyPath("transform.scale");
  grow->fromValue = 1.0;
  grow->toValue = kLikeScale;
  grow->duration = kLikeDuration;
  grow->timingFunction = platform::CAMediaTimingFunction::functionWithName(platform::CAMediaTimingFunction::Name::EaseOut);
  grow->autoreverses = true;
  likeSign_->layer().addAnimation(grow, "scale");
  platform::CATransaction::commit();
}

void ProblemDetailController::showLikeOnRow(const std::string& solutionId, bool liked, std::int64_t favour) {
  // Found where the answer stands when the reply is in: the row that was tapped may show another
  // answer by now, and a row off screen is drawn from `datas` when it comes back.
  const auto index = indexOfAnswer(datas_, solutionId);
  if (!index) return;
  auto cell = std::dynamic_pointer_cast<QACommentCell>(
      tableView_->cellForRowAtIndexPath({0, listStart() + static_cast<std::int64_t>(*index)}));
  // No cell means that the row is off screen, and the updated record is enough.
  if (!cell) return;
  cell->likeIcon()->setImage(platform::UIImage::imageNamed(liked ? "like_highlight" : "like_normal"));
  cell->likeCount()->setText(countText(favour));
  cell->likeCount()->setTextColor(ColorTool::colorFromHex(liked ? kProblemDetailActionsTint : kProblemDetailActionsCountColor));
}

// --- Pictures and the accept button ---

void ProblemDetailController::cellImageClick(const std::shared_ptr<platform::UIImageView>& picture) {
  auto browser = std::make_shared<ExpandableImageBrowser>();
  browser->expandWithImageView(picture);
}

void ProblemDetailController::controlContainerDidClick(ControlContainer& container) {
  // The sign tells which control was tapped; others are ignored.
  if (container.sign() != "采纳") return;
  // The pointer form of any_cast gives null for another type instead of throwing, so a container
  // without a JSON record is passed over.
  const auto* record = std::any_cast<json>(&container.extra());
  if (!record) return;
  auto dialog = std::make_shared<PopupDialog>(
      "确定要采纳" + textOf(field(*record, "data"), "username") + "的回答么?", std::vector<std::string>{"取消", "确定"});
  // The sign names the action for the dialog's delegate, as in showConfirmDialog, and the whole
  // record goes along because the answer sits inside it under "data".
  dialog->setSign("采纳答案");
  dialog->setExtraData(*record);
  dialog->setDelegate(weakAs<PopupDialogDelegate>());
  dialog->show();
}

}  // namespace zelvo
