/*
 * Feeds a tree view from a hierarchy of nodes whose top, treeItem_, has no row of its own: an
 * empty item from the view stands for it, so its children form the first level. The node has to be
 * set before viewDidLoad, which reloads the tree once at its end, because the setter does not
 * reload. Counting, fetching and drawing rows work on the same shared nodes, and a tap on a leaf
 * ends in chapter_launch, which supplies the page to push.
 */
#include "src/curriculum/screens/sub_tree_controller.h"

#include "src/core/model/color_tool.h"
#include "src/curriculum/screens/chapter_launch.h"
#include "src/curriculum/screens/chapter_tree_cells.h"

namespace zelvo {

using platform::TreeView;
using platform::TreeViewItem;

namespace {
constexpr std::uint32_t kPageColor = 0xFFF5F5F5;
constexpr std::uint32_t kSubTreeBandBorder = 0xFFE6E6E6;
constexpr std::int64_t kRingState = 1;

// A null node and a node without a child list both count as 0, so callers need no check of their
// own.
std::int64_t childCount(const TreeItem* node) {
  return node && node->children() ? static_cast<std::int64_t>(node->children()->size()) : 0;
}
}  // namespace

void SubTreeController::viewDidLoad() {
  BaseThemeController::viewDidLoad();
  inStageThree_ = chapter_launch::inExamYear();
  treeView_ = std::make_shared<ZVTreeView>(getFrameForContent());
  auto self = sharedAs<SubTreeController>();
  treeView_->setDelegate(std::weak_ptr<platform::TreeViewDelegate>(self));
  treeView_->setDataSource(std::weak_ptr<platform::TreeViewDataSource>(self));
  auto& table = *treeView_->tableView();
  table.setSeparatorStyle(platform::UITableViewCellSeparatorStyle::None);
  const auto page = ColorTool::colorFromHex(kPageColor);
  view()->setBackgroundColor(page);
  treeView_->setBackgroundColor(page);
  if (table.backgroundView()) table.backgroundView()->setBackgroundColor(page);
  table.setLayoutMargins({});
  view()->addSubview(treeView_);
  registerCell<RootTreeCell>(table);
  registerCell<SubTreeChildCell>(table);
  treeView_->reloadData();
}

std::int64_t SubTreeController::treeViewNumberOfChildrenOfItem(TreeView&, const TreeViewItem& item) {
  if (!item) return childCount(treeItem_.get());
  return childCount(item.as<TreeItem>().get());
}

// The bounds check also covers a missing node, whose count is 0, so the child list is dereferenced
// only when it exists.
TreeViewItem SubTreeController::treeViewChildOfItem(TreeView&, std::int64_t index, const TreeViewItem& item) {
  auto node = item ? item.as<TreeItem>() : treeItem_;
  if (index < 0 || index >= childCount(node.get())) return {};
  return TreeViewItem((*node->children())[static_cast<std::size_t>(index)]);
}

std::shared_ptr<platform::UITableViewCell> SubTreeController::treeViewCellForItem(TreeView& treeView,
                                                                                  const TreeViewItem& item) {
  auto node = item.as<TreeItem>();
  if (!node) return std::make_shared<platform::UITableViewCell>();
  std::shared_ptr<platform::UITableViewCell> cell;
  platform::UILabel* title = nullptr;
  // Parents are compared by pointer: with treeItem_ over A over B, A gets the ringed band and B
  // the plain row. A copy of the node in treeItem_ would break the match.
  if (!node->parent() || node->parent() == treeItem_) {
    auto top = dequeueCell<RootTreeCell>(treeView);
    top->setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
    if (auto band = top->background()) roundChapterBand(*band, kSubTreeBandBorder);
    if (auto disc = top->stateView()) disc->setCurrentState(kRingState);
    title = top->title().get();
    cell = top;
  } else {
    auto child = dequeueCell<SubTreeChildCell>(treeView);
    title = child->title().get();
    cell = child;
  }
  cell->setLayoutMargins({});
  // An inset of the whole width hides the separator.
  cell->setSeparatorInset({0, cell->frame().width(), 0, 0});
  if (title) title->setText(node->content() ? node->content()->name() : std::nullopt);
  return cell;
}

// Builds and fills a whole cell just to measure it, so whatever treeViewCellForItem does also runs
// for each height query.
double SubTreeController::treeViewHeightForRowForItem(TreeView& treeView, const TreeViewItem& item) {
  return rowHeightOf(*treeViewCellForItem(treeView, item));
}

void SubTreeController::treeViewDidSelectRowForItem(TreeView&, const TreeViewItem& item) {
  auto node = item.as<TreeItem>();
  // A node with children opens or closes in the tree itself.
  if (!node || childCount(node.get()) > 0) return;
  // A leaf may carry no content; the chapter is then null and the course page gets no title.
  const CourseEntity* chapter = node->content().get();
  pushViewController(inStageThree_ ? chapter_launch::coursePage(chapter, chapter ? chapter->name() : std::nullopt)
                                   : chapter_launch::exercise(chapter, kemu_));
}

}  // namespace zelvo
