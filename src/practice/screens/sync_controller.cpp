/*
 * Shows a subject's textbook as swipeable pages, one per chapter, under a blue strip of chapter
 * names, with a title that opens a menu of subjects. The strip, the pages and their tables all
 * read currentRootTree_ and share its chapter order, so one index means the same chapter in each.
 * A chosen subject sets the navigation title and loads a new tree; the title is also where the
 * current subject is read back from when a section is opened. In the exam year inStageThree_ hides
 * the strip, switches to textbooks named after the subject and opens course pages instead of
 * exercises, so it must be set before the layout and lookups that depend on it.
 */
#include "src/practice/screens/sync_controller.h"

#include <cmath>

#include "platform/foundation/json_values.h"
#include "platform/foundation/utf16_text.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "src/controls/ui_data_gesture_recognizer.h"
#include "src/controls/zv_table_view.h"
#include "src/core/model/color_tool.h"
#include "src/curriculum/course_proxy.h"
#include "src/curriculum/screens/chapter_launch.h"
#include "src/curriculum/screens/chapter_tree_cells.h"
#include "src/curriculum/screens/sub_tree_controller.h"
#include "src/curriculum/stage.h"
#include "src/curriculum/zelvo_kemu.h"

namespace zelvo {

using nlohmann::json;
using platform::CGRect;
using platform::NSIndexPath;
using platform::UITableView;

namespace {
// These three belong together: they describe the subject and textbook loaded on opening and again
// when the exam-year state changes.
constexpr const char* kStartKemu = "gaozhongshuxue";
constexpr const char* kStartTitle = "数学";
constexpr const char* kStartTextbook = "人教A版";
constexpr std::uint32_t kSyncBlue = 0x0099FE;
constexpr std::uint32_t kPageColor = 0xFFF5F5F5;
constexpr std::uint32_t kBandBorder = 0xFFDDDDDD;
constexpr double kSyncTitleWidth = 200;
constexpr double kSyncTitleHeight = 30;
constexpr double kSyncArrowSide = 10;
// This is the arrow's side of 10 plus the gap of 4, so a change to either has to be made here as
// well.
constexpr double kArrowRoom = 14;
constexpr double kArrowGap = 4;
// The arrow's first place leaves 12 points of height for it, later places 10.
constexpr double kFirstArrowHeightRoom = 12;

std::string nodeName(const TreeItem& node) { return node.content() ? node.content()->name().value_or("") : ""; }

std::int64_t childCount(const TreeItem* node) {
  return node && node->children() ? static_cast<std::int64_t>(node->children()->size()) : 0;
}

// Names keep the order of the chapters, and a chapter without a name still adds an empty entry.
// Leaving one out would shift the strip against the pages.
std::vector<std::string> chapterNames(const TreeItem& tree) {
  std::vector<std::string> names;
  if (tree.children()) {
    for (const auto& chapter : *tree.children()) names.push_back(nodeName(*chapter));
  }
  return names;
}

// An unknown subject, a missing table and a title that isn't a string all give "".
std::string chineseNameOf(std::int64_t subject) {
  auto table = Stage::defaultStage().getCoursesAndSubjects();
  if (!table) return "";
  auto entry = table->find(subject);
  if (entry == table->end()) return "";
  const auto& title = platform::fieldOf(entry->second, "kemu_title");
  return title.is_string() ? platform::stringValue(title).value_or("") : "";
}
}  // namespace

void SyncController::viewDidLoad() {
  BaseThemeController::viewDidLoad();
  // The exam-year state comes first because the starting textbook, the strip's visibility and the
  // swipe view's frame all depend on it.
  inStageThree_ = chapter_launch::inExamYear();

  titleView_ = std::make_shared<platform::UIView>(CGRect::make(0, 0, kSyncTitleWidth, kSyncTitleHeight));
  titleViewTitle_ = std::make_shared<platform::UILabel>(titleView_->bounds());
  titleViewTitle_->setText(std::string(kStartTitle));
  titleViewTitle_->setTextAlignment(platform::NSTextAlignment::Center);
  titleViewTitle_->setTextColor(platform::UIColor::whiteColor());
  titleViewImage_ = std::make_shared<platform::UIImageView>(platform::UIImage::imageNamed("actionbar_down_arrow"));
  titleViewImage_->setContentMode(platform::UIViewContentMode::ScaleAspectFit);
  titleView_->addSubview(titleViewTitle_);
  titleView_->addSubview(titleViewImage_);
  // The layout measures the label, so the text must already be set. The title observation starts
  // only in viewWillAppear and can't do this first layout.
  layoutTitle(kFirstArrowHeightRoom);
  UIDataGestureRecognizer::addGestureForView(*titleView_, lifeToken(), [this](UIDataGestureRecognizer&) { titleClick(); });
  setTitle(std::string(kStartTitle));
  navigationItem().setTitleView(titleView_);

  // The tree is loaded before the strip and the swipe view, which take their names and page count
  // from it.
  currentRootTree_ = treeOf(kStartKemu, startTextbook());

  auto self = sharedAs<SyncController>();
  titlePageControl_ = std::make_shared<ScrollTitlePageControl>(
      currentRootTree_ ? chapterNames(*currentRootTree_) : std::vector<std::string>{},
      CGRect::make(0, 0, view()->frame().width(), kStripHeight));
  titlePageControl_->setBackgroundColor(ColorTool::colorFromHex(kSyncBlue));
  titlePageControl_->setDelegate(std::weak_ptr<ScrollTitlePageControlDelegate>(self));
  view()->addSubview(titlePageControl_);
  titlePageControl_->setHidden(inStageThree_);

  swipeView_ = std::make_shared<ZVSwipeView>();
  // The frame is set before the first reload because new pages take their size from the swipe
  // view's bounds.
  placeSwipeView();
  swipeView_->setDataSource(std::weak_ptr<ZVSwipeViewDataSource>(self));
  swipeView_->setDelegate(std::weak_ptr<ZVSwipeViewDelegate>(self));
  swipeView_->setAlignment(ZVSwipeViewAlignmentCenter);
  swipeView_->setPagingEnabled(true);
  swipeView_->setItemsPerPage(1);
  swipeView_->setTruncateFinalPage(true);
  swipeView_->setBackgroundColor(platform::UIColor::clearColor());
  view()->addSubview(swipeView_);
  // Comes after the data source and the page settings, since loading calls back into this
  // controller for the pages.
  swipeView_->reloadData();

  view()->setBackgroundColor(ColorTool::colorFromHex(kPageColor));
}

void SyncController::viewWillAppear(bool animated) {
  BaseThemeController::viewWillAppear(animated);
  const bool examYear = chapter_launch::inExamYear();
  if (examYear != inStageThree_) {
    // The exam year changed meanwhile: back to senior maths from the textbook that now applies.
    inStageThree_ = examYear;
    titleViewTitle_->setText(std::string(kStartTitle));
    setTitle(std::string(kStartTitle));
    // If no tree is found for the starting subject, the current pages stay as they are, though the
    // title and layout have already changed.
    if (auto tree = treeOf(kStartKemu, startTextbook())) showTree(tree);
    // Without the strip the pages move up to the top, so the frame has to follow the new exam-year
    // state.
    placeSwipeView();
    titlePageControl_->setHidden(inStageThree_);
  }
  // Appearing again before disappearing keeps the one observation.
  if (!titleObservation_.isActive()) {
    // Other code only needs to set the title: this copies it into the custom label and centres
    // label and arrow again, as their widths depend on the text.
    titleObservation_ = platform::observeKey(sharedNavigationItem(), "title", [this] {
      titleViewTitle_->setText(navigationItem().title());
      layoutTitle(kSyncArrowSide);
    });
  }
}

void SyncController::viewDidDisappear(bool animated) {
  BaseThemeController::viewDidDisappear(animated);
  // Ending the observation here is what lets the isActive check start a new one at the next
  // appearance.
  titleObservation_.end();
}

// The subject isn't stored separately but derived from the navigation title, so the title has to
// remain a subject's name. A missing title is looked up as "".
std::string SyncController::shownKemu() const {
  return ZelvoKemu::getKemuFromChinese(sharedNavigationItem()->title().value_or(""));
}

// In the exam year the subject's own name serves as the textbook name, the same rule as in
// textbookOf.
std::string SyncController::startTextbook() const { return inStageThree_ ? kStartTitle : kStartTextbook; }

std::optional<std::string> SyncController::textbookOf(const std::string& chineseName) const {
  // A student in the exam year reads the all-in-one textbook named after the subject.
  if (inStageThree_) return chineseName;
  return CourseProxy::getInstance().getCurrentMaterialNameByCourse(ZelvoKemu::getKemuFromChinese(chineseName));
}

// The lookup has two steps, from subject and textbook to a root id and from there to a tree. A
// failed first step gives null.
std::shared_ptr<TreeItem> SyncController::treeOf(const std::string& kemu, const std::optional<std::string>& textbook) {
  auto root = CourseProxy::getInstance().getRootIdForCourse(kemu, textbook);
  return root ? CourseProxy::getInstance().getTreeByRootId(*root) : nullptr;
}

bool SyncController::showTree(std::shared_ptr<TreeItem> tree) {
  // The tree has to be stored before the reload, because the swipe view's callbacks count and fill
  // the pages from it.
  currentRootTree_ = std::move(tree);
  if (childCount(currentRootTree_.get()) == 0) return false;
  // Pages and strip titles are refreshed together, so an index from either one refers to the new
  // chapters.
  swipeView_->reloadData();
  titlePageControl_->setTitles(chapterNames(*currentRootTree_));
  return true;
}

void SyncController::placeSwipeView() {
  const CGRect f = getFrameWithNavigation(true, true);
  // The strip takes the top kStripHeight points when shown; the pages start below it and lose the
  // same height.
  const double top = inStageThree_ ? 0 : kStripHeight;
  swipeView_->setFrame(CGRect::make(0, top, f.width(), f.height() - top));
}

// Label and arrow are centred as one unit. A label 40 wide and 20 high starts at x 73, y 5, and
// the arrow at x 117, ending at 127, which leaves 73 points on both sides. The argument only
// shifts the arrow vertically: 10 puts it at y 10, 12 at y 9.
void SyncController::layoutTitle(double arrowHeightRoom) {
  titleViewTitle_->sizeToFit();
  CGRect label = titleViewTitle_->frame();
  label.origin = {(kSyncTitleWidth - kArrowRoom - label.width()) * 0.5, (kSyncTitleHeight - label.height()) * 0.5};
  titleViewTitle_->setFrame(label);
  titleViewImage_->setFrame(CGRect::make(label.maxX() + kArrowGap, (kSyncTitleHeight - arrowHeightRoom) * 0.5, kSyncArrowSide,
                                         kSyncArrowSide));
}

std::int64_t SyncController::numberOfItemsInZVSwipeView(ZVSwipeView&) { return childCount(currentRootTree_.get()); }

std::shared_ptr<platform::UIView> SyncController::viewForItemAtIndex(ZVSwipeView& swipeView, std::int64_t index,
                                                                     std::shared_ptr<platform::UIView> reusingView) {
  // A recycled page already has its data source, delegate and cell registration, so it only needs
  // the new chapter index. The index goes in before the reload because chapterOf reads it to find
  // the rows.
  if (auto page = std::dynamic_pointer_cast<ZVTableView>(reusingView)) {
    page->setExtraData({{"index", index}});
    page->reloadData();
    return page;
  }
  auto page = std::make_shared<ZVTableView>(CGRect{{}, swipeView.bounds().size}, platform::UITableViewStyle::Plain);
  auto self = sharedAs<SyncController>();
  page->setDataSource(std::weak_ptr<platform::UITableViewDataSource>(self));
  page->setDelegate(std::weak_ptr<platform::UITableViewDelegate>(self));
  page->setExtraData({{"index", index}});
  page->setBackgroundColor(platform::UIColor::clearColor());
  // No separators below the last row.
  page->setTableFooterView(std::make_shared<platform::UIView>(CGRect{}));
  page->setLayoutMargins({});
  // The cell type is registered before the reload, which may ask for cells straight away.
  registerCell<RootTreeCell>(*page);
  page->reloadData();
  return page;
}

void SyncController::zvSwipeViewDidScroll(ZVSwipeView& swipeView) {
  const double x = swipeView.scrollView()->contentOffset().x;
  const double width = platform::UIScreen::mainScreen().bounds().width();
  if (width <= 0) return;
  // Splits the offset into whole pages and the part of the next one. At x 500 with a width of 375
  // the page is 1 and 125 points remain, so the strip's cursor stands a third of the way from
  // chapter 1 to chapter 2.
  const double within = std::trunc(std::fmod(x, width));
  titlePageControl_->moveCursorToPage(static_cast<std::int64_t>(x / width), within / width);
}

void SyncController::followPage(ZVSwipeView& swipeView) {
  const double width = platform::UIScreen::mainScreen().bounds().width();
  if (width <= 0) return;
  // The division is cut down to a whole page, so the title only advances once a page boundary is
  // reached: 700 over a width of 375 is still page 1, 750 is page 2.
  titlePageControl_->moveToItem(static_cast<std::int64_t>(swipeView.scrollView()->contentOffset().x / width), true);
}

void SyncController::scrollTitlePageControl(ScrollTitlePageControl&, const std::string&, std::int64_t index) {
  // Only the pages are moved here; the strip's cursor follows through zvSwipeViewDidScroll as the
  // offset changes.
  swipeView_->scrollToItemAtIndex(index, 0);
}

std::shared_ptr<TreeItem> SyncController::chapterOf(const UITableView& tableView) const {
  const auto* page = dynamic_cast<const ZVTableView*>(&tableView);
  if (!page || childCount(currentRootTree_.get()) == 0) return nullptr;
  // Each page's table shares this controller as its data source, and the index stored with the
  // page is what tells them apart. A missing or non-numeric index becomes -1 and is refused below.
  const auto& sent = platform::fieldOf(page->extraData(), "index");
  const std::int64_t index = sent.is_number() ? platform::integerValue(sent) : -1;
  if (index < 0 || index >= childCount(currentRootTree_.get())) return nullptr;
  return (*currentRootTree_->children())[static_cast<std::size_t>(index)];
}

std::shared_ptr<TreeItem> SyncController::sectionAt(const UITableView& tableView, const NSIndexPath& indexPath) const {
  auto chapter = chapterOf(tableView);
  // The row is checked against the current tree, so a row beyond the chapter's sections gives null
  // instead of reading past the list.
  if (!chapter || indexPath.row < 0 || indexPath.row >= childCount(chapter.get())) return nullptr;
  return (*chapter->children())[static_cast<std::size_t>(indexPath.row)];
}

std::int64_t SyncController::tableViewNumberOfRowsInSection(UITableView& tableView, std::int64_t) {
  return childCount(chapterOf(tableView).get());
}

std::shared_ptr<platform::UITableViewCell> SyncController::tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                                         const NSIndexPath& indexPath) {
  auto cell = dequeueCell<RootTreeCell>(tableView);
  cell->setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
  if (auto band = cell->background()) roundChapterBand(*band, kBandBorder);
  auto section = sectionAt(tableView, indexPath);
  // A row without a section clears the text, so a reused cell can't show the name of its former
  // section.
  if (auto title = cell->title()) title->setText(section ? std::optional<std::string>(nodeName(*section)) : std::nullopt);
  if (auto icon = cell->icon()) icon->setHidden(false);
  if (auto disc = cell->stateView()) disc->setHidden(true);
  cell->setLayoutMargins({});
  // The second value is the left inset. At the full width of the cell it pushes the separator out
  // of sight.
  cell->setSeparatorInset({0, cell->frame().width(), 0, 0});
  return cell;
}

