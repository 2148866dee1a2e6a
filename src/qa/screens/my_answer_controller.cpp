/*
 * Shows an answer and its comments as one flat list of JSON records, where the kind of each record
 * picks the cell that draws it. viewDidLoad appends the comments to the list the opener passed in,
 * and further pages are later inserted behind the comment that was tapped. The buttons in the
 * section header lead to finish, at once for an edit, or after a dialog and a successful server
 * call for a deletion. Replies arrive later, so their callbacks hold the screen weakly and look
 * comments up by id, not by a remembered index.
 */
#include "src/qa/screens/my_answer_controller.h"

#include <vector>

#include "platform/foundation/json_values.h"
#include "platform/foundation/log.h"
#include "platform/ui/screen.h"
#include "src/controls/cell_protocol.h"
#include "src/controls/ui_data_gesture_recognizer.h"
#include "src/core/model/color_tool.h"
#include "src/core/model/date_tool.h"
#include "src/core/ui/image_async.h"
#include "src/frame/screen_classes.h"
#include "src/qa/qa_comment_rows.h"
#include "src/qa/screens/qa_list_cells.h"
#include "src/qa/qa_records.h"
#include "src/qa/qa_requests.h"
#include "src/qa/screens/qa_subcomment_cell.h"

namespace zelvo {

using nlohmann::json;
using platform::CGRect;
using platform::NSIndexPath;
using platform::UITableView;
using platform::UITableViewCell;
using platform::UITableViewRowAnimation;

ZELVO_SCREEN(MyAnswerController)

namespace {
constexpr std::uint32_t kVotedColor = 0xFF00BFFF;
constexpr std::uint32_t kCountColor = 0xFFA0A0A0;
// Width kept free beside the text: a table 375 wide leaves 315 for the content of both kinds of
// row.
constexpr double kSideRoom = 24 + 24 + 12;
constexpr std::int64_t kPictureTag = 256;
// Index of "确定" in the dialog's button list; "取消" is 0 and deletes nothing.
constexpr std::int32_t kMyAnswerConfirm = 1;
// Stands in for the text of a comment whose content is empty.
constexpr const char* kPictureAnswer = "{图片回答}";

}  // namespace

void MyAnswerController::viewDidLoad() {
  ThemableTableViewController::viewDidLoad();
  setTitle("我的回答");
  auto table = tableView();
  registerCell<QACommentCell>(*table);
  registerCell<QASubcommentCell>(*table);
  const CGRect frame = view()->frame();
  // The view gives up 43 at its top: one at y 0 and 600 high becomes y 43 and 557 high, with its
  // bottom edge where it was.
  view()->setFrame(CGRect::make(frame.minX(), kButtonRowHeight, frame.width(), frame.height() - kButtonRowHeight));
  table->setSeparatorStyle(platform::UITableViewCellSeparatorStyle::None);

  buttonRow_ = std::make_shared<ButtonRow>(
      std::vector<std::string>{"删除答案", "编辑答案"},
      std::vector<std::string>{"icon_community_popup_delete", "icon_community_popup_edit"},
      CGRect::make(0, 0, platform::UIScreen::mainScreen().bounds().width(), kButtonRowHeight));
  buttonRow_->setDelegate(weakAs<ButtonRowDelegate>());

  auto& rows = datas();
  // Without a list the screen still has its button row, which is why that is built first.
  if (!rows) return;
  // Each answer's comments follow the answers, as the answers stood before any was added.
  const std::vector<json> answers = *rows;
  // The loop reads the copy because push_back can reallocate `rows` and would leave a reference
  // into it dangling. With one answer and three comments the list ends up as the answer at 0 and
  // the comments at 1 to 3.
  for (const auto& answer : answers) {
    if (!isAnswer(answer)) continue;
    for (auto& comment : listedComments(answer)) rows->push_back(std::move(comment));
  }
}

std::shared_ptr<UITableViewCell> MyAnswerController::tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                                  const NSIndexPath& indexPath) {
  const auto index = static_cast<std::size_t>(indexPath.row);
  // No list or a row past its end gives no cell, which tableViewHeightForRowAtIndexPath turns into
  // height 0.
  if (!datas() || index >= datas()->size()) return nullptr;
  return isComment((*datas())[index]) ? commentCell(tableView, index) : answerCell(tableView, index);
}

