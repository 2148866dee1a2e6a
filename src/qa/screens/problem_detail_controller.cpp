/*
 * Runs the screen of one question: the problem on top, an optional page with its original text,
 * then the answers with their comments, and an input bar below the table. The problem comes from
 * params_, while loaded answers are flattened into datas_, where each answer is followed directly
 * by its comments. Row numbers are turned into datas_ positions by subtracting listStart(), so
 * what is shown above the list must stay in step with that method. Cells are filled afresh from
 * this state and the current theme, and callbacks hold the screen weakly. Work handed over by
 * another screen is noted in handleData() and carried out in viewDidAppear().
 */
#include "src/qa/screens/problem_detail_controller.h"

#include "platform/foundation/json_values.h"
#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/navigation_bar.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "src/controls/cell_protocol.h"
#include "src/controls/common_cells.h"
#include "src/controls/overlay_support.h"
#include "src/controls/ui_data_gesture_recognizer.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/color_tool.h"
#include "src/core/model/date_tool.h"
#include "src/core/ui/image_async.h"
#include "src/frame/screen_classes.h"
#include "src/frame/theme/theme.h"
#include "src/qa/screens/ask_question_controller_common_cell.h"
#include "src/qa/screens/problem_detail_cells.h"
#include "src/qa/screens/problem_detail_main_content_cell.h"
#include "src/qa/screens/problem_detail_spare_cells.h"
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

ZELVO_SCREEN(ProblemDetailController)

namespace {
constexpr double kProblemDetailStatusBarHeight = 20;
constexpr std::uint32_t kProblemDetailTint = 0xFF00BFFF;
constexpr std::uint32_t kProblemDetailVotedColor = 0xFF00BFFF;
constexpr std::uint32_t kProblemDetailCountColor = 0xFFA0A0A0;
constexpr std::uint32_t kNightCommentBackground = 0xFF404040;
constexpr std::uint32_t kNightCommentPressed = 0xFF454545;
constexpr std::uint32_t kDayArrow = 0xFFF5F5F5;
// The answerer's name: the row's dark grey by day would vanish on the night panel.
constexpr std::uint32_t kDayAnswererName = 0xFF4B4B4B;
constexpr std::uint32_t kNightAnswererName = 0xFFB4B4B4;
constexpr double kNightTintAlpha = 0.6;
// Taken off the table's width to get the width for answer and comment content: a 320-wide table
// leaves 260. The problem itself uses the smaller value below and gets 296.
constexpr double kListSideRoom = 60;
constexpr double kProblemSideRoom = 24;

bool isNight() { return Theme::defaultThemeManager().isNight(); }

// The night tint is the same blue at 60 percent opacity, so it follows the theme at the moment of
// the call. Ask again on each draw instead of storing the result.
platform::UIColor tint() {
  const auto colour = ColorTool::colorFromHex(kProblemDetailTint);
  return isNight() ? colour.colorWithAlphaComponent(kNightTintAlpha) : colour;
}

std::string relativeTime(const json& record) {
  return DateTool::relativeDateFromTime(platform::unsignedLongLongValue(field(record, "timestamp")));
}

}  // namespace

ProblemDetailController::ProblemDetailController() = default;

ProblemDetailController::~ProblemDetailController() {
  // The pager lies over the navigation controller's view; it goes with the screen.
  if (scrollPanel_) scrollPanel_->removeFromSuperview();
}

// Gives a copy of the user's answer as it stands in the list, or nothing when no id is known or
// the answer is no longer there. Changing the copy does not change datas_.
std::optional<json> ProblemDetailController::mySolutionInList() const {
  if (!mySolutionId_) return std::nullopt;
  const auto index = indexOfAnswer(datas_, *mySolutionId_);
  if (!index) return std::nullopt;
  return datas_[*index];
}

