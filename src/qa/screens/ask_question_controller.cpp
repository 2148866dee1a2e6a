/*
 * Lists the problems asked about one item and lets the user ask a new one from a bar at the
 * bottom. loadDataMore fetches either the first page, which replaces the list, or the next one,
 * which is appended; each has its own success and failure path. A question the server accepts is
 * put on top without a reload. Table rows alternate between spacers and problems, so every step
 * from row to record halves the row number, and an insertion adds two rows.
 */
#include "src/qa/screens/ask_question_controller.h"

#include "platform/foundation/json_values.h"
#include "platform/foundation/log.h"
#include "platform/ui/navigation_bar.h"
#include "platform/ui/navigation_controller.h"
#include "src/controls/cell_protocol.h"
#include "src/controls/common_cells.h"
#include "src/controls/overlay_support.h"
#include "src/core/model/date_tool.h"
#include "src/core/ui/image_async.h"
#include "src/frame/screen_classes.h"
#include "src/qa/screens/ask_question_controller_common_cell.h"
#include "src/qa/screens/problem_detail_controller.h"
#include "src/qa/qa_records.h"
#include "src/qa/qa_requests.h"

namespace zelvo {

using nlohmann::json;
using platform::CGRect;
using platform::NSIndexPath;
using platform::UITableView;
using platform::UITableViewCell;

ZELVO_SCREEN_WITH_PARAMS(AskQuestionController, AskQuestionController::initWithParams)

namespace {
constexpr double kStatusBarHeight = 20;
constexpr double kAvatarCornerRadius = 5;
}  // namespace

std::shared_ptr<AskQuestionController> AskQuestionController::initWithParams(const json& params) {
  auto screen = std::make_shared<AskQuestionController>();
  // Without a usable id the screen is still made; loading and posting each test for the id
  // themselves.
  if (auto qid = idOf(params, "currentQid")) screen->setCurrentQid(*qid);
  return screen;
}

void AskQuestionController::viewDidLoad() {
  BaseRefreshableTableViewController::viewDidLoad();
  CGRect frame = tableView()->frame();
  // The table gives up the bar's height, so its last row is not hidden behind the resting bar.
  frame.size.height -= kInputBarHeight;
  tableView()->setFrame(frame);
  makeInputBar();
  // Both cell classes are registered before the load starts, as the data source dequeues them once
  // rows are drawn.
  registerCell<AskQuestionControllerCommonCell>(*tableView());
  registerCell<CommonEmptyCell>(*tableView());
  showHUDProgressingBar();
  loadDataMore(false);
}

void AskQuestionController::makeInputBar() {
  inputBarView_ = std::make_shared<InputBarView>(std::string("提问"), "我要提问", std::nullopt,
                                                 CGRect::make(0, 0, view()->bounds().width(), kInputBarHeight));
  moveInputBar(0);
  inputBarView_->setDelegate(weakAs<InputBarViewDelegate>());
  inputBarView_->setBackgroundColor(platform::UIColor::whiteColor());
  // The bar goes above the table in the view order, so it stays visible when the keyboard lifts it
  // over the rows.
  view()->insertSubviewAbove(inputBarView_, tableView().get());
}

void AskQuestionController::moveInputBar(double keyboardHeight) {
  const double barHeight = navigationController() ? navigationController()->navigationBar()->frame().height()
                                                  : platform::kNavigationBarHeight;
  CGRect frame = inputBarView_->frame();
  frame.origin.x = 0;
  // The position is counted in a view that starts below the status and navigation bars. For a
  // window 568 high, bars of 20 and 44, a keyboard of 216 and an input bar of 44, y is 244.
  frame.origin.y = keyWindowBounds().height() - kStatusBarHeight - barHeight - keyboardHeight - frame.height();
  inputBarView_->setFrame(frame);
}

void AskQuestionController::loadDataMore(bool more) {
  if (!currentQid_ || currentQid_->empty()) {
    platform::writeLog(platform::LogLevel::Warning, "qa", "ask screen without a question id: problems not loaded");
    return;
  }
  // The reply may come after the screen has closed, so the handler holds it weakly and drops the
  // reply when it is gone.
  auto weakSelf = weakAs<AskQuestionController>();
  // A first page starts from 0 whatever `start` says; only a further page uses the stored
  // position.
  fetchQuestionProblems(*currentQid_, more ? start() : 0, amount(), [weakSelf, more](const QuestionProblemsReply& reply) {
    auto self = weakSelf.lock();
    if (!self) return;
    if (more) {
      if (reply.answered) return self->handleNextPage(reply);
      return self->nextPageFailed();
    }
    if (reply.answered) return self->handleFirstPage(reply);
    self->firstPageFailed(reply.outcome == ReplyOutcome::NetworkFailure ? "网络不给力" : "数据有点问题");
  });
}

void AskQuestionController::refreshingTable() {
  // Saved before the base class begins the refresh, so firstPageFailed can put the paging position
  // back and the rows still listed keep matching it.
  startBeforeRefresh_ = start();
  BaseRefreshableTableViewController::refreshingTable();
}

// An answered reply whose body is no object counts as a failure and leaves the old list in place.
// An object without a list of problems clears it.
void AskQuestionController::handleFirstPage(const QuestionProblemsReply& reply) {
  if (!reply.record) {
    firstPageFailed("数据有点问题");
    return;
  }
  // The refresh has succeeded, so the saved position is dropped; a later failure must not bring it
  // back.
  startBeforeRefresh_.reset();
  const bool listed = reply.problems.has_value();
  dismissHUDProgressingBarWithSuccess(listed && !reply.problems->empty() ? "更新成功" : "没有数据");
  if (listed) {
    datas() = *reply.problems;
  } else {
    datas().reset();
  }
  // A page shorter than was asked for is taken as the last: with an amount of 20, 7 problems
  // switch the state to 0 and exactly 20 leave it.
  if (!listed || static_cast<std::int64_t>(reply.problems->size()) < amount()) switchLoadingMoreState(0);
  loadingMoreStep();
  if (refreshControl()) refreshControl()->endRefreshing();
  tableView()->reloadData();
}

void AskQuestionController::firstPageFailed(const std::string& title) {
  dismissHUDProgressingBarWithFailure(title);
  // On the first load nothing was saved, so `start` is left alone. The rows are not touched
  // either, and a failed refresh keeps the list on show.
  if (startBeforeRefresh_) setStart(*startBeforeRefresh_);
  startBeforeRefresh_.reset();
  if (refreshControl()) refreshControl()->endRefreshing();
}

void AskQuestionController::handleNextPage(const QuestionProblemsReply& reply) {
  if (reply.bodyless) {
    switchLoadingMoreState(0);
  } else if (reply.record) {
    // Unlike the first page, a short page does not end the paging here; only an empty or absent
    // list does.
    if (!reply.problems || reply.problems->empty()) switchLoadingMoreState(0);
    if (reply.problems) {
      if (!datas()) datas().emplace();
      datas()->insert(datas()->end(), reply.problems->begin(), reply.problems->end());
    }
  }
  loadingMoreStep();
  // A body that is neither empty nor an object adds no rows, so the table is not reloaded for it.
  if (reply.bodyless || reply.record) tableView()->reloadData();
}

void AskQuestionController::nextPageFailed() {
  // The footer keeps turning and `start` stays, so the next scroll to the end asks again.
  setIsLoadingMore(false);
}

std::int64_t AskQuestionController::tableViewNumberOfRowsInSection(UITableView&, std::int64_t) {
  // Each problem has a spacer above it and one more closes the list. Three problems make 7 rows:
  // 1, 3 and 5 hold records 0, 1 and 2. With no data the single spacer remains.
  return 2 * static_cast<std::int64_t>(datas() ? datas()->size() : 0) + 1;
}

std::shared_ptr<UITableViewCell> AskQuestionController::tableViewNormalCellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  std::shared_ptr<UITableViewCell> made;
  if (indexPath.row % 2 == 1) {
    const json& problem = (*datas())[static_cast<std::size_t>(indexPath.row / 2)];
    // Dequeued cells are reused, so each field is set again, even when its text is empty;
    // otherwise another problem's content could remain.
    auto cell = dequeueCell<AskQuestionControllerCommonCell>(tableView);
    auto avatar = cell->avatar();
    avatar->layer().setCornerRadius(kAvatarCornerRadius);
    // The corner radius alone does not cut the picture; clipping makes it follow the rounded
    // corners.
    avatar->setClipsToBounds(true);
    ImageAsync::defaultImageLoader().setImage(avatar, textOf(problem, "avatar_url"), nullptr);
    cell->nickName()->setText(textOf(problem, "username"));
    cell->timestamp()->setText(
        DateTool::relativeDateFromTime(platform::unsignedLongLongValue(field(problem, "timestamp"))));
    cell->layoutContent(field(problem, "content"), field(problem, "img_url"));
    cell->commentCount()->setText(textOf(problem, "solutions_total"));
    made = cell;
  } else {
    made = dequeueCell<CommonEmptyCell>(tableView);
    made->setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
  }
  made->setLayoutMargins({});
  // Margins and inset are both set to zero, so the separator line is not indented.
  made->setSeparatorInset({});
  return made;
}

