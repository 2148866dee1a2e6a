// The home screen's life, its header picture, its title and the subject menu.
#include "src/practice/screens/home_controller.h"

#include <numbers>
#include <random>

#include "platform/foundation/json_values.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "platform/ui/tab_bar_controller.h"
#include "src/controls/common_cells.h"
#include "src/controls/ui_data_gesture_recognizer.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/color_tool.h"
#include "src/core/model/date_tool.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/curriculum/stage.h"
#include "src/curriculum/zelvo_kemu.h"
#include "src/frame/theme/theme.h"
#include "src/practice/exercise_stats.h"
#include "src/practice/favorite_proxy.h"
#include "src/practice/screens/home_controller_cells.h"
#include "src/practice/talk_proxy.h"

namespace zelvo {

using nlohmann::json;
using platform::CGRect;

namespace {
constexpr std::int32_t kTalksAndArticles = TalkProxy::kTalks | TalkProxy::kArticles;
// The picture files are numbered from 1, so the draw covers l_menu_pic1.png to l_menu_pic11.png.
// Raising this count needs a matching image file.
constexpr int kHeaderPictures = 11;
// At rest the picture reaches 25 points into the list below the header; pulled, it grows.
constexpr double kPictureReach = 302;
constexpr double kHomeTitleHeight = 30;
constexpr double kArrowSide = 10;
// Serves twice: as the arrow's frame top and as the target of the bob on position.y. A layer's
// position is by default its centre, so a 10-point arrow with its top at 27 rests at 32 and bobs
// between 32 and 27.
constexpr double kArrowTop = 27;
constexpr double kBobDuration = 0.3;
// Also the delay before the bob starts again after the menu closes, so a change here keeps the two
// in step.
constexpr double kTurnDuration = 0.2;
constexpr std::uint32_t kBlue = 0x0099FE;
constexpr std::uint32_t kNightBar = 0x343434;
constexpr const char* kRotateKey = "rotate";
// Used both as the animated key path and as the name under which the bob is added to the layer.
constexpr const char* kBobKey = "position.y";

// The generator is static, so it is seeded once and later calls continue its sequence. Both bounds
// are inclusive, and two draws in a row can give the same picture.
std::string headerPictureName() {
  static std::mt19937 generator{std::random_device{}()};
  return "l_menu_pic" + std::to_string(std::uniform_int_distribution<int>(1, kHeaderPictures)(generator)) + ".png";
}

// With no stored user the year is 0.
std::int32_t storedExamYear() {
  const auto user = ZelvoDB::defaultDatabase().getUserInfo();
  return user ? static_cast<std::int32_t>(user->targetYear()) : 0;
}

// Decides whether the third entry exists: stage 0 has it in any year, other stages only when the
// user's exam year equals the current one from DateTool.
bool knowledgePractice(std::int32_t stage, std::int32_t year) {
  return stage == 0 || year == DateTool::getCurrentYearForCEE();
}

std::int64_t mathsOfStage(std::int32_t stage) { return stage == 0 ? KemuChuzhongShuxue : KemuGaozhongShuxue; }

// Looking up a key in a JSON null or other non-object finds nothing, so callers can pass the null
// of groupOf directly and get an empty string. A value that is not a string gives the same.
std::string textAt(const json& object, const char* key) {
  auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : "";
}

// The presence of the key decides; its value is not read.
bool hidesCollection(const json& group) { return group.is_object() && group.contains("hideCollection"); }

std::vector<std::int64_t> stageSubjects() {
  return Stage::defaultStage().getAllCourses().value_or(std::vector<std::int64_t>{});
}

// A missing table or subject gives an empty object, so titleClick reads empty texts from it and
// finds no groups.
json subjectEntry(std::int64_t subject) {
  auto table = Stage::defaultStage().getCoursesAndSubjects();
  if (!table) return json::object();
  auto entry = table->find(subject);
  return entry != table->end() ? entry->second : json::object();
}

std::shared_ptr<RollTreeItem> menuItem(std::string icon, std::string label) {
  auto item = std::make_shared<RollTreeItem>();
  item->setContent(std::make_shared<RollItem>(std::move(icon), std::move(label)));
  return item;
}
}  // namespace

// The order matters: viewWillAppear and titleChanged remove the long items by position, as index
// 1. A count of 3 therefore means that the knowledge entry is present and nothing is hidden, while
// 2 is either a list without knowledge practice or one with the long items taken out.
std::vector<json> HomeController::entriesFor(std::int32_t stage, std::int32_t year) {
  std::vector<json> entries{{{"title", "高频考题"}, {"image", "home_icon_frequent_problems.png"}},
                            {{"title", "大题精选"}, {"image", "home_icon_problems_collection.png"}}};
  if (knowledgePractice(stage, year)) {
    entries.push_back({{"title", "知识点练习"}, {"image", "home_icon_knowledge_practice.png"}});
  }
  return entries;
}

// An index outside the list falls back to the first subject, and an empty list gives 0. With six
// subjects, index 7 gives the same answer as index 0.
std::int64_t HomeController::subjectAt(std::int64_t index) const {
  const auto subjects = stageSubjects();
  if (index < 0 || index >= static_cast<std::int64_t>(subjects.size())) return subjects.empty() ? 0 : subjects.front();
  return subjects[static_cast<std::size_t>(index)];
}

// Returns JSON null when the subject has no group array or the index is outside it. textAt turns
// that null into an empty text and hidesCollection into false.
json HomeController::groupOf(std::int64_t subject, std::int64_t group) {
  auto groups = Stage::defaultStage().getSubjectsByCourses(subject);
  if (!groups || !groups->is_array() || group < 0 || group >= static_cast<std::int64_t>(groups->size())) return nullptr;
  return platform::elementOf(*groups, static_cast<std::size_t>(group));
}

void HomeController::viewDidLoad() {
  BaseThemeController::viewDidLoad();
  talks_ = TalkProxy::getNextTalk(kTalksAndArticles);
  preStage_ = Stage::defaultStage().currentZelvoStage();
  preCategory_ = ZelvoUserDefaults::getSubjectCategory();
  currentYear_ = storedExamYear();
  datas_ = entriesFor(preStage_, currentYear_);
  // This copy is left alone when datas_ loses the long items, and titleChanged takes them from
  // here when they return.
  entireDatas_ = datas_;

  const CGRect bounds = view()->frame();
  headerBackground_ = std::make_shared<platform::UIImageView>(platform::UIImage::imageNamed(headerPictureName()));
  headerBackground_->setFrame(CGRect::make(0, 0, bounds.width(), kHeaderPictureHeight));
  headerBackground_->setContentMode(platform::UIViewContentMode::ScaleAspectFill);
  // Aspect fill scales the image past the frame on one axis, so without clipping the surplus would
  // be drawn outside the header.
  headerBackground_->setClipsToBounds(true);
  // Added before the table so that it lies beneath it; the table's clear background lets it show.
  view()->addSubview(headerBackground_);

  auto* navigation = navigationController();
  // Bars that are absent count as 0. A frame 667 high with a 44-point navigation bar and a
  // 49-point tab bar leaves a table of 667 - 44 - 49 - 20 = 554.
  const double barHeight = navigation ? navigation->navigationBar()->frame().height() : 0;
  const double tabHeight = tabBarController() ? tabBarController()->tabBar()->frame().height() : 0;
  tableView_ = std::make_shared<platform::UITableView>(
      CGRect::make(bounds.minX(), bounds.minY(), bounds.width(), bounds.height() - barHeight - tabHeight - 20),
      platform::UITableViewStyle::Plain);
  tableView_->setRowHeight(platform::UITableViewAutomaticDimension);
  tableView_->setEstimatedRowHeight(44);
  auto self = sharedAs<HomeController>();
  // The controller owns the table, so the table gets weak references back; strong ones would form
  // a cycle and keep both alive.
  tableView_->setDelegate(std::weak_ptr<platform::UITableViewDelegate>(self));
  tableView_->setDataSource(std::weak_ptr<platform::UITableViewDataSource>(self));
  tableView_->setBackgroundColor(platform::UIColor::clearColor());
  view()->setBackgroundColor(platform::UIColor::whiteColor());
  tableView_->setLayoutMargins({});
  tableView_->setSeparatorInset({});
  view()->addSubview(tableView_);
  registerCell<HomeControllerHeaderCell>(*tableView_);
  registerCell<HomeControllerCommonCell>(*tableView_);
  registerCell<HomeControllerFooterCell>(*tableView_);
  registerCell<CommonEmptyCell>(*tableView_);

  // Each load overwrites the stored choice with the stage's maths and group 0, the same group the
  // title below is built from.
  const std::int64_t maths = mathsOfStage(preStage_);
  ZelvoUserDefaults::setCurrentCourse(maths);
  ZelvoUserDefaults::setCurrentSubjectById(0);

  const double screenWidth = platform::UIScreen::mainScreen().bounds().width();
  titleView_ = std::make_shared<platform::UIView>(CGRect::make(0, 0, screenWidth, kHomeTitleHeight));
  titleViewTitle_ = std::make_shared<platform::UILabel>(titleView_->bounds());
  titleViewTitle_->setTextAlignment(platform::NSTextAlignment::Center);
  titleViewTitle_->setTextColor(platform::UIColor::whiteColor());
  titleViewTitle_->setText(ZelvoKemu::getChineseKemu(static_cast<std::int32_t>(maths)).value_or("") + " | " +
                           textAt(groupOf(maths, 0), "subject_title"));
  FavoriteProxy::defaultProxy().syncFromServer(static_cast<std::int32_t>(maths));
  titleViewImage_ = std::make_shared<platform::UIImageView>(platform::UIImage::imageNamed("actionbar_down_arrow"));
  titleViewImage_->setFrame(CGRect::make((screenWidth - kArrowSide) * 0.5, kArrowTop, kArrowSide, kArrowSide));
  titleViewImage_->setContentMode(platform::UIViewContentMode::ScaleAspectFit);
  titleView_->addSubview(titleViewTitle_);
  titleView_->addSubview(titleViewImage_);
  // The callback holds a bare this, which is why the life token is handed over with it.
  UIDataGestureRecognizer::addGestureForView(*titleView_, lifeToken(), [this](UIDataGestureRecognizer&) { titleClick(); });
  navigationItem().setTitleView(titleView_);
}

// Brings the screen in line with what may have changed while it was away: stage, exam year, stored
// group and category. The entries are settled and the table reloaded first, then the title is
// rebuilt and the list returned to its top.
void HomeController::viewWillAppear(bool animated) {
  BaseThemeController::viewWillAppear(animated);
  currentExerciseStats_ = ExerciseStats::getBasicStats(static_cast<std::int32_t>(ZelvoUserDefaults::getCurrentCourse()));
  // Appearing again before disappearing keeps the one observation of each.
  if (!offsetObservation_.isActive()) {
    offsetObservation_ = platform::observeKey(tableView_, "contentOffset", [this] { placeHeaderPicture(); });
  }
  if (!titleObservation_.isActive()) {
    titleObservation_ = platform::observeKey(sharedNavigationItem(), "title", [this] { titleChanged(); });
  }
  // viewDidDisappear strips the arrow's layer, so the bob has to be added at each appearance.
  // Reusing the same key replaces a bob that is still running instead of stacking a second one.
  titleViewImage_->layer().addAnimation(createAnimationForTitleImage(), kBobKey);

  const std::int32_t stage = Stage::defaultStage().currentZelvoStage();
  const std::int32_t year = storedExamYear();
  const std::int64_t course = ZelvoUserDefaults::getCurrentCourse();
  const std::int64_t group = ZelvoUserDefaults::getCurrentSubjectId();
  bool changed = false;
  // A new stage or year gets a fresh entry list, with the long items back in it, so the hiding
  // check has to come after this block.
  if (preStage_ != stage || year != currentYear_) {
    currentsubjectId_ = 0;
    datas_ = entriesFor(stage, year);
    preStage_ = stage;
    currentYear_ = year;
    changed = true;
  }
  // Index 1 is the long items only while all three entries are there. Once they are gone, index 1
  // is the knowledge entry, and the count check keeps a second appearance from erasing that too.
  if (hidesCollection(groupOf(course, group)) && entryCount() == 3) {
    datas_.erase(datas_.begin() + 1);
    changed = true;
  }
  if (changed) tableView_->reloadData();

  const auto subjects = stageSubjects();
  // The new stage may have fewer subjects than the one in which the index was chosen.
  if (currentKemuInt_ >= static_cast<std::int64_t>(subjects.size())) currentKemuInt_ = 0;
  // The same subject in the current stage; one the stage does not know stands for its maths.
  std::int64_t subject = ZelvoKemu::getIntKemu(
      (stage != 0 ? "gaozhong" : "chuzhong") + ZelvoKemu::getStringKemuWithOutTitle(static_cast<std::int32_t>(subjectAt(currentKemuInt_))));
  if (subject < 0) subject = mathsOfStage(stage);
  // A different category drops the earlier choice altogether: first subject index, group 0 and the
  // stage's maths in the title.
  if (preCategory_ != ZelvoUserDefaults::getSubjectCategory()) {
    currentsubjectId_ = 0;
    currentKemuInt_ = 0;
    subject = mathsOfStage(stage);
  }
  // Writes to the label and not to the navigation item's title, so titleChanged does not run and
  // the header picture stays as it is.
  titleViewTitle_->setText(ZelvoKemu::getChineseKemu(static_cast<std::int32_t>(subject)).value_or("") + " | " +
                           textAt(groupOf(subject, currentsubjectId_), "subject_title"));
  // Scrolling to a row that does not exist is an error for a table view, hence the count check.
  if (tableView_->numberOfRowsInSection(0) > 0) {
    tableView_->scrollToRowAtIndexPath({0, 0}, platform::UITableViewScrollPosition::Top, false);
  }
}

// Undoes viewWillAppear. Ending both observations makes them inactive, which is what lets the next
// appearance create them again. A menu that is still open is closed with the screen.
void HomeController::viewDidDisappear(bool animated) {
  BaseThemeController::viewDidDisappear(animated);
  offsetObservation_.end();
  titleObservation_.end();
  titleViewImage_->layer().removeAllAnimations();
  if (rollDownWidget_) rollDownWidget_->dismissDueRollDownMenuWithCompletion();
}

// At night the bar is dark with blue items, otherwise blue with white ones. Outside a navigation
// controller there is no bar to colour.
void HomeController::reloadThemeableResources() {
  auto* navigation = navigationController();
  if (!navigation) return;
  const bool night = Theme::defaultThemeManager().currentMode() == ThemeModeNight;
  auto& bar = *navigation->navigationBar();
  bar.setTintColor(night ? ColorTool::colorFromHex(kBlue) : platform::UIColor::whiteColor());
  bar.setBarTintColor(ColorTool::colorFromHex(night ? kNightBar : kBlue));
}

void HomeController::drawHeaderPicture() { headerBackground_->setImage(platform::UIImage::imageNamed(headerPictureName())); }

// Runs on each change of the table's offset. Pulled down to y = -40 the picture stays at the top
// and grows to 302 + 40 = 342; scrolled up to y = 100 it keeps its 302 and moves to -100. At y = 0
// both branches give the same frame, so there is no jump.
void HomeController::placeHeaderPicture() {
  const double y = tableView_->contentOffset().y;
  const double width = headerBackground_->frame().width();
  headerBackground_->setFrame(y < 0 ? CGRect::make(0, 0, width, kPictureReach - y) : CGRect::make(0, -y, width, kPictureReach));
}

// Runs when the navigation item's title changes, which is how a choice in the menu reaches the
// screen. It reads currentKemuInt_ and the stored group, so both must be set before the title.
void HomeController::titleChanged() {
  const std::int64_t subject = subjectAt(currentKemuInt_);
  currentExerciseStats_ = ExerciseStats::getBasicStats(static_cast<std::int32_t>(subject));
  // A header scrolled out of view yields no cell. The figures then remain in
  // currentExerciseStats_.
  if (auto header = std::dynamic_pointer_cast<HomeControllerHeaderCell>(tableView_->cellForRowAtIndexPath({0, 0}))) {
    showStats(*header);
  }
  const auto title = navigationItem().title();
  // Compared before the label is overwritten; afterwards the two would be equal and the picture
  // would not change.
  if (title != titleViewTitle_->text()) drawHeaderPicture();
  titleViewTitle_->setText(title);

  const json group = groupOf(subject, ZelvoUserDefaults::getCurrentSubjectId());
  const bool knowledge = knowledgePractice(Stage::defaultStage().currentZelvoStage(), currentYear_);
  if (hidesCollection(group)) {
    if (knowledge && entryCount() == 3) {
      // The table compares its row count before and after the batch with the rows deleted, so the
      // entry and its row have to go within the same update.
      tableView_->beginUpdates();
      datas_.erase(datas_.begin() + 1);
      tableView_->deleteRowsAtIndexPaths({{0, 3}}, platform::UITableViewRowAnimation::Bottom);
      tableView_->endUpdates();
    }
  } else if (entryCount() < 3 && knowledge && entireDatas_.size() > 1) {
    // Only a group without the key brings the selected long items back.
    tableView_->beginUpdates();
    // The copy from the load serves after a stage change too, since entriesFor puts the same long
    // items at index 1 for every stage and year.
    datas_.insert(datas_.begin() + 1, entireDatas_[1]);
    tableView_->insertRowsAtIndexPaths({{0, 3}}, platform::UITableViewRowAnimation::Top);
    tableView_->endUpdates();
  }
}

// Without a fromValue the movement starts from the arrow's resting position. Reversing makes one
// full bob last 0.6 seconds, and it repeats until the layer's animations are removed.
std::shared_ptr<platform::CAAnimation> HomeController::createAnimationForTitleImage() const {
  auto bob = platform::CABasicAnimation::animationWithKeyPath(kBobKey);
  bob->toValue = kArrowTop;
  bob->duration = kBobDuration;
  bob->autoreverses = true;
  bob->repeatCount = platform::HUGE_VALF_REPEAT;
  bob->timingFunction = platform::CAMediaTimingFunction::functionWithName(platform::CAMediaTimingFunction::Name::EaseInEaseOut);
  return bob;
}

// The bob is removed first so that the arrow turns in place. The layer's own transform is never
// changed: the forward fill and the kept animation hold the final angle, and removing the
// animation puts the arrow back to unrotated.
void HomeController::turnArrow(double from, double to) {
  auto& arrow = titleViewImage_->layer();
  arrow.removeAllAnimations();
  auto turn = platform::CABasicAnimation::animationWithKeyPath("transform.rotation");
  turn->fromValue = from;
  turn->toValue = to;
  turn->duration = kTurnDuration;
  turn->fillMode = platform::CAFillMode::Forwards;
  turn->removedOnCompletion = false;
  arrow.addAnimation(turn, kRotateKey);
}

// Opens the menu: dims the screen, turns the arrow, builds the item tree if needed and marks the
// current subject and group. rollDownWillDismiss reverses the dimming and the turn.
void HomeController::titleClick() {
  showDimBackgroundAnimated(true, true);
  turnArrow(0, -std::numbers::pi);
  const std::int32_t stage = Stage::defaultStage().currentZelvoStage();
  const std::int32_t category = ZelvoUserDefaults::getSubjectCategory();
  // The tree is kept between openings and reused while stage and category equal the last ones
  // noted in preStage_ and preCategory_.
  if (rollItems_.empty() || stage != preStage_ || category != preCategory_) {
    preStage_ = stage;
    preCategory_ = category;
    rollItems_.clear();
    for (std::int64_t subject : stageSubjects()) {
      const json entry = subjectEntry(subject);
      auto item = menuItem(textAt(entry, "kemu_icon") + "_item", textAt(entry, "kemu_title"));
      auto children = std::make_shared<RollTreeItemList>();
      if (auto groups = entry.find("kemu_subject"); groups != entry.end() && groups->is_array()) {
        for (const auto& group : *groups) {
          // For a group, the item's icon text carries the subject_id.
          auto child = menuItem(textAt(group, "subject_id"), textAt(group, "subject_title"));
          child->setParent(item);
          children->push_back(std::move(child));
        }
      }
      // A subject without groups still gets a list, an empty one.
      item->setChildren(std::move(children));
      rollItems_.push_back(std::move(item));
    }
  }
  auto* navigation = navigationController();
  const double barHeight = navigation ? navigation->navigationBar()->frame().height() : 0;
  rollDownWidget_ = DueRollDown::makeWithAnchorPoint({0, barHeight + 20}, rollItems_, kMenuItemHeight,
                                                     platform::UIScreen::mainScreen().bounds().height() - 250,
                                                     weakAs<DueRollDownDelegate>(), [] {});
  // A group tapped before any subject belongs to the subject whose groups are shown.
  currentSelecteKemu_ = currentKemuInt_;
  rollDownWidget_->setPrimaryMenuSelected(true, static_cast<std::int32_t>(currentKemuInt_));
  rollDownWidget_->setupSecondaryMenuForPrimaryMenu(static_cast<std::int32_t>(currentKemuInt_));
  rollDownWidget_->setSecondaryMenuSelected(true, static_cast<std::int32_t>(currentsubjectId_));
}

// Tapping a subject only browses. The choice waits in currentSelecteKemu_, and nothing is stored
// until a group is tapped. The group mark appears just for the subject in force, since
// currentsubjectId_ counts within that subject's groups.
void HomeController::dueRollDownDidClickOnPrimaryItem(DueRollDown& rollDown, std::int32_t position) {
  rollDown.setPrimaryMenuSelected(true, position);
  currentSelecteKemu_ = position;
  if (position == currentKemuInt_) rollDown.setSecondaryMenuSelected(true, static_cast<std::int32_t>(currentsubjectId_));
}

// Makes the choice final. Group, subject index and stored course are written first and the title
// last, because the title's observer runs titleChanged, which reads them.
void HomeController::dueRollDownDidClickOnSecondaryItem(DueRollDown& rollDown, std::int32_t position) {
  ZelvoUserDefaults::setCurrentSubjectById(position);
  currentsubjectId_ = position;
  currentKemuInt_ = currentSelecteKemu_;
  ZelvoUserDefaults::setCurrentCourse(subjectAt(currentKemuInt_));
  std::string title;
  // The subject index and the group position are both checked against the tree. Outside it the
  // title, or the group's half of it, stays empty.
  if (currentKemuInt_ >= 0 && currentKemuInt_ < static_cast<std::int64_t>(rollItems_.size())) {
    const auto& subject = *rollItems_[static_cast<std::size_t>(currentKemuInt_)];
    const auto* subjectLabel = subject.content()->labelText();
    const auto* groupLabel = subject.children() && position >= 0 &&
                                     position < static_cast<std::int32_t>(subject.children()->size())
                                 ? (*subject.children())[static_cast<std::size_t>(position)]->content()->labelText()
                                 : nullptr;
    title = (subjectLabel ? *subjectLabel : "") + " | " + (groupLabel ? *groupLabel : "");
  }
  setTitle(title);
  rollDown.dismissDueRollDownMenuWithCompletion();
}

void HomeController::rollDownWillDismiss(DueRollDown&) {
  dismissDimBackgroundAnimated(true);
  // Opening ended at -π, which looks the same as π, so starting from π shows no jump. The arrow
  // goes on turning the same way back to 0.
  turnArrow(std::numbers::pi, 0);
  std::weak_ptr<int> life = lifeToken();
  // The bob waits until the turn has ended. The task holds a bare this, so it first checks the
  // weak life token and does nothing once the controller is gone.
  platform::RunLoop::main().dispatchAfter(kTurnDuration, [this, life] {
    if (life.expired()) return;
    titleViewImage_->layer().removeAllAnimations();
    titleViewImage_->layer().addAnimation(createAnimationForTitleImage(), kBobKey);
  });
}

void HomeController::rollDownDidDismiss(DueRollDown& rollDown) {
  // Compares identity, so the late end of an earlier menu does not drop a newer one.
  if (rollDownWidget_.get() == &rollDown) rollDownWidget_.reset();
}

}  // namespace zelvo