// The order of the steps matters. The flags come first because the page cell and the rows depend
// on them, the table comes before the bar that is placed under it, and the title entry goes into
// datas_ before the load appends answers after it.
void ProblemDetailController::viewDidLoad() {
  BaseThemableController::viewDidLoad();
  setTitle("问题详情");
  auto user = ZelvoDB::defaultDatabase().getUserInfo();
  myUserCode_ = user && user->uniqueId() ? *user->uniqueId() : "";
  // An empty user code never counts as the owner, so a missing user cannot match a problem whose
  // code is empty too.
  ownedQuestion_ = !myUserCode_.empty() && textOf(params_, "usercode") == myUserCode_;
  // Accepting is offered to the asker alone, and not once the status is 1.
  shouldShowAcceptButton_ = ownedQuestion_ && platform::intValue(field(params_, "status")) != 1;
  shouldShowProblem_ = field(params_, "problem_type") == "timu";
  makeTableView();
  makePicturePager();
  makeInputBar();
  if (shouldShowProblem_) makePageCell();
  likeSign_ = std::make_shared<platform::UIImageView>(platform::UIImage::imageNamed("like_highlight"));

  // The title entry is added by the count in the problem record, before any answer has arrived.
  // With a count of 0 the list stays empty and the placeholder row is shown.
  if (platform::integerValue(field(params_, "solutions_total")) > 0) datas_.push_back(kAnswerTitle);
  loadSolutions();
  auto weakSelf = weakAs<ProblemDetailController>();
  navigationItem().setRightBarButtonItem(platform::UIBarButtonItem::itemWithImage(
      platform::UIImage::imageNamed("navigation_overflow_button_day"), platform::UIBarButtonItemStyle::Bordered,
      lifeToken(), [weakSelf](platform::UIBarButtonItem&) {
        if (auto self = weakSelf.lock()) self->rightMenuButtonClick();
      }));
  registerMultipleViews({view(), tableView_}, ThemeColor::Page);
  inputBarView_->setBGColor(themeColor(ThemeColor::Panel));
  inputBarView_->setSeparatorColor(themeColor(ThemeColor::Line));
}

// The table takes the screen's height less one input row, the navigation bar and the status bar.
// The input bar is later placed at the table's lower edge, so a change of this height moves the
// bar too.
void ProblemDetailController::makeTableView() {
  const CGRect screen = platform::UIScreen::mainScreen().bounds();
  const double barHeight = navigationController() ? navigationController()->navigationBar()->frame().height()
                                                  : platform::kNavigationBarHeight;
  tableView_ = std::make_shared<UITableView>(
      CGRect::make(0, 0, screen.width(), screen.height() - ZVCommunityInputView::kRowHeight - barHeight - kProblemDetailStatusBarHeight));
  auto self = sharedAs<ProblemDetailController>();
  tableView_->setDataSource(self);
  tableView_->setDelegate(self);
  tableView_->setSeparatorStyle(platform::UITableViewCellSeparatorStyle::None);
  registerCell<QAListCell>(*tableView_);
  registerCell<QACommentCell>(*tableView_);
  registerCell<QASubcommentCell>(*tableView_);
  registerCell<QASolutionTitleCell>(*tableView_);
  registerCell<ProblemDetailIndicatorCell>(*tableView_);
  registerCell<CommonEmptyCell>(*tableView_);
  registerCell<CommonEmptyIndicatorCell>(*tableView_);
  registerCell<ProblemDetailMainContentCell>(*tableView_);
  // Kept registered from an older page design; no row shows them.
  registerCell<ProblemDetailProblemCell>(*tableView_);
  registerCell<ProblemDetailCommentOtherCell>(*tableView_);
  registerCell<ProblemDetailCommentMeCell>(*tableView_);
  registerCell<AskQuestionControllerCommonCell>(*tableView_);
  view()->addSubview(tableView_);
}

