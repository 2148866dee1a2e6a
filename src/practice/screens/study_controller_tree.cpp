// The study tree by mode, its rows, the chapter strip's choice and the textbook dialog.
#include <cmath>

#include "platform/foundation/run_loop.h"
#include "platform/ui/label.h"
#include "platform/ui/tab_bar_controller.h"
#include "src/controls/overlay_support.h"
#include "src/core/model/color_tool.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/curriculum/course_proxy.h"
#include "src/curriculum/stage.h"
#include "src/curriculum/zelvo_kemu.h"
#include "src/frame/theme/theme.h"
#include "src/practice/screens/common_study_cell.h"
#include "src/practice/screens/study_banner_cell.h"
#include "src/practice/screens/study_controller.h"
#include "src/practice/screens/theme_image.h"

namespace zelvo {

using platform::CGRect;
using platform::TreeView;
using platform::TreeViewItem;

namespace {
// launchLeaf compares a leaf's name with this same text to recognise the added leaf, so both
// places must change together.
constexpr const char* kComprehensiveLeaf = "大题精选";
constexpr double kDialogLineGap = 20;

std::string nameOf(const TreeItem& node) {
  return node.content() ? node.content()->name().value_or("") : "";
}

bool hasChildren(const TreeItem& node) { return node.children() && !node.children()->empty(); }

// A chapter's name as the strip shows it: up to its first blank.
std::string beforeFirstBlank(const std::string& text) { return text.substr(0, text.find(' ')); }

// A null node and a node without a child list both count as 0, which lets callers use the result
// directly as the upper bound for an index.
std::int64_t childCount(const std::shared_ptr<TreeItem>& node) {
  return node && node->children() ? static_cast<std::int64_t>(node->children()->size()) : 0;
}

// Every group that has sections ends in a leaf practising the whole group.
void addComprehensiveLeaves(const std::shared_ptr<TreeItem>& root) {
  if (!root->children()) return;
  for (const auto& group : *root->children()) {
    // A group without sections is passed over; the code below calls back() on the sections, which
    // needs at least one.
    if (!hasChildren(*group)) continue;
    auto& sections = *group->children();
    auto leaf = std::make_shared<TreeItem>();
    // The parent link is what launchLeaf follows to find the group's name for the exercise title.
    leaf->setParent(group);
    // The new leaf sits beside the existing sections, so it takes the level of the last one.
    leaf->setLevel(sections.back()->level());
    leaf->setLastItemMark(true);
    auto content = std::make_shared<CourseEntity>();
    content->setName(std::string(kComprehensiveLeaf));
    content->setCourseName(nameOf(*group));
    leaf->setContent(std::move(content));
    // The end mark moves from the old last section to the new leaf, because drawRow uses it to
    // decide where the connecting line stops. This has to come before the push, after which back()
    // would be the new leaf itself.
    sections.back()->setLastItemMark(false);
    sections.push_back(std::move(leaf));
  }
}
}  // namespace

// The mode alone doesn't settle it: senior Chinese and English hide the strip even in textbook
// mode.
bool StudyController::textbookStripShown() const {
  return currentExerMode_ == StudyExerModeTextbook && titlePageControl_ && !titlePageControl_->isHidden();
}

// With a status bar of 20, for example, the inset is 64, plus kStripHeight when the rows start
// under the chapter strip.
double StudyController::treeTopInset(bool underStrip) const {
  return statusBarHeight_ + 44 + (underStrip ? kStripHeight : 0);
}

// The insets let rows scroll beneath the bars yet come to rest clear of them. Without a tab bar
// controller the bottom inset is 0.
void StudyController::applyTreeInsets(double top) {
  auto* tabs = tabBarController();
  const double bottom = tabs ? tabs->tabBar()->frame().height() : 0;
  treeView_->tableView()->setContentInset({top, 0, bottom, 0});
}

// Choosing the current mode again resets the navigation bar but neither rebuilds the tree nor
// loses the scroll position. A real change stores the mode, and the builders then read the cached
// subject and textbook.
void StudyController::switchExerMode(std::int32_t mode) {
  scalingNavigationBar(0);
  if (mode == currentExerMode_) return;
  currentExerMode_ = mode;
  ZelvoUserDefaults::insertValue(mode, kModuleTypeKey);
  // Minus the top inset is the resting position at the top of the list. The inset read here is
  // still the old mode's; the builder called below sets the new one.
  treeView_->tableView()->setContentOffset({0, -treeView_->tableView()->contentInset().top}, false);
  if (auto icon = getExerIconName(mode)) moduleIcon_->setImage(themeImageNamed(*icon));
  if (mode == StudyExerModeKnowledge) {
    buildKnowledgeTree();
  } else if (mode == StudyExerModeComprehensive) {
    buildComprehensiveTree();
  } else if (mode == StudyExerModeTextbook) {
    buildTextbookTree();
  }
  // The builders only replace the root and its rows, so the view needs this reload to ask for them
  // again.
  treeView_->reloadData();
}

// The subject's own title takes the place of a textbook name in the lookup. What is shown is the
// first child of the tree found, while allTreeItems_ keeps the whole tree.
void StudyController::buildKnowledgeTree() {
  applyTreeInsets(treeTopInset(false));
  titlePageControl_->setHidden(true);
  // Clearing the delegate along with hiding the strip keeps the strip from switching chapters
  // while another kind of tree is shown.
  titlePageControl_->setDelegate({});
  navigationTitleView_->animateHideSubtitle();
  auto root = CourseProxy::getInstance().getRootIdForCourse(cachedKemuString_, cachedKemuTitle_);
  allTreeItems_ = root ? CourseProxy::getInstance().getTreeByRootId(*root) : nullptr;
  // If the lookup fails or finds no children, the root is null and the list has no rows, not even
  // the banner.
  setRoot(childCount(allTreeItems_) > 0 ? allTreeItems_->children()->front()->copy() : nullptr);
  changeTitle(cachedKemuTitle_, "");
}

void StudyController::buildComprehensiveTree() {
  applyTreeInsets(treeTopInset(false));
  titlePageControl_->setHidden(true);
  titlePageControl_->setDelegate({});
  navigationTitleView_->animateHideSubtitle();
  // This tree comes from Stage instead of CourseProxy and is not kept in allTreeItems_, which
  // still holds what an earlier build left there.
  auto root = Stage::defaultStage().generateTreeForCourse(cachedKemuInt_);
  // The leaves must be in place before setRoot and the reload that follows, since the row counts
  // are taken from the child lists.
  if (root) addComprehensiveLeaves(root);
  setRoot(root);
  changeTitle(cachedKemuTitle_, "");
}

// Textbook mode has two layouts. Senior Chinese and English list the whole textbook at once
// without the strip; the other subjects show one chapter at a time, chosen by the strip's cursor.
void StudyController::buildTextbookTree() {
  auto root = CourseProxy::getInstance().getRootIdForCourse(cachedKemuString_, cachedMaterial_);
  allTreeItems_ = root ? CourseProxy::getInstance().getTreeByRootId(*root) : nullptr;
  if (cachedKemuInt_ == KemuGaozhongYuwen || cachedKemuInt_ == KemuGaozhongYingyu) {
    applyTreeInsets(treeTopInset(false));
    titlePageControl_->setHidden(true);
    titlePageControl_->setDelegate({});
    // A missing tree becomes an empty node here, so the banner row still appears. The branch below
    // passes null instead, which leaves the list empty.
    setRoot(allTreeItems_ ? allTreeItems_->copy() : std::make_shared<TreeItem>());
    changeTitle(cachedKemuTitle_, "");
  } else {
    applyTreeInsets(treeTopInset(true));
    titlePageControl_->setHidden(false);
    titlePageControl_->setDelegate(weakAs<ScrollTitlePageControlDelegate>());
    const std::int64_t chapters = childCount(allTreeItems_);
    // The cursor survives a rebuild, but the new textbook may be shorter: a cursor of 7 over 5
    // chapters goes back to 0. With no chapters it also becomes 0, and the check on chapters below
    // prevents indexing.
    if (titlePageControl_->cursorPosition() >= chapters) titlePageControl_->setCursorPosition(0);
    const std::int64_t cursor = titlePageControl_->cursorPosition();
    std::vector<std::string> titles;
    // The strip gets the name up to its first blank, or the whole name if it has none. The full
    // name still goes to changeTitle as the subtitle.
    for (std::int64_t i = 0; i < chapters; ++i) titles.push_back(beforeFirstBlank(nameOf(*(*allTreeItems_->children())[i])));
    titlePageControl_->setTitles(titles);
    titlePageControl_->setAllTitlesColor(themeColor(ThemeColor::BarText));
    // The strip's titles and its cursor are moved by separate calls, both to the same chapter; the
    // 0 places the cursor exactly on the page with no part of the way to the next.
    titlePageControl_->moveToItem(cursor, true);
    titlePageControl_->moveCursorToPage(cursor, 0);
    const auto chapter = chapters > 0 ? (*allTreeItems_->children())[static_cast<std::size_t>(cursor)] : nullptr;
    setRoot(chapter ? chapter->copy() : nullptr);
    changeTitle(cachedKemuTitle_, chapter ? nameOf(*chapter) : "");
  }
  // This lookup gives nothing when no textbook is stored, and that absence is what prompts the
  // dialog. The check runs on each textbook build, whichever layout was used above.
  if (!CourseProxy::getInstance().getCurrentMaterialNameByCourseNullable(cachedKemuString_)) scheduleTextbookDialog();
}

// The rows are the banner followed by the root's children, so a root with 3 children gives 4 rows
// and child i is at row i + 1. A null root clears the rows and leaves out the banner.
void StudyController::setRoot(std::shared_ptr<TreeItem> root) {
  rootTreeItem_ = std::move(root);
  rootRows_.clear();
  if (!rootTreeItem_) return;
  // The loop below dereferences the list, so a root without one gets an empty list first.
  if (!rootTreeItem_->children()) rootTreeItem_->setChildren(std::make_shared<TreeItemList>());
  // The banner's item wraps a string, not a TreeItem. Asking it for a TreeItem gives null, and the
  // tree callbacks recognise the banner row by that.
  rootRows_.push_back(TreeViewItem(std::make_shared<std::string>()));
  for (const auto& child : *rootTreeItem_->children()) rootRows_.push_back(TreeViewItem(child));
}

// An index outside the loaded chapters changes nothing. The strip's cursor isn't touched either;
// the caller moves it.
void StudyController::showChapter(std::int64_t index) {
  if (index < 0 || index >= childCount(allTreeItems_)) return;
  const auto& chapter = (*allTreeItems_->children())[static_cast<std::size_t>(index)];
  setRoot(chapter->copy());
  changeTitle(cachedKemuTitle_, nameOf(*chapter));
  treeView_->reloadData();
}

void StudyController::scrollTitlePageControl(ScrollTitlePageControl& control, const std::string&, std::int64_t index) {
  // Picking the chapter already under the cursor does nothing, so its rows aren't rebuilt and its
  // expanded groups stay as they are.
  if (index == control.cursorPosition()) return;
  showChapter(index);
  control.moveToItem(index, true);
  control.moveCursorToPage(index, 0);
  scalingNavigationBar(0);
}

std::int64_t StudyController::treeViewNumberOfChildrenOfItem(TreeView&, const TreeViewItem& item) {
  // An empty item means the top level, which is answered from rootRows_ so that the banner is
  // counted. The banner itself falls to the last line and has no children.
  if (!item) return static_cast<std::int64_t>(rootRows_.size());
  if (auto node = item.as<TreeItem>()) return childCount(node);
  return 0;
}

TreeViewItem StudyController::treeViewChildOfItem(TreeView&, std::int64_t index, const TreeViewItem& item) {
  // The range check covers the top level and nested nodes alike: an index out of range gives an
  // empty item.
  if (!item) {
    return index >= 0 && index < static_cast<std::int64_t>(rootRows_.size()) ? rootRows_[static_cast<std::size_t>(index)]
                                                                               : TreeViewItem();
  }
  auto node = item.as<TreeItem>();
  if (!node || index < 0 || index >= childCount(node)) return {};
  return TreeViewItem((*node->children())[static_cast<std::size_t>(index)]);
}

namespace {
// Dresses a row for its node: icon or dot by kind, lines to the neighbours, the exercise icon.
void drawRow(CommonStudyCell& cell, const TreeItem& node, const TreeItem* root, std::int32_t mode,
             const std::weak_ptr<ControlContainerDelegate>& tab) {
  auto res = Theme::defaultThemeManager().currentThemeRes();
  cell.setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
  auto icon = cell.expandIcon();
  auto dot = cell.expandMark();
  auto label = cell.contentLabel();
  auto top = cell.topSingleLine();
  auto bottom = cell.bottomSingleLine();
  auto separator = cell.separator();
  // Cells are reused, so each property that depends on the node or theme is set on every draw.
  // Without this reset a cell dimmed in night mode would stay dim.
  icon->setAlpha(1);
  // Both lines start hidden, and the block at the end shows those that this node's place in the
  // tree calls for. A node without a parent keeps them hidden.
  top->setHidden(true);
  bottom->setHidden(true);
  top->setBackgroundColor(themeColor(ThemeColor::Line));
  bottom->setBackgroundColor(themeColor(ThemeColor::Line));
  cell.setBackgroundColor(themeColor(ThemeColor::Panel));
  cell.contentView()->setBackgroundColor(themeColor(ThemeColor::Panel));
  label->setTextColor(themeColor(ThemeColor::Text));
  cell.setNormalColor(themeColor(ThemeColor::Text));
  cell.setHighlightColor(themeColor(ThemeColor::AccentFill));
  label->setText(nameOf(node));

  const auto parent = node.parent();
  // Top rows are the direct children of the current root, found by comparing pointers. The root
  // passed in must therefore be the one the rows were built from.
  const bool isTop = parent && parent.get() == root;
  const bool group = hasChildren(node);
  const bool night = res && res->resMode() == ThemeResModeNight;
  if (group) {
    // Top groups use bordered icons and deeper groups filled ones; minus means expanded and plus
    // collapsed.
    const char* name = isTop ? (node.expanded() ? "icon_minus_border" : "icon_plus_border")
                             : (node.expanded() ? "icon_minus_fill" : "icon_plus_fill");
    icon->setImage(themeImageNamed(name));
    icon->setBackgroundColor(themeColor(ThemeColor::Panel));
    if (night) icon->setAlpha(res->mixedAlpha());
    dot->setHidden(true);
  } else {
    icon->setImage(nullptr);
    icon->setBackgroundColor(platform::UIColor::clearColor());
    dot->setHidden(false);
    // A cell that hasn't been laid out may have a dot of height 0. The nominal side then gives the
    // radius, so the dot is round in either case.
    dot->layer().setCornerRadius(dot->frame().height() > 0 ? dot->frame().height() / 2 : CommonStudyCell::kDotSide / 2);
    dot->layer().setBackgroundColor(themeColor(ThemeColor::Text));
    dot->layer().setBorderColor(platform::UIColor::clearColor());
  }
  separator->setHidden(!isTop);
  separator->setBackgroundColor(themeColor(ThemeColor::Line));

  auto exer = cell.exerIcon();
  auto mark = cell.exerIconMark();
  // In knowledge mode only leaves carry the page icon, drawn as a template so that the accent tint
  // colours it. In the other modes groups and leaves both carry the pencil.
  if (mode == StudyExerModeKnowledge) {
    auto page = themeImageNamed("icon_exer_page");
    exer->setImage(group || !page ? nullptr : page->imageWithRenderingMode(platform::UIImageRenderingMode::AlwaysTemplate));
    exer->setTintColor(themeColor(ThemeColor::Accent));
  } else {
    exer->setImage(themeImageNamed("icon_exer_pencil"));
  }
  // Only a group needs the icon as a control of its own, since tapping a leaf's row already
  // launches the leaf. The group's course travels with the mark as its extra.
  if (mode != StudyExerModeKnowledge && group) {
    mark->setEnabled(true);
    mark->setDelegate(tab);
    mark->setExtra(node.content());
    mark->setSign("exerIcon");
  } else {
    // A reused cell may have served a group before, so its delegate, extra and opacity are cleared
    // too, not only the enabled state.
    mark->setEnabled(false);
    mark->setDelegate({});
    mark->setExtra({});
    mark->layer().setOpacity(1);
  }
  cell.setCachedLevel(node.level());

  if (parent) {
    if (isTop) {
      // A top row has no line above it, and its lower line appears only while children are listed
      // beneath it.
      bottom->setHidden(!node.expanded());
    } else {
      top->setHidden(false);
      // A branch counts as ending when the parent is the last of its siblings or is itself a top
      // row, where no line has to run on to the next top row.
      const bool parentEnds = parent->lastItemMark() || (parent->parent() && parent->parent().get() == root);
      // The lower line stops only at a collapsed last item whose parent's branch ends too. For
      // example, the last section of a top group has no line below it until it is expanded, while
      // the last item under a middle node that has later siblings keeps its line to reach them.
      bottom->setHidden(node.lastItemMark() && parentEnds && !node.expanded());
    }
  }
}
}  // namespace

std::shared_ptr<platform::UITableViewCell> StudyController::treeViewCellForItem(TreeView& treeView,
                                                                                const TreeViewItem& item) {
  auto node = item.as<TreeItem>();
  // The only item that isn't a TreeItem is the banner's, so a null node selects the banner row.
  if (!node) return makeBannerRow();
  auto cell = dequeueCell<CommonStudyCell>(treeView);
  drawRow(*cell, *node, rootTreeItem_.get(), currentExerMode_, weakAs<ControlContainerDelegate>());
  return cell;
}

double StudyController::treeViewHeightForRowForItem(TreeView&, const TreeViewItem& item) {
  // The banner row's height is the picture's; making a row for it would replace bannerCell.
  auto node = item.as<TreeItem>();
  if (!node) return StudyBannerCell::bannerHeight();
  // One row drawn for each in turn, rather than a row made for every row of the tree.
  if (!sizingCell_) sizingCell_ = ZVTableViewCell::cellForDefId<CommonStudyCell>();
  // The height is measured on a cell filled by the same drawRow as the visible one, so a change to
  // the drawing carries over to the height by itself.
  drawRow(*sizingCell_, *node, rootTreeItem_.get(), currentExerMode_, weakAs<ControlContainerDelegate>());
  return sizingCell_->getCellHeight();
}

bool StudyController::treeViewWillSelectRowForItem(TreeView& treeView, const TreeViewItem& item) {
  // Refusing the selection keeps the banner from being highlighted or passed on as a chosen row.
  if (!item.as<TreeItem>()) return false;
  if (auto cell = treeView.cellForItem(item)) cell->setHighlighted(true, true);
  return true;
}

void StudyController::treeViewDidSelectRowForItem(TreeView& treeView, const TreeViewItem& item) {
  treeView.deselectRowForItem(item, true);
  if (auto cell = treeView.cellForItem(item)) cell->setHighlighted(false, true);
  auto node = item.as<TreeItem>();
  // Only nodes without children launch from a row tap; a group is practised through its exercise
  // mark.
  if (node && !hasChildren(*node)) launchLeaf(*node);
}

void StudyController::treeViewWillExpandRowForItem(TreeView& treeView, const TreeViewItem& item) {
  // The offset is taken before the early return below, so treeViewDidExpandRowForItem doesn't
  // restore a position left from an earlier expansion.
  offsetBeforeExpanding_ = treeView.tableView()->contentOffset();
  auto node = item.as<TreeItem>();
  if (!node || !hasChildren(*node)) return;
  // The flag is set before the redraw because drawRow picks the icon and the lines from it. The
  // cell may be off screen, in which case only the flag changes and a later draw picks it up.
  node->setExpanded(true);
  if (auto cell = std::dynamic_pointer_cast<CommonStudyCell>(treeView.cellForItem(item))) {
    drawRow(*cell, *node, rootTreeItem_.get(), currentExerMode_, weakAs<ControlContainerDelegate>());
  }
}

void StudyController::treeViewDidExpandRowForItem(TreeView& treeView, const TreeViewItem&) {
  // Scrolls back to the place recorded just before the expansion, so opening a group doesn't leave
  // the list at another position.
  treeView.tableView()->setContentOffset(offsetBeforeExpanding_, true);
}

void StudyController::treeViewDidCollapseRowForItem(TreeView& treeView, const TreeViewItem& item) {
  auto node = item.as<TreeItem>();
  if (!node || !node->parent()) return;
  // As with expanding, the flag has to change first so that the redraw shows the plus icon and
  // drops the line below a top row.
  node->setExpanded(false);
  if (auto cell = std::dynamic_pointer_cast<CommonStudyCell>(treeView.cellForItem(item))) {
    drawRow(*cell, *node, rootTreeItem_.get(), currentExerMode_, weakAs<ControlContainerDelegate>());
  }
  const auto& table = *treeView.tableView();
  // Offset plus inset is the distance scrolled from the top: at rest with an inset of 64 the
  // offset is -64 and the sum 0. Collapsing can shorten the list, so when no more than a strip's
  // height remains scrolled, the navigation bar is reset.
  if (kStripHeight >= table.contentOffset().y + table.contentInset().top) scalingNavigationBar(0);
}

// The textbook dialog, a second after a build that found no stored textbook. Quick rebuilds
// each ask; only one dialog opens, and none once a textbook was stored meanwhile.
void StudyController::scheduleTextbookDialog() {
  // The weak reference keeps the waiting block from holding the screen alive; if the screen has
  // gone by then, the block does nothing.
  auto weak = weakAs<StudyController>();
  platform::RunLoop::main().dispatchAfter(kDialogDelay, [weak] {
    auto self = weak.lock();
    if (!self) return;
    if (self->iconDialogView_ && self->iconDialogView_->superview()) return;
    // The subject is read when the delay ends, so after a switch of subject the check concerns the
    // one now shown.
    if (CourseProxy::getInstance().getCurrentMaterialNameByCourseNullable(self->cachedKemuString_)) return;
    self->showTextbookDialog();
  });
}

// Both labels are sized to their text and centred on the wider one. With widths of 80 and 120, the
// subject starts at x 20, the textbook at 0, and the content is 120 wide.
std::shared_ptr<platform::UIView> StudyController::makeDialogContent() const {
  auto subject = std::make_shared<platform::UILabel>();
  subject->setFont(platform::UIFont::systemFontOfSize(16));
  subject->setTextColor(ColorTool::colorFromHex(0xFF4B4B4B));
  subject->setText(cachedKemuTitle_ + "教材");
  subject->setTextAlignment(platform::NSTextAlignment::Center);
  subject->sizeToFit();
  auto material = std::make_shared<platform::UILabel>();
  material->setFont(platform::UIFont::systemFontOfSize(14));
  material->setTextColor(ColorTool::colorFromHex(0xFF5C5C5C));
  material->setNumberOfLines(2);
  // The textbook named here comes from the plain lookup, not the nullable one that triggered the
  // dialog. The confirm handler uses this same lookup, so what it stores matches what is read
  // here.
  material->setText("默认" + CourseProxy::getInstance().getCurrentMaterialNameByCourse(cachedKemuString_).value_or(""));
  material->setTextAlignment(platform::NSTextAlignment::Center);
  material->sizeToFit();
  const double width = std::max(subject->frame().width(), material->frame().width());
  subject->setFrame(CGRect::make((width - subject->frame().width()) / 2, 0, subject->frame().width(), subject->frame().height()));
  const double materialTop = subject->frame().maxY() + kDialogLineGap;
  material->setFrame(CGRect::make((width - material->frame().width()) / 2, materialTop, material->frame().width(),
                                  material->frame().height()));
  auto content = std::make_shared<platform::UIView>(CGRect::make(0, 0, width, material->frame().maxY()));
  content->addSubview(subject);
  content->addSubview(material);
  return content;
}

void StudyController::showTextbookDialog() {
  // The dialog is kept in the member so that a later scheduled block can see that it is on screen
  // and give up.
  iconDialogView_ = IconDialogView::makeDialogWithIcon(platform::UIImage::imageNamed("icon_dialog_setting"),
                                                       makeDialogContent(), "确定", {"点此更改教材"});
  iconDialogView_->setDelegate(weakAs<IconDialogViewDelegate>());
  iconDialogView_->show();
}

void StudyController::iconDialogViewDidClickAtConfirmButton(IconDialogView& dialog) {
  // Confirming turns the default textbook into the stored choice for this subject; without a name
  // nothing is stored.
  if (auto material = CourseProxy::getInstance().getCurrentMaterialNameByCourse(cachedKemuString_)) {
    CourseProxy::getInstance().setMaterialName(*material, cachedKemuString_, true);
  }
  dialog.dismiss();
}

void StudyController::iconDialogViewDidClickExtraButtonAtPosition(IconDialogView& dialog, std::int32_t) {
  dialog.dismiss();
  // The default is stored here too, before the list opens, so leaving the list without choosing
  // still leaves the subject with a textbook.
  if (auto material = CourseProxy::getInstance().getCurrentMaterialNameByCourse(cachedKemuString_)) {
    CourseProxy::getInstance().setMaterialName(*material, cachedKemuString_, true);
  }
  auto weak = weakAs<StudyController>();
  // The list opens after a delay, once the dialog has been told to dismiss, and the weak reference
  // covers a screen that goes away in between.
  platform::RunLoop::main().dispatchAfter(kTextbookListDelay, [weak] {
    auto self = weak.lock();
    if (!self) return;
    self->openTextbookList();
    // A roll-down menu may still be attached to the screen; it is closed after the list has been
    // started.
    if (self->studyRollDown_ && self->studyRollDown_->superview()) self->studyRollDown_->dismiss();
  });
}

}  // namespace zelvo