double SyncController::tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  // The height is measured on a fully prepared cell, so building a cell must stay free of effects
  // beyond the cell itself: it also runs for measuring.
  return rowHeightOf(*tableViewCellForRowAtIndexPath(tableView, indexPath));
}

void SyncController::tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  auto section = sectionAt(tableView, indexPath);
  if (!section) return;
  const std::string name = nodeName(*section);
  // A section with children opens its own tree in either state. Only a section without children
  // depends on the exam year, giving a course page then and an exercise otherwise.
  if (childCount(section.get()) > 0) {
    auto subTree = std::make_shared<SubTreeController>();
    subTree->setTreeItem(section);
    subTree->setTitleString(name);
    subTree->setSubjectTitle(name);
    // The subject is taken from the title at the moment of the tap and handed on, as the next
    // screen has a title of its own, the section's name.
    subTree->setKemu(shownKemu());
    pushViewController(subTree);
  } else if (inStageThree_) {
    pushViewController(chapter_launch::coursePage(section->content().get(), name));
  } else {
    pushViewController(chapter_launch::exercise(section->content().get(), shownKemu()));
  }
}

void SyncController::titleClick() {
  showDimBackgroundAnimated(true, true);
  auto table = Stage::defaultStage().getCoursesAndSubjects();
  std::vector<RollItem> items;
  // menuSubjects_ runs parallel to the menu items, so that the position reported by the menu leads
  // back to a subject. It is emptied first, or positions would point at an earlier menu's
  // subjects.
  menuSubjects_.clear();
  for (std::int64_t subject : Stage::defaultStage().getAllCourses().value_or(std::vector<std::int64_t>{})) {
    const std::string title = chineseNameOf(subject);
    const auto textbook = textbookOf(title);
    platform::NSAttributedString label(title);
    // In the exam year the textbook is named after the subject, so the menu shows the name once
    // instead of repeating it.
    if (textbook && *textbook != title) {
      label = platform::NSAttributedString(title + "|" + *textbook);
      // The blue range covers the bar and the textbook name, counted in UTF-16 units as attributed
      // strings are, not in bytes. For "数学|人教A版" it starts at 2 and is 4 + 1 = 5 long.
      label.addAttributes(platform::TextAttributes{}.withForegroundColor(ColorTool::colorFromHex(kSyncBlue)),
                          {platform::utf16Length(title), platform::utf16Length(*textbook) + 1});
    }
    // A subject without a tree for its textbook is left out. The skip comes before both additions
    // below, so items and menuSubjects_ stay the same length.
    if (!CourseProxy::getInstance().getRootIdForCourse(ZelvoKemu::getStringKemu(static_cast<std::int32_t>(subject)),
                                                       textbook)) {
      continue;
    }
    items.emplace_back(ZelvoKemu::getStringKemuWithOutTitle(static_cast<std::int32_t>(subject)) + "_item", label);
    menuSubjects_.push_back(subject);
  }
  auto* navigation = navigationController();
  // Without a navigation controller the bar counts as 0 high and the menu is anchored at y 20.
  const double barHeight = navigation ? navigation->navigationBar()->frame().height() : 0;
  rollDownWidget_ = RollDown::makeWithAnchorPoint({0, barHeight + 20}, items, kMenuItemHeight,
                                                  weakAs<RollDownDelegate>());
}

void SyncController::onRollDown(RollDown& rollDown, std::int64_t position) {
  // A position outside the listed subjects changes nothing, but the menu is still dismissed below.
  if (position >= 0 && position < static_cast<std::int64_t>(menuSubjects_.size())) {
    const std::string title = chineseNameOf(menuSubjects_[static_cast<std::size_t>(position)]);
    // Choosing the subject already shown doesn't reload it, so the current page stays where it is.
    if (title != navigationItem().title()) {
      // The title change also updates the title label through the observation and changes what
      // shownKemu returns from here on.
      setTitle(title);
      if (auto tree = treeOf(ZelvoKemu::getKemuFromChinese(title), textbookOf(title))) showTree(tree);
    }
  }
  rollDown.dismissRollDownMenuWithCompletion();
}

// Takes away the dimmed background that titleClick put up, tied to the menu's dismissal and not to
// a choice being made.
void SyncController::rollDownWillDismiss(RollDown&) { dismissDimBackgroundAnimated(true); }

}  // namespace zelvo