// The pager hangs on the navigation controller's view, above this screen's own view, and starts
// fully transparent. Without a navigation controller nothing is built and the three view pointers
// stay null, so code that uses them has to allow for that.
void ProblemDetailController::makePicturePager() {
  auto navigation = navigationController();
  if (!navigation) return;
  const CGRect whole = navigation->view()->bounds();
  scrollPanel_ = std::make_shared<platform::UIView>(whole);
  scrollPanel_->setBackgroundColor(platform::UIColor::clearColor());
  scrollPanel_->setAlpha(0);
  navigation->view()->addSubview(scrollPanel_);
  markView_ = scrollPanel_->addSubview<platform::UIView>(scrollPanel_->bounds());
  markView_->setBackgroundColor(platform::UIColor::blackColor());
  markView_->setAlpha(0);
  myScrollView_ = scrollPanel_->addSubview<platform::UIScrollView>(whole);
  myScrollView_->setPagingEnabled(true);
  myScrollView_->setDelegate(weakAs<platform::UIScrollViewDelegate>());
  myScrollView_->setTag(kPagerTag);
  myScrollView_->setContentSize({platform::UIScreen::mainScreen().bounds().width(), whole.height()});
}

void ProblemDetailController::makePageCell() {
  // Drawn once now, hidden, so the page loads at once and the cell is held for the screen's life.
  originProblemExpanded_ = true;
  mainContentCell_ = mainContentCell(*tableView_);
  // Expanded is true just for the call above. It has to be false again before the table asks for
  // rows, or listStart() would count a page row that the user has not opened.
  originProblemExpanded_ = false;
}

void ProblemDetailController::makeInputBar() {
  const double width = view()->bounds().width();
  inputBarView_ = ZVCommunityInputView::newInputViewWithConfirmButtonTitle("回答", "icon_camera", "icon_community_edit",
                                                                            "写点什么帮帮TA", width);
  inputBarView_->setSingleButtonTitle("查看我的回答");
  const CGRect table = tableView_->frame();
  // Needs the table's frame, so makeTableView() must have run. The bar keeps the height it was
  // created with and starts where the table ends.
  inputBarView_->setFrame(CGRect::make(0, table.maxY(), width, inputBarView_->frame().height()));
  inputBarView_->setDelegate(weakAs<CommInputViewDelegate>());
  view()->addSubview(inputBarView_);
}

void ProblemDetailController::loadSolutions() {
  // The id goes into the path as one escaped segment; without one nothing is asked.
  const auto problemId = idOf(params_, "problem_id");
  if (!problemId) {
    platform::writeLog(platform::LogLevel::Warning, "qa", "problem without an id: answers not loaded");
    return;
  }
  // The screen may be gone when the reply comes. The weak pointer lets it go, and a late reply is
  // then dropped.
  auto weakSelf = weakAs<ProblemDetailController>();
  fetchProblemSolutions(*problemId, [weakSelf](const ProblemSolutions& answers) {
    if (auto self = weakSelf.lock()) self->showSolutions(answers);
  });
}

// Appends to datas_ without clearing it, so a second call would list the same answers twice.
// Without a record the list stays as it was, and the table is not reloaded.
void ProblemDetailController::showSolutions(const ProblemSolutions& answers) {
  // Any object counts as loaded; the load shows no overlay, so it ends none either.
  if (!answers.record) {
    platform::writeLog(platform::LogLevel::Warning, "qa", "answers of a problem: no readable reply");
    return;
  }
  for (const auto& solution : answers.solutions) {
    datas_.push_back(solution);
    // Remembers which listed answer is the user's own. If several match, the last one wins.
    if (!myUserCode_.empty() && textOf(solution, "usercode") == myUserCode_) mySolutionId_ = idOf(solution, "solution_id");
    // Comments must come straight after their answer: the arrow in answerCell() and the range cut
    // out by removeAnswer() both rely on this order.
    for (auto& comment : listedComments(solution)) datas_.push_back(std::move(comment));
  }
  tableView_->reloadData();
  // Copied because the reply is a reference that the delayed block could outlive.
  const json mine = answers.mySolution;
  auto weakSelf = weakAs<ProblemDetailController>();
  // The user's own answer is taken over only after the settle delay. Until then mySolution_ is
  // unset, so retrieveInputBar() still picks mode 1. A reply without an own answer leaves both the
  // field and the bar's mode alone.
  platform::RunLoop::main().dispatchAfter(kLoadSettleDelay, [weakSelf, mine] {
    auto self = weakSelf.lock();
    if (!self || !mine.is_object() || mine.empty()) return;
    self->mySolution_ = mine;
    self->inputBarView_->setCurrentInputViewMode(0);
  });
}