std::shared_ptr<UITableViewCell> MyAnswerController::answerCell(UITableView& tableView, std::size_t index) {
  const auto& rows = *datas();
  const json& answer = rows[index];
  auto cell = dequeueCell<QACommentCell>(tableView);
  cell->setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
  ImageAsync::defaultImageLoader().setImage(cell->avatar(), textOf(answer, "avatar_url"));
  cell->userNameLabel()->setText(textOf(answer, "username"));
  cell->timestampLabel()->setText(
      DateTool::relativeDateFromTime(platform::unsignedLongLongValue(field(answer, "timestamp"))));
  const bool voted = platform::boolValue(field(answer, "vote"));
  cell->likeCount()->setText(textOf(answer, "favour"));
  cell->likeIcon()->setImage(platform::UIImage::imageNamed(voted ? "like_highlight" : "like_normal"));
  cell->likeCount()->setTextColor(ColorTool::colorFromHex(voted ? kVotedColor : kCountColor));
  auto block = cell->listContentView();
  block->configContentWithTitle(json(), field(answer, "content"), field(answer, "img_url"), false, true,
                                {tableView.bounds().width() - kSideRoom, QAListContentView::kUnbounded});
  // Only a picture view that takes taps is wired up. The handler captures the screen and the
  // picture weakly, so the recognizer keeps neither alive, and a tap after either is gone does
  // nothing.
  if (auto picture = std::dynamic_pointer_cast<TapImageView>(block->imageView())) {
    picture->setT_delegate(weakAs<TapImageViewDelegate>());
    picture->setTag(kPictureTag);
    picture->setIdentifier(std::weak_ptr<UITableViewCell>(cell));
    auto weakSelf = weakAs<MyAnswerController>();
    std::weak_ptr<TapImageView> weakPicture = picture;
    UIDataGestureRecognizer::addGestureForView(*picture, weakSelf, [weakSelf, weakPicture](UIDataGestureRecognizer&) {
      auto self = weakSelf.lock();
      auto tapped = weakPicture.lock();
      if (self && tapped) self->cellImageClick(tapped);
    });
  }
  // The own answer: no reply mark, no accept control.
  cell->atCover()->setHidden(true);
  cell->atIcon()->setHidden(true);
  cell->acceptButtonContainer()->setHidden(true);
  cell->acceptedIcon()->setHidden(true);
  // The arrow shows only when a comment comes directly after the answer. The bounds test stands
  // first so that the last row does not read past the end.
  cell->arrowImage()->setHidden(!(index + 1 < rows.size() && isComment(rows[index + 1])));
  cell->setNeedsLayout();
  return cell;
}

std::shared_ptr<UITableViewCell> MyAnswerController::commentCell(UITableView& tableView, std::size_t index) {
  const json& comment = (*datas())[index];
  auto cell = dequeueCell<QASubcommentCell>(tableView);
  cell->setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
  const std::string text = textOf(comment, "content");
  // The index goes in twice, as table row and as list position. The two are equal here because no
  // other rows stand above the list.
  auto content = subcommentContentOf(comment, text.empty() ? kPictureAnswer : text,
                                     tableView.bounds().width() - kSideRoom, commentRowType(*datas(), index),
                                     static_cast<std::int64_t>(index), index);
  auto view = cell->subcommentView();
  view->configWithSubcommentContent(content);
  view->setDelegate(weakAs<SubcommentViewDelegate>());
  cell->setNeedsLayout();
  return cell;
}

double MyAnswerController::tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  // Builds and fills the whole cell just to measure it, so whatever changes a row's content
  // changes its height as well. It also means that the cell methods run for measuring and must
  // have no lasting effect on the list.
  auto cell = tableViewCellForRowAtIndexPath(tableView, indexPath);
  return cell ? rowHeightOf(*cell) : 0;
}

std::shared_ptr<platform::UIView> MyAnswerController::tableViewViewForHeaderInSection(UITableView&, std::int64_t) {
  return buttonRow_;
}

double MyAnswerController::tableViewHeightForHeaderInSection(UITableView&, std::int64_t) { return kButtonRowHeight; }

// --- Delete and edit ---

void MyAnswerController::buttonRow(ButtonRow&, int position) {
  if (position == kEditPosition) {
    // The problem screen does the editing.
    finish({{"1", true}});
    return;
  }
  // Comments are only ever put behind the answer, so the front record is still the answer. It
  // travels with the dialog and comes back in popupDialog.
  if (position != kDeletePosition || !datas() || datas()->empty()) return;
  auto dialog = std::make_shared<PopupDialog>("确定删除你的答案?", std::vector<std::string>{"取消", "确定"});
  dialog->setDelegate(weakAs<PopupDialogDelegate>());
  dialog->setExtraData(datas()->front());
  dialog->show();
}

