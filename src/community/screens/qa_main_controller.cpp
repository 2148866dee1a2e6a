/*
 * Builds a tab strip over a paging scroll view and fills the first page with a list of problems.
 * The list controller drives the loading: it calls fetchBestPage through its data block and gets
 * its rows from bestCell through its adapter. lastBestQCursorId_ links one fetch to the next, as
 * the last problem id of a reply becomes the cursor of the following request. Strip and scroll
 * view steer one another through their delegate calls, and the scroll offset decides which tab is
 * marked.
 */
#include "src/community/screens/qa_main_controller.h"

#include <cmath>

#include "platform/foundation/json_values.h"
#include "src/community/problem_query.h"
#include "src/controls/cell_protocol.h"
#include "src/controls/overlay_support.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/color_tool.h"
#include "src/core/ui/image_async.h"
#include "src/curriculum/stage.h"
#include "src/frame/base/global_empty_view.h"
#include "src/frame/screen_classes.h"
#include "src/qa/screens/qa_list_cells.h"

namespace zelvo {

using nlohmann::json;
using platform::CGRect;
using platform::NSIndexPath;
using platform::UITableView;

ZELVO_SCREEN(QAMainController)

namespace {
constexpr std::int32_t kPageCount = 3;
constexpr std::int32_t kCellActionStyle = 2;
constexpr double kQAMainSeparatorSide = 12;
constexpr double kContentSide = 24;
constexpr std::uint32_t kDayFooterGrey = 0xFF767676;
}  // namespace

void QAMainController::viewDidLoad() {
  BaseThemableController::viewDidLoad();
  auto self = sharedAs<QAMainController>();
  UserDataProxy::defaultProxy().registerDelegate(self, {UserDataKeyStage, UserDataKeySubjectCategory});

  const double width = view()->bounds().width();
  titlePageControl_ = std::make_shared<TitlePageControl>(std::vector<std::string>{"精选", "待解决", "最新"},
                                                         CGRect::make(0, 0, width, kStripHeight));
  titlePageControl_->setDelegate(std::weak_ptr<TitlePageControlDelegate>(self));
  titlePageControl_->setTintColor(themeColor(ThemeColor::Accent));
  view()->addSubview(titlePageControl_);

  const double pageHeight = view()->bounds().height() - kStripHeight - getBottomInset();
  scrollView_ = std::make_shared<platform::UIScrollView>(CGRect::make(0, kStripHeight, width, pageHeight));
  scrollView_->setContentSize({kPageCount * width, pageHeight});
  scrollView_->setPagingEnabled(true);
  scrollView_->setBackgroundColor(ColorTool::colorFromHex(kPageBackground));
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollView_->setShowsVerticalScrollIndicator(false);
  scrollView_->setDelegate(std::weak_ptr<platform::UIScrollViewDelegate>(self));
  view()->addSubview(scrollView_);
  // The two pages without a list say so on their grey.
  for (std::int32_t page = 1; page < kPageCount; ++page) {
    // Page 1 starts one width across and page 2 two widths, at 320 and 640 on a view 320 wide.
    // Page 0 is left to makeBestList.
    scrollView_->addSubview(makeGlobalEmptyView(CGRect::make(static_cast<double>(page) * width, 0, width, pageHeight)));
  }

  // The stage and the category read here are the values userDataDidChange compares with later.
  // Without a stored user the category counts as 0.
  currentStage_ = Stage::defaultStage().currentZelvoStage();
  const auto user = ZelvoDB::defaultDatabase().getUserInfo();
  currentSubjectCategory_ = user ? user->subjectCategory() : 0;

  // Needs the scroll view, which gives the list its size and holds its view.
  makeBestList();
}

void QAMainController::makeBestList() {
  bestQListController_ = BaseThemableController::newInstance<AdaptableListController>();
  bestQListController_->setCellActionStyle(kCellActionStyle);
  // The blocks below are kept by a controller this screen owns, so they hold the screen weakly; a
  // strong capture would close a cycle and neither would be freed.
  auto weak = weakAs<QAMainController>();
  bestQListController_->setDataFetchBlock(
      [weak](AdaptableListController::PageFetched completion, std::int32_t, std::int32_t amount) {
        if (auto screen = weak.lock()) screen->fetchBestPage(completion, amount);
      });
  bestQListController_->setShouldFetchDataWhenPush(true);
  auto& adapter = bestQListController_->adapter();
  adapter.tableSetUp = [](UITableView& table) { registerCell<QAListCell>(table); };
  adapter.cellMaker = [weak](AdaptableListController& list, const NSIndexPath& indexPath, UITableView& table,
                             const json& problem) -> std::shared_ptr<platform::UITableViewCell> {
    auto screen = weak.lock();
    return screen ? screen->bestCell(list, indexPath, table, problem) : nullptr;
  };
  adapter.separatorInset = [](const NSIndexPath&, platform::UITableViewCell&) {
    return platform::UIEdgeInsets{0, kQAMainSeparatorSide, 0, kQAMainSeparatorSide};
  };

  // The list's rows stay white by night, so its footer keeps the day's grey.
  bestQListController_->setFooterTextColor(ColorTool::colorFromHex(kDayFooterGrey));
  // The usual order for a child controller: first the parent link, then its view into the
  // hierarchy, and last didMoveToParentViewController, which addChildViewController leaves to the
  // caller.
  addChildViewController(bestQListController_);
  bestQListController_->view()->setFrame(CGRect::make(0, 0, scrollView_->bounds().width(), scrollView_->bounds().height()));
  scrollView_->addSubview(bestQListController_->view());
  bestQListController_->didMoveToParentViewController(this);
}

// The place in the list is held by the cursor, so the page number that the data block receives is
// not passed on. A reply without a problem list ends in completion with false and leaves the
// cursor where it was.
void QAMainController::fetchBestPage(const AdaptableListController::PageFetched& completion, std::int32_t amount) {
  json params = {{"stage", Stage::defaultStage().getCurrentStageString().value_or("")},
                 {"sort_type", "2"},
                 {"limit", amount}};
  // Until a reply has supplied an id, the request goes out without a cursor.
  if (lastBestQCursorId_) params["cursor_id"] = *lastBestQCursorId_;
  auto weak = weakAs<QAMainController>();
  // Any readable page with a list of problems counts, whatever its "status".
  queryProblems(params, [weak, completion](const ProblemPage& page) {
    if (!page.problems) {
      completion(json(), false);
      return;
    }
    auto screen = weak.lock();
    // The cursor moves before completion runs, so a fetch started from inside completion already
    // continues from the new place. completion is called even when the screen has gone.
    if (auto id = lastProblemIdOf(*page.problems); screen && id) screen->lastBestQCursorId_ = *id;
    completion(json(*page.problems), true);
  });
}

std::shared_ptr<platform::UITableViewCell> QAMainController::bestCell(AdaptableListController& list,
                                                                      const NSIndexPath& indexPath, UITableView& tableView,
                                                                      const json& problem) {
  auto cell = dequeueCell<QAListCell>(tableView);
  ImageAsync::defaultImageLoader().setImage(cell->avatar(),
                                            platform::stringValue(platform::fieldOf(problem, "avatar_url")).value_or(""));
  cell->userNameLabel()->setText(platform::stringValue(platform::fieldOf(problem, "username")).value_or(""));
  auto content = cell->listContentView();
  // The content block remembers the row and section it was last configured for. A cell that comes
  // back to the same position skips the configuration below; the avatar and the name are set
  // either way.
  if (content->cachedRow() == indexPath.row && content->cachedSection() == indexPath.section) return cell;
  content->setCachedSection(indexPath.section);
  content->setCachedRow(indexPath.row);
  content->setDelegate(list.weakAs<CellUpdateDelegate>());
  // The block gets the table's width less 24, so 296 on a table 320 wide, and no limit on its
  // height.
  content->configContentWithTitle(platform::fieldOf(problem, "title"), platform::fieldOf(problem, "content"),
                                  platform::fieldOf(problem, "img_url"), false, true,
                                  {list.tableView()->bounds().width() - kContentSide, QAListContentView::kUnbounded});
  return cell;
}

void QAMainController::viewDidLayoutSubviews() {
  BaseThemableController::viewDidLayoutSubviews();
  // There is nothing to lay out until viewDidLoad has made the scroll view.
  if (!scrollView_) return;
  const double top = titlePageControl_->frame().maxY();
  const double width = view()->bounds().width();
  // What is left under the strip and above the bottom inset: a view 568 high with the strip ending
  // at 43 and an inset of 49 leaves 476.
  const double height = view()->bounds().height() - top - getBottomInset();
  scrollView_->setFrame(CGRect::make(0, top, width, height));
  scrollView_->setContentSize({kPageCount * width, height});
  // The list follows its page, or its last rows would hang below the screen.
  bestQListController_->view()->setFrame(CGRect::make(0, 0, width, height));
}

std::int64_t QAMainController::currentPageIndex() const {
  // Half a width is added before rounding down, so the index changes when the next page covers
  // half of the view: at a width of 320, offset 450 gives 610 / 320 and page 1, offset 500 gives
  // 660 / 320 and page 2. Without a width the answer is 0.
  const double width = scrollView_->frame().width();
  if (width <= 0) return 0;
  return static_cast<std::int64_t>(std::floor((scrollView_->contentOffset().x + width / 2) / width));
}

void QAMainController::titlePageControl(TitlePageControl&, std::int64_t position) {
  const CGRect frame = scrollView_->frame();
  // The strip is not touched here; the scrolling this starts marks the tab through
  // scrollViewDidScroll.
  scrollView_->scrollRectToVisible(
      CGRect::make(static_cast<double>(position) * frame.width(), 0, frame.width(), frame.height()), true);
}

void QAMainController::scrollViewDidScroll(platform::UIScrollView&) {
  // Follows the offset during an animated jump too, so going from the first tab to the third
  // passes over the second.
  titlePageControl_->switchToPosition(currentPageIndex());
}

void QAMainController::userDataDidChange(const json& change) {
  const auto key = platform::intValue(platform::fieldOf(change, "user_data_changed_key"));
  const auto value = platform::intValue(platform::fieldOf(change, "user_data_changed_new_value"));
  // Each key is compared with its own value from loading: if the stage was 2 then, a report of 2
  // is ignored and a report of 3 sets the flag.
  if ((key == UserDataKeyStage && value != currentStage_) ||
      (key == UserDataKeySubjectCategory && value != currentSubjectCategory_)) {
    needRefreshData_ = true;
  }
}

}  // namespace zelvo