// Gives the row of the first list entry: 1 for the problem alone, 2 with the indicator row, 3 with
// the page open as well. Opening or closing the page therefore shifts each list row by one while
// positions in datas_ stay the same.
std::int64_t ProblemDetailController::listStart() const {
  return 1 + (shouldShowProblem_ ? 1 : 0) + (originProblemExpanded_ ? 1 : 0);
}

// Adds the rows above the list, the list and one closing spacer. With the indicator shown, the
// page closed and six entries this is 2 + 6 + 1 = 9. An empty list still takes one row, for the
// placeholder.
std::int64_t ProblemDetailController::tableViewNumberOfRowsInSection(UITableView&, std::int64_t) {
  const std::int64_t list = datas_.empty() ? 1 : static_cast<std::int64_t>(datas_.size());
  return listStart() + list + 1;
}

std::shared_ptr<UITableViewCell> ProblemDetailController::tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                                       const NSIndexPath& indexPath) {
  const std::int64_t row = indexPath.row;
  const std::int64_t start = listStart();
  if (row == 0) return problemCell(tableView);
  if (shouldShowProblem_ && row == 1) {
    auto cell = dequeueCell<ProblemDetailIndicatorCell>(tableView);
    cell->setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
    cell->setBackgroundColor(themeColor(ThemeColor::Panel));
    cell->gapView()->setBackgroundColor(themeColor(ThemeColor::Page));
    cell->indicatorLabel()->setTextColor(themeColor(ThemeColor::Text));
    // A reused cell may still show the other state, so it is set on each draw. The flag is the
    // inverse of expanded, and a cell already in the right state is left alone.
    if (originProblemExpanded_) {
      cell->flip(false, "收回原题");
    } else {
      cell->flip(true, "查看原题");
    }
    return cell;
  }
  // The page sits directly above the list, which is row 2 when the indicator is shown.
  if (originProblemExpanded_ && row == start - 1) return mainContentCell(tableView);
  // The spacer must be ruled out before datas_ is indexed. With a start of 2 and six entries the
  // list fills rows 2 to 7, and row 8 would give position 6, one past the end.
  if (row == tableViewNumberOfRowsInSection(tableView, 0) - 1) return dequeueCell<CommonEmptyCell>(tableView);
  if (datas_.empty()) {
    auto cell = dequeueCell<CommonEmptyIndicatorCell>(tableView);
    cell->setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
    cell->contentBackground()->setBackgroundColor(themeColor(ThemeColor::Panel));
    cell->gapView()->setBackgroundColor(themeColor(ThemeColor::Page));
    cell->emptyIndicatorLabel()->setText(shouldShowProblem_ ? "哎,还没有人评论呢" : "学霸们都去哪了？这道题还没有人来解惑");
    return cell;
  }
  const json& entry = datas_[static_cast<std::size_t>(row - start)];
  // A plain string in datas_ marks the title row. Its number comes from the problem record, not
  // from the answers loaded, so the two can differ.
  if (entry.is_string()) {
    auto cell = dequeueCell<QASolutionTitleCell>(tableView);
    cell->setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
    cell->setBackgroundColor(themeColor(ThemeColor::Panel));
    cell->gapView()->setBackgroundColor(themeColor(ThemeColor::Page));
    cell->separatorView()->setUIColor(themeColor(ThemeColor::Line));
    cell->solutionCountLabel()->setText("回答（" + textOf(params_, "solutions_total") + "）");
    return cell;
  }
  if (isComment(entry)) return commentCell(tableView, row, entry);
  return answerCell(tableView, row, entry);
}