void AskQuestionController::tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  // Spacers and the load-more row open nothing; a tap on the latter loads nothing either.
  if (indexPath.row % 2 == 0 || !datas()) return;
  const auto index = static_cast<std::size_t>(indexPath.row / 2);
  // An odd row can lie past the last spacer: with 3 problems, row 7 gives index 3, which is
  // stopped here.
  if (index >= datas()->size()) return;
  BaseRefreshableTableViewController::tableViewDidSelectRowAtIndexPath(tableView, indexPath);
  auto detail = std::make_shared<ProblemDetailController>();
  detail->setParams((*datas())[index]);
  pushViewController(detail);
}

void AskQuestionController::scrollViewWillBeginDragging(platform::UIScrollView& scrollView) {
  BaseRefreshableTableViewController::scrollViewWillBeginDragging(scrollView);
  inputBarView_->inputText()->resignFirstResponder();
}

void AskQuestionController::inputBarViewDidClickSendButton(InputBarView& bar) {
  const std::string text = bar.inputText()->text();
  if (text.empty()) {
    showNegativeToastWithMessage("亲什么都没说啊-_-#");
    return;
  }
  if (!currentQid_ || currentQid_->empty()) {
    platform::writeLog(platform::LogLevel::Warning, "qa", "ask screen without a question id: nothing posted");
    return;
  }
  showHUDProgressingBarWithTitle("提问中");
  auto weakSelf = weakAs<AskQuestionController>();
  // The typed text is left in the field while the request runs and after a failure, so the user
  // can send it again; only acceptance clears it.
  askQuestionProblem(*currentQid_, text, [weakSelf](const QuestionProblemsReply& reply) {
    auto self = weakSelf.lock();
    if (!self) return;
    if (reply.outcome == ReplyOutcome::Accepted) return self->showAskedProblem(reply.problem);
    if (reply.outcome == ReplyOutcome::InvalidData) return self->dismissHUDProgressingBarWithFailure("数据错误");
    if (reply.outcome == ReplyOutcome::NetworkFailure) return self->dismissHUDProgressingBarWithFailure("网络不给力");
    self->dismissHUDProgressingBarWithFailure("提问失败");
  });
}