void MyAnswerController::popupDialog(PopupDialog& dialog, std::int32_t position) {
  // The record is taken out before the dialog is dismissed, so the deletion does not depend on the
  // dialog any longer.
  const json answer = dialog.extraData();
  dialog.dismiss();
  if (position == kMyAnswerConfirm) deleteAnswer(answer);
}

void MyAnswerController::deleteAnswer(const json& answer) {
  // The id goes into the path as one escaped segment; without one nothing is sent.
  const auto id = idOf(answer, "solution_id");
  if (!id) {
    platform::writeLog(platform::LogLevel::Warning, "qa", "own answer without an id: not deleted");
    return;
  }
  auto& screen = UIViewControllerThemable::of(*this);
  screen.showHUDProgressingBarWithTitle("正在删除");
  auto weakSelf = weakAs<MyAnswerController>();
  // Both outcomes end the progress display, but only success closes the screen; after a failure it
  // stays open and the user can try again. If the screen has gone by then, the reply is dropped.
  deleteQARecord("/wenda/solutions", *id, [weakSelf](bool deleted) {
    auto self = weakSelf.lock();
    if (!self) return;
    auto& screen = UIViewControllerThemable::of(*self);
    if (!deleted) {
      screen.dismissHUDProgressingBarWithFailure("删除失败");
      return;
    }
    screen.dismissHUDProgressingBarWithSuccess("已删除");
    self->finish({{"0", true}});
  });
}

void MyAnswerController::finish(const json& result) {
  auto& screen = UIViewControllerThemable::of(*this);
  // The result is sent while the screen is still up, then the screen closes.
  screen.sendData(result);
  screen.dismiss(true);
}

// --- Further comments ---

void MyAnswerController::subcommentDidClickAtMoreCommentLabel(QASubcommentView&,
                                                              const std::optional<std::string>& commentId,
                                                              const std::optional<std::string>& solutionId,
                                                              std::function<void(bool)> complete) {
  // Without a comment id, a list or a matching row there is nothing to ask for, and the label
  // still gets its answer through complete(false).
  const auto index = commentId && datas() ? indexOfComment(*datas(), *commentId) : std::nullopt;
  if (!index || !solutionId) {
    complete(false);
    return;
  }
  auto weakSelf = weakAs<MyAnswerController>();
  requestFurtherComments(*solutionId, (*datas())[*index],
                         [weakSelf, commentId = *commentId, complete](const json& comments) {
                           auto self = weakSelf.lock();
                           // `complete` runs once on each path: insertFurtherComments calls it
                           // with true before it returns true, and leaves it alone when it returns
                           // false, so the failure is reported here.
                           if (!self || comments.is_null() || !self->insertFurtherComments(commentId, comments, complete)) {
                             complete(false);
                           }
                         });
}

bool MyAnswerController::insertFurtherComments(const std::string& commentId, const json& comments,
                                               const std::function<void(bool)>& complete) {
  auto& rows = *datas();
  const auto index = indexOfComment(rows, commentId);
  if (!index) return false;
  // The page is taken before any insertion, since inserting moves the records and can invalidate
  // references into the list.
  auto page = furtherComments(rows[*index], comments);
  if (page.empty()) return false;
  std::vector<NSIndexPath> inserted;
  for (std::size_t i = 0; i < page.size(); ++i) {
    // Adding i keeps the page's order: three comments behind index 2 land at 3, 4 and 5.
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(*index + 1 + i), std::move(page[i]));
    inserted.push_back({0, static_cast<std::int64_t>(*index + 1 + i)});
  }
  complete(true);
  auto table = tableView();
  // The list already holds the new records, so the row count the table finds at endUpdates matches
  // the inserted paths. The tapped row keeps its number, as the new rows all come below it.
  table->beginUpdates();
  table->reloadRowsAtIndexPaths({{0, static_cast<std::int64_t>(*index)}}, UITableViewRowAnimation::Fade);
  table->insertRowsAtIndexPaths(inserted, UITableViewRowAnimation::Bottom);
  table->endUpdates();
  // Rows below moved on: visible comment rows take their positions from the list again.
  for (const auto& cell : table->visibleCells()) {
    auto commentCell = std::dynamic_pointer_cast<QASubcommentCell>(cell);
    // Cells that are not comments yield null here and are skipped.
    const auto& content = commentCell ? commentCell->subcommentView()->commentContent() : nullptr;
    if (!content || !content->commentId) continue;
    if (const auto at = indexOfComment(rows, *content->commentId)) {
      content->cachedDataListPosition = static_cast<std::int64_t>(*at);
      content->cachedCurrentPositionInList = static_cast<std::int64_t>(*at);
    }
  }
  return true;
}

}  // namespace zelvo