// Fills the top row from params_ alone, so it can be drawn before any answer has loaded. The
// content gets a fixed width and an unbounded height, which lets long text set the height of the
// row.
std::shared_ptr<UITableViewCell> ProblemDetailController::problemCell(UITableView& tableView) {
  auto cell = dequeueCell<QAListCell>(tableView);
  cell->setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
  cell->setBackgroundColor(themeColor(ThemeColor::Panel));
  cell->setTintColor(tint());
  ImageAsync::defaultImageLoader().setImage(cell->avatar(), textOf(params_, "avatar_url"));
  cell->userNameLabel()->setText(textOf(params_, "username"));
  cell->timestampLabel()->setText(relativeTime(params_));
  cell->tagLabel()->setText(textOf(params_, "tag"));
  auto block = cell->listContentView();
  block->setTitleColor(themeColor(ThemeColor::Spare));
  block->setContentColor(themeColor(ThemeColor::Text));
  block->configContentWithTitle(field(params_, "title"), field(params_, "content"), field(params_, "img_url"),
                                platform::intValue(field(params_, "status")) == 1, false,
                                {tableView.bounds().width() - kProblemSideRoom, QAListContentView::kUnbounded});
  preparePicture(*block, *cell);
  cell->answerCountLabel()->setText(textOf(params_, "solutions_total"));
  for (const auto& label : {cell->userNameLabel(), cell->timestampLabel(), cell->answerCountLabel()})
    label->setTextColor(themeColor(ThemeColor::SecondaryText));
  cell->setNeedsLayout();
  return cell;
}