void AskQuestionController::showAskedProblem(const json& problem) {
  dismissHUDProgressingBarWithSuccess("提问成功");
  auto field = inputBarView_->inputText();
  field->resignFirstResponder();
  field->setText("");
  auto& table = *tableView();
  table.scrollToRowAtIndexPath({0, 0}, platform::UITableViewScrollPosition::Top, true);
  // A reply without the problem leaves the list as it is.
  if (!problem.is_object()) return;
  table.beginUpdates();
  // The record must be in the list before endUpdates, when the table compares its row count with
  // the announced insertions. Going from 3 problems to 4 raises the count from 7 to 9, matching
  // rows 0 and 1 inserted here.
  if (!datas()) datas().emplace();
  datas()->insert(datas()->begin(), problem);
  table.insertRowsAtIndexPaths({NSIndexPath{0, 0}, NSIndexPath{0, 1}}, platform::UITableViewRowAnimation::Top);
  table.endUpdates();
}

void AskQuestionController::keyboardWillShowWithFrame(const CGRect& frame) {
  // moveInputBar works from the window's height each time and not from the bar's last place, so
  // repeated keyboard events do not add up.
  platform::UIView::animateWithDuration(kKeyboardMoveDuration, [this, height = frame.height()] { moveInputBar(height); });
}

void AskQuestionController::keyboardWillChangeWithFrame(const CGRect& frame) { keyboardWillShowWithFrame(frame); }

void AskQuestionController::keyboardWillHideWithFrame(const CGRect&) {
  platform::UIView::animateWithDuration(kKeyboardMoveDuration, [this] { moveInputBar(0); });
}

void AskQuestionController::keyboardDidHideWithFrame(const CGRect& frame) { keyboardWillHideWithFrame(frame); }

}  // namespace zelvo