// Fills one answer row. Cells are reused, so states such as the vote, the arrow and the accept
// button are set in both directions; setting them only when they apply would leave traces of the
// previous answer.
std::shared_ptr<UITableViewCell> ProblemDetailController::answerCell(UITableView& tableView, std::int64_t row,
                                                                     const json& answer) {
  auto cell = dequeueCell<QACommentCell>(tableView);
  cell->setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
  cell->setBackgroundColor(themeColor(ThemeColor::Panel));
  ImageAsync::defaultImageLoader().setImage(cell->avatar(), textOf(answer, "avatar_url"));
  cell->avatar()->setAlpha(Theme::defaultThemeManager().nightMixedAlpha());
  cell->userNameLabel()->setText(textOf(answer, "username"));
  cell->userNameLabel()->setTextColor(ColorTool::colorFromHex(isNight() ? kNightAnswererName : kDayAnswererName));
  cell->timestampLabel()->setText(relativeTime(answer));
  const bool voted = platform::boolValue(platform::fieldOf(answer, "vote"));
  cell->likeCount()->setText(textOf(answer, "favour"));
  cell->likeIcon()->setImage(platform::UIImage::imageNamed(voted ? "like_highlight" : "like_normal"));
  cell->likeCount()->setTextColor(ColorTool::colorFromHex(voted ? kProblemDetailVotedColor : kProblemDetailCountColor));
  auto block = cell->listContentView();
  block->configContentWithTitle(json(), platform::fieldOf(answer, "content"), platform::fieldOf(answer, "img_url"), false, false,
                                {tableView.bounds().width() - kListSideRoom, QAListContentView::kUnbounded});
  preparePicture(*block, *cell);

  const std::size_t index = static_cast<std::size_t>(row - listStart());
  // The arrow points to comments below, so it depends on the next entry. For title, answer,
  // comment, answer, the first answer at position 1 shows it. The last one at position 3 has no
  // neighbour, and the bounds test hides its arrow.
  const bool commentsFollow = index + 1 < datas_.size() && isComment(datas_[index + 1]);
  auto arrow = cell->arrowImage();
  arrow->setHidden(!commentsFollow);
  if (commentsFollow) {
    arrow->setImage(platform::UIImage::imageNamed("icon_qa_comment_arrow")
                        ->imageWithRenderingMode(platform::UIImageRenderingMode::AlwaysTemplate));
    arrow->setTintColor(isNight() ? ColorTool::colorFromHex(kNightCommentBackground) : ColorTool::colorFromHex(kDayArrow));
  }
  const bool own = !myUserCode_.empty() && textOf(answer, "usercode") == myUserCode_;
  const auto solutionId = idOf(answer, "solution_id");
  cell->atCover()->setHidden(own);
  cell->atIcon()->setHidden(own);
  // Covers keep one tap each across reuse; an own answer's like area and an answer without an
  // id take taps that do nothing.
  auto weakSelf = weakAs<ProblemDetailController>();
  // Held weakly so that the tap block does not keep the icon alive.
  std::weak_ptr<platform::UIImageView> likeIcon = cell->likeIcon();
  UIDataGestureRecognizer::addGestureForView(
      *cell->likeCover(), weakSelf, [weakSelf, solutionId, own, likeIcon](UIDataGestureRecognizer&) {
        auto self = weakSelf.lock();
        if (self && solutionId && !own) self->likeButtonClick(*solutionId, likeIcon);
      });
  UIDataGestureRecognizer::addGestureForView(*cell->atCover(), weakSelf, [weakSelf, solutionId](UIDataGestureRecognizer&) {
    auto self = weakSelf.lock();
    if (!self || !solutionId) return;
    // The answer is looked up by id at the time of the tap. Positions shift when answers are
    // removed, so an index caught while drawing could point to another entry.
    if (const auto index = indexOfAnswer(self->datas_, *solutionId)) self->commentButtonClick(self->menuRecord(self->datas_[*index]));
  });
  auto accept = cell->acceptButtonContainer();
  // The asker cannot accept an answer of their own, and one without an id gets no button. The
  // accepted icon gives way to the button, so the two are never shown together.
  const bool offersAccept = shouldShowAcceptButton() && !own && solutionId;
  accept->setHidden(!offersAccept);
  cell->acceptedIcon()->setHidden(offersAccept || platform::intValue(platform::fieldOf(answer, "accepted")) != 1);
  if (offersAccept) {
    accept->setDelegate(weakAs<ControlContainerDelegate>());
    accept->setSign("采纳");
    // The button carries a copy of the answer as it was when drawn. Later changes in datas_ reach
    // it with the next draw of the row.
    accept->setExtra(json{{"data", answer}});
  }
  cell->setNeedsLayout();
  return cell;
}

// Shared by the problem row and the answer rows. It does nothing when the block's image view is
// missing or of another type. The cell is handed over as a weak identifier, so the picture does
// not keep its row alive.
void ProblemDetailController::preparePicture(QAListContentView& block, UITableViewCell& cell) {
  auto picture = std::dynamic_pointer_cast<TapImageView>(block.imageView());
  if (!picture) return;
  picture->setT_delegate(weakAs<TapImageViewDelegate>());
  picture->setTag(kPictureTag);
  picture->setIdentifier(cell.weakAs<UITableViewCell>());
  // The data tap replaces the pager's tap: a row's picture opens the shared browser.
  auto weakSelf = weakAs<ProblemDetailController>();
  // A strong pointer here would let the picture hold itself through its own gesture.
  std::weak_ptr<TapImageView> weakPicture = picture;
  UIDataGestureRecognizer::addGestureForView(*picture, weakSelf, [weakSelf, weakPicture](UIDataGestureRecognizer&) {
    auto self = weakSelf.lock();
    auto tapped = weakPicture.lock();
    if (self && tapped) self->cellImageClick(tapped);
  });
  picture->setAlpha(Theme::defaultThemeManager().nightMixedAlpha());
}

std::shared_ptr<UITableViewCell> ProblemDetailController::commentCell(UITableView& tableView, std::int64_t row,
                                                                      const json& comment) {
  auto cell = dequeueCell<QASubcommentCell>(tableView);
  cell->setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
  cell->setBackgroundColor(themeColor(ThemeColor::Panel));
  const std::size_t index = static_cast<std::size_t>(row - listStart());
  // Row and list position are both passed on, and they differ by listStart(): position 3 is row 5
  // with the page closed and row 6 with it open. Both describe the list as it is now, so rows need
  // a fresh draw after entries or the page change.
  auto content = subcommentContentOf(comment, textOf(comment, "content"), tableView.bounds().width() - kListSideRoom,
                                     commentRowType(datas_, index), row, index);

  auto view = cell->subcommentView();
  const bool night = isNight();
  view->setMainTintColor(tint());
  view->setContentTextColor(themeColor(ThemeColor::Text));
  view->setContentBackgroundColor(night ? std::optional(ColorTool::colorFromHex(kNightCommentBackground)) : std::nullopt);
  view->setSelectedBackgroundColor(night ? std::optional(ColorTool::colorFromHex(kNightCommentPressed)) : std::nullopt);
  view->setSeparatorColor(themeColor(ThemeColor::Line));
  view->setDateColor(themeColor(ThemeColor::SecondaryText));
  view->configWithSubcommentContent(content);
  view->setDelegate(weakAs<SubcommentViewDelegate>());
  cell->setNeedsLayout();
  return cell;
}

// Measures a row by building and filling the whole cell. Whatever tableViewCellForRowAtIndexPath()
// does thus also runs for each height query, so it must stay repeatable and must not change the
// list.
double ProblemDetailController::tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  auto cell = tableViewCellForRowAtIndexPath(tableView, indexPath);
  return cell ? rowHeightOf(*cell) : 0;
}

// Both the table and the picture pager name this screen as their delegate, and the argument is
// ignored, so the start of a drag in either one puts the bar back and drops unsent text.
void ProblemDetailController::scrollViewWillBeginDragging(platform::UIScrollView&) { retrieveInputBar(); }

// Brings the bar back to rest: keyboard away, text gone, answer title restored. It ends in mode 0
// when the user's own answer is known and in mode 1 otherwise, so mySolution_ has to be up to date
// before the call.
void ProblemDetailController::retrieveInputBar() {
  inputBarView_->resignFirstResponder();
  inputBarView_->setConfirmButtonTitle("回答");
  clearBarText();
  inputBarView_->setLeftButtonVisibility(true);
  inputBarView_->setCurrentInputViewMode(mySolution_ ? 0 : 1);
}

// Clears the attributed text as well as the plain text, then resets the colour and the reserved
// range. A range left from a reply would still apply to the next text.
void ProblemDetailController::clearBarText() {
  inputBarView_->setInputTextViewAttributeText(std::nullopt);
  inputBarView_->setInputTextViewText("");
  if (auto text = inputBarView_->inputTextView()) text->setTextColor(ColorTool::colorFromHex(0xFF5C5C5C));
  inputBarView_->setReserveRange({0, 0});
}

// Only notes the request. The presence of a key counts, not its value: "1" asks for editing, "0"
// for deletion. Other data is accepted without effect.
bool ProblemDetailController::handleData(const json& data, const std::string&) {
  if (data.is_object()) {
    if (data.contains("1")) editWhenAppear_ = true;
    if (data.contains("0")) deleteWhenAppear_ = true;
  }
  return true;
}

void ProblemDetailController::viewDidAppear(bool animated) {
  BaseThemableController::viewDidAppear(animated);
  if (editWhenAppear_) {
    // Each flag is cleared before its work starts, so a request runs once and does not return with
    // the next appearance. An edit request is dropped if the own answer has not been loaded by
    // then.
    editWhenAppear_ = false;
    if (mySolution_) startEditingAnswer(*mySolution_);
  }
  if (!deleteWhenAppear_) return;
  deleteWhenAppear_ = false;
  // The own-answer screen deleted it on the server; the screen is left as after the menu's deletion.
  if (mySolutionId_) removeAnswerRows(*mySolutionId_);
  ownAnswerGone();
}

// Puts the bar into mode 2 with the answer's text and picture. Mode, title and cached record are
// set before the download starts, because its callback compares all three and may find the picture
// at once.
void ProblemDetailController::startEditingAnswer(const json& answer) {
  // A reply being written gives way: its locked prefix would be cut from the edit.
  clearBarText();
  inputBarView_->setCurrentInputViewMode(2);
  inputBarView_->setConfirmButtonTitle("回答");
  inputBarView_->setLeftButtonVisibility(true);
  inputBarView_->setCachedExtraData(answer);
  const std::string picture = textOf(answer, "img_url");
  if (!picture.empty()) {
    auto weakSelf = weakAs<ProblemDetailController>();
    ImageAsync::defaultImageLoader().downloadImage(
        picture, [weakSelf, solutionId = idOf(answer, "solution_id")](std::shared_ptr<const platform::UIImage> image,
                                                                      const auto&, auto, bool, const std::string&) {
          auto self = weakSelf.lock();
          // The picture can arrive after the user has left this edit or begun another. It is shown
          // only if the bar still edits the same answer.
          if (self && image && self->editsAnswerWithoutPhoto(solutionId)) self->inputBarView_->setLeftImage(image);
        });
  }
  if (!platform::fieldOf(answer, "content").is_null()) inputBarView_->setInputTextViewText(textOf(answer, "content"));
  inputBarView_->becomeFirstResponder();
}

// Mode 2 alone does not identify the edit, so the button title and the cached record's id are
// compared too. A set cacheImage_ also says no, which keeps a late download from replacing that
// picture.
bool ProblemDetailController::editsAnswerWithoutPhoto(const std::optional<std::string>& solutionId) const {
  const auto& bar = *inputBarView_;
  return !cacheImage_ && bar.currentInputViewMode() == 2 && bar.confirmButtonTitle() == "回答" &&
         idOf(bar.cachedExtraData(), "solution_id") == solutionId;
}

// Removes an answer from datas_ and returns its first position and the number of entries cut, or
// nothing for an unknown id. For title, A, two comments, B, removing A cuts positions 1 to 3 and
// returns {1, 3}. These are list positions, so add listStart() to get rows. The table is not told,
// so the caller must update it before it asks for rows again.
std::optional<std::pair<std::size_t, std::size_t>> ProblemDetailController::removeAnswer(const std::string& solutionId) {
  const auto index = indexOfAnswer(datas_, solutionId);
  if (!index) return std::nullopt;
  // Its comments go with it, so none is left under the answer before.
  const std::size_t end = endOfAnswerComments(datas_, *index);
  datas_.erase(datas_.begin() + static_cast<std::ptrdiff_t>(*index), datas_.begin() + static_cast<std::ptrdiff_t>(end));
  return std::pair{*index, end - *index};
}

// Also runs when another screen covers this one, so the size observation ends then too and not
// just when the screen closes.
void ProblemDetailController::viewDidDisappear(bool animated) {
  BaseThemableController::viewDidDisappear(animated);
  pageSizeObservation_.end();
}

// A reload is enough for the rows, since the cell builders read the theme colours on each draw.
void ProblemDetailController::reloadThemableResource(ThemeRes&) { tableView_->reloadData(); }

}  // namespace zelvo
