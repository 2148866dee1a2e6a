/*
 * Runs the study screen: a tree under a self-made navigation bar, with a subject list, a mode
 * selector and a strip of titles. The subject, stage and material are cached in fields, read from
 * the user defaults at load and compared with the current stage and user record at each
 * appearance. Changes of subject, theme or material update those fields first and then go through
 * reconfigForExerMode, which sets the tree up from them. Bar buttons and course icons all report
 * through controlContainerDidClick, told apart by sign and position.
 */
#include "src/practice/screens/study_controller.h"

#include <cmath>

#include "platform/foundation/json_values.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/navigation_controller.h"
#include "src/controls/overlay_support.h"
#include "src/controls/ui_data_gesture_recognizer.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/stage_number.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/core/ui/screen_tool.h"
#include "src/curriculum/course_proxy.h"
#include "src/curriculum/stage.h"
#include "src/curriculum/zelvo_kemu.h"
#include "src/frame/screen_classes.h"
#include "src/frame/splash_controller.h"
#include "src/frame/zelvo_app_delegate.h"
#include "src/practice/screens/common_study_cell.h"
#include "src/practice/screens/study_banner_cell.h"
#include "src/practice/screens/theme_image.h"

namespace zelvo {

using nlohmann::json;
using platform::CGRect;
using platform::UIView;

namespace {
// Both bar buttons carry this sign; the two positions below tell them apart in
// controlContainerDidClick.
constexpr const char* kNavigationSign = "navigationButton";
constexpr std::int64_t kModuleButtonPosition = 0;
constexpr std::int64_t kBagButtonPosition = 1;
constexpr double kBagButtonWidth = 40;
constexpr double kBagIconSide = 20;
constexpr std::int32_t kHintAlignment = 34;

struct ModeEntry {
  const char* title;
  const char* icon;
};
// The index in this table is the mode number. getExerIconName looks icons up by it, and the
// selector's row is handed to switchExerMode as the mode, so the order must match the
// StudyExerMode constants.
constexpr ModeEntry kModes[] = {
    {"教材同步练习", "icon_module_select_sync"},
    {"综合刷题", "icon_module_select_common"},
    {"知识点讲解", "icon_module_select_knowledge"},
};

// Maths of the stage: the junior subject for StageJunior, the senior one for every other stage.
std::int32_t kemuDefaultInt(std::int32_t stage) { return stage == StageJunior ? KemuChuzhongShuxue : KemuGaozhongShuxue; }
}  // namespace

ZELVO_SCREEN(StudyController)

std::shared_ptr<StudyController> StudyController::newInstance() { return BaseThemableController::newInstance<StudyController>(); }

std::optional<std::string> StudyController::getExerIconName(std::int32_t mode) {
  // Modes outside the table, such as -1 or 3, have no icon. Callers that pass a mode which may be
  // unset must check the result.
  if (mode < 0 || mode >= static_cast<std::int32_t>(std::size(kModes))) return std::nullopt;
  return kModes[mode].icon;
}

void StudyController::viewDidLoad() {
  BaseThemableController::viewDidLoad();
  // Keeps the view from extending under a bar at the bottom edge.
  setEdgesForExtendedLayout(edgesForExtendedLayout() & ~platform::UIRectEdgeBottom);
  // Read before the views are made, because the frames of the bar and the strip and the tree's
  // insets are computed from it.
  statusBarHeight_ = ScreenTool::getStatusBarHeight();
  cachedStage_ = Stage::defaultStage().currentZelvoStage();
  cachedSubjectCategory_ = ZelvoUserDefaults::getSubjectCategory();
  materialDidChanged_ = false;
  currentTitlePageControlY_ = std::floor(statusBarHeight_ + 44);

  // Later views lie over earlier ones, so the tree comes first and can scroll beneath the strip
  // and the bar. readSubject must come before changeTitle, which shows the title it loads.
  makeTreeView();
  makeTitlePageControl();
  makeNavigationBar();
  readSubject();
  changeTitle(cachedKemuTitle_, "");

  // The junior stage always starts in the comprehensive mode, whatever mode is stored, and hides
  // the button for changing it.
  if (cachedStage_ == StageJunior) {
    switchExerMode(StudyExerModeComprehensive);
    moduleButton_->setHidden(true);
  } else {
    reconfigForExerMode(storedExerMode());
  }
  requestTodayQuestion();
  requestBanners(false);
  UserDataProxy::defaultProxy().registerDelegate(sharedAs<StudyController>(),
                                                 {UserDataKeyTextbook, UserDataKeyLogin});
  // On a first visit a white sheet hides the finished screen until the splash pages are up.
  // viewDidAppear takes care of removing it.
  if (ZelvoUserDefaults::isFirstTimeVisit()) {
    cover_ = std::make_shared<UIView>(view()->bounds());
    cover_->setBackgroundColor(platform::UIColor::whiteColor());
    view()->addSubview(cover_);
  }
}

void StudyController::makeTreeView() {
  treeView_ = std::make_shared<platform::TreeView>(view()->bounds());
  treeView_->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth | platform::UIViewAutoresizingFlexibleHeight);
  auto& table = *treeView_->tableView();
  table.setSeparatorStyle(platform::UITableViewCellSeparatorStyle::None);
  table.setShowsVerticalScrollIndicator(false);
  table.setShowsHorizontalScrollIndicator(false);
  table.setTableFooterView(std::make_shared<UIView>());
  // The tree gets weak references to this screen, which owns the tree; strong ones would form a
  // cycle.
  treeView_->setDataSource(weakAs<platform::TreeViewDataSource>());
  treeView_->setDelegate(weakAs<platform::TreeViewDelegate>());
  treeView_->registerCellBuilder(reuseID<CommonStudyCell>(), [] { return ZVTableViewCell::cellForDefId<CommonStudyCell>(); });
  treeView_->registerCellBuilder(reuseID<StudyBannerCell>(), [] { return ZVTableViewCell::cellForDefId<StudyBannerCell>(); });
  // A starting inset. viewDidLayoutSubviews replaces it with one computed from the bar and strip
  // once a mode is set.
  applyTreeInsets(88);
  registerView(treeView_, ThemeColor::Panel);
  view()->addSubview(treeView_);
}

void StudyController::makeTitlePageControl() {
  // Sits directly below the navigation bar, whose height is the same sum of status bar and 44.
  titlePageControl_ = std::make_shared<ScrollTitlePageControl>(
      CGRect::make(0, statusBarHeight_ + 44, view()->bounds().width(), kStripHeight));
  titlePageControl_->setBackgroundColor(themeColor(ThemeColor::AccentFill));
  titlePageControl_->setAllTitlesColor(themeColor(ThemeColor::BarText));
  titlePageControl_->setDelegate(weakAs<ScrollTitlePageControlDelegate>());
  registerView(titlePageControl_, ThemeColor::AccentFill);
  view()->addSubview(titlePageControl_);
}

void StudyController::makeNavigationBar() {
  const double width = view()->bounds().width();
  customizeNavigationBar_ = std::make_shared<UIView>(CGRect::make(0, 0, width, statusBarHeight_ + 44));
  customizeNavigationBar_->setBackgroundColor(themeColor(ThemeColor::AccentFill));
  registerView(customizeNavigationBar_, ThemeColor::AccentFill);
  auto relay = weakAs<ControlContainerDelegate>();

  moduleButton_ = std::make_shared<ControlContainer>(CGRect::make(10, statusBarHeight_ + 7, 50, 30));
  moduleButton_->layer().setCornerRadius(15);
  moduleButton_->setBackgroundColor(themeColor(ThemeColor::Panel));
  registerView(moduleButton_, ThemeColor::Panel);
  moduleButton_->setSign(kNavigationSign);
  moduleButton_->setPositionForSuperView(kModuleButtonPosition);
  moduleButton_->setDelegate(relay);
  // The icon is inset by 8 on both sides of the 50 wide button, which leaves 34.
  moduleIcon_ = std::make_shared<platform::UIImageView>(CGRect::make(8, 0, 50 - 16, 30));
  moduleIcon_->setContentMode(platform::UIViewContentMode::ScaleAspectFit);
  moduleIcon_->setImage(themeImageNamed(*getExerIconName(StudyExerModeTextbook)));
  moduleButton_->addSubview(moduleIcon_);
  customizeNavigationBar_->addSubview(moduleButton_);

  bagButton_ = std::make_shared<ControlContainer>(CGRect::make(width - kBagButtonWidth, statusBarHeight_, kBagButtonWidth, 44));
  bagButton_->setSign(kNavigationSign);
  bagButton_->setPositionForSuperView(kBagButtonPosition);
  bagButton_->setDelegate(relay);
  // Centred in the button: 10 + 20 + 10 fills its width of 40, and (44 - 20) / 2 = 12 is left
  // above and below.
  bagIcon_ = std::make_shared<platform::UIImageView>(CGRect::make(10, (44 - kBagIconSide) / 2, kBagIconSide, kBagIconSide));
  auto bag = platform::UIImage::imageNamed("navigation_icon_bag");
  // Template rendering makes the picture take the tint colour, which reloadThemableResource
  // changes with the theme. A missing picture leaves the icon empty.
  bagIcon_->setImage(bag ? bag->imageWithRenderingMode(platform::UIImageRenderingMode::AlwaysTemplate) : nullptr);
  bagIcon_->setTintColor(themeColor(ThemeColor::BarText));
  bagButton_->addSubview(bagIcon_);
  customizeNavigationBar_->addSubview(bagButton_);

  navigationTitleView_ = std::make_shared<AnimatedTitleView>();
  navigationTitleView_->setArrow(true);
  navigationTitleView_->setArrowDirection(1);
  navigationTitleView_->setTintColor(themeColor(ThemeColor::BarText));
  customizeNavigationBar_->addSubview(navigationTitleView_);

  // The tap area for the title fills the space between the two buttons without overlapping them.
  // At a width of 320 it runs from 60 to 280.
  const double coverLeft = moduleButton_->frame().maxX();
  titleViewCover_ = std::make_shared<UIView>(
      CGRect::make(coverLeft, statusBarHeight_, bagButton_->frame().minX() - coverLeft, 44));
  UIDataGestureRecognizer::addGestureForView(*titleViewCover_, weak_from_this(),
                                             [this](UIDataGestureRecognizer&) { navigationTitleClick(); });
  // Added after the title view so that it lies over it and receives the taps.
  customizeNavigationBar_->addSubview(titleViewCover_);
  view()->addSubview(customizeNavigationBar_);
}

// Each stored value falls back to maths of the cached stage on its own, also when the stored title
// or subject string is not a string. cachedStage_ must therefore be set before, and the material
// comes last because it is looked up by the subject string.
void StudyController::readSubject() {
  const std::int32_t fallback = kemuDefaultInt(cachedStage_);
  cachedKemuTitle_ = platform::stringValue(ZelvoUserDefaults::getValue(kKemuTitleKey, "数学")).value_or("数学");
  cachedKemuString_ = platform::stringValue(ZelvoUserDefaults::getValue(kKemuStringKey, ZelvoKemu::getStringKemu(fallback)))
                          .value_or(ZelvoKemu::getStringKemu(fallback));
  cachedKemuInt_ = platform::intValue(ZelvoUserDefaults::getValue(kKemuIntKey, fallback));
  cachedMaterial_ = CourseProxy::getInstance().getCurrentMaterialNameByCourse(cachedKemuString_);
}

std::int32_t StudyController::storedExerMode() const {
  const std::int32_t mode = platform::intValue(ZelvoUserDefaults::getValue(kModuleTypeKey, StudyExerModeComprehensive));
  // A stored "none" is treated like a missing value, so the screen opens in a real mode.
  return mode == StudyExerModeNone ? StudyExerModeComprehensive : mode;
}

// The three keys describe one subject and are written together; readSubject reads them back as a
// set.
void StudyController::storeSubject() {
  ZelvoUserDefaults::insertValue(cachedKemuInt_, kKemuIntKey);
  ZelvoUserDefaults::insertValue(cachedKemuString_, kKemuStringKey);
  ZelvoUserDefaults::insertValue(cachedKemuTitle_, kKemuTitleKey);
}

// Clearing the current mode first makes switchExerMode start from none even if the same mode is
// asked for again. The mode is taken by value on purpose of the callers that pass currentExerMode_
// itself: through a reference, the reset would wipe the argument.
void StudyController::reconfigForExerMode(std::int32_t mode) {
  currentExerMode_ = StudyExerModeNone;
  switchExerMode(mode);
}

void StudyController::viewWillAppear(bool animated) {
  BaseThemableController::viewWillAppear(animated);
  // Counterpart of the pause in viewDidDisappear.
  if (auto cell = bannerCell()) {
    if (auto carousel = cell->cycleScrollView()) carousel->resumeAutoScroll();
  }
  const std::int32_t stage = Stage::defaultStage().currentZelvoStage();
  const auto user = ZelvoDB::defaultDatabase().getUserInfo();
  // Without a user record the category counts as 0.
  const std::int32_t category = user ? user->subjectCategory() : 0;
  if (stage != cachedStage_ || category != cachedSubjectCategory_) {
    // A stage or category changed elsewhere: back to maths of the stage.
    const bool stageChanged = stage != cachedStage_;
    cachedStage_ = stage;
    cachedKemuInt_ = kemuDefaultInt(stage);
    cachedKemuString_ = ZelvoKemu::getStringKemu(cachedKemuInt_);
    cachedKemuTitle_ = "数学";
    if (stage == StageJunior) {
      storeSubject();
      moduleButton_->setHidden(true);
      reconfigForExerMode(StudyExerModeComprehensive);
    } else {
      cachedMaterial_ = CourseProxy::getInstance().getCurrentMaterialNameByCourse(cachedKemuString_);
      storeSubject();
      moduleButton_->setHidden(false);
      // The mode in use is kept across the change of subject; only the junior branch forces one.
      reconfigForExerMode(currentExerMode_);
    }
    // The banners belong to the stage, so a new stage always fetches them.
    if (stageChanged) requestBanners(true);
    cachedSubjectCategory_ = ZelvoUserDefaults::getSubjectCategory();
  }
  // Set by userDataDidChange when the textbook changes. The material name is fetched again before
  // the tree is set up, and the flag is cleared so that the next appearance does not repeat the
  // work.
  if (materialDidChanged_) {
    cachedMaterial_ = CourseProxy::getInstance().getCurrentMaterialNameByCourse(cachedKemuString_);
    reconfigForExerMode(currentExerMode_);
    materialDidChanged_ = false;
  }
}

void StudyController::viewDidAppear(bool animated) {
  BaseThemableController::viewDidAppear(animated);
  // Covers the return from the splash pages: once the visit no longer counts as the first, a sheet
  // that is still there goes.
  if (!ZelvoUserDefaults::isFirstTimeVisit() && cover_) {
    cover_->removeFromSuperview();
    cover_ = nullptr;
  }
  scalingNavigationBar(0);
  // The delayed block holds the screen weakly, so leaving the screen within the delay lets it go
  // and the block does nothing.
  auto weak = weakAs<StudyController>();
  platform::RunLoop::main().dispatchAfter(kGuideDelay, [weak] {
    auto self = weak.lock();
    if (!self) return;
    if (ZelvoUserDefaults::isFirstTimeVisit()) {
      auto delegate = ZelvoAppDelegate::getAppDelegate();
      // Without an app delegate or a configuration the splash gets an empty list of pictures.
      auto names = delegate && delegate->CONFIG() ? delegate->CONFIG()->getSplashImagesNames() : std::vector<std::string>{};
      // The sheet is removed in the completion, when the splash already covers the screen, so the
      // study page does not flash up in between.
      self->presentViewController(SplashController::initWithImagesNames(std::move(names)), true, [weak] {
        auto screen = weak.lock();
        if (screen && screen->cover_) {
          screen->cover_->removeFromSuperview();
          screen->cover_ = nullptr;
        }
      });
    } else {
      self->showHintIfFirstEnter();
    }
  });
}

void StudyController::showHintIfFirstEnter() {
  // The hint points at the module button, which is hidden in the junior stage. Returning here
  // leaves the key untouched, so the hint can still come at a later appearance.
  if (!ZelvoUserDefaults::getBool(kFirstEnterKey, true) || cachedStage_ == StageJunior) return;
  auto* navigation = navigationController();
  // This runs after a delay, so another screen may have been pushed on top by now.
  if (!navigation || navigation->visibleViewController().get() != this) return;
  // Removes an earlier hint first, since only the newest is kept in the field and could be
  // dismissed later.
  if (hintView_) hintView_->dismiss();
  HintArgs args;
  args.kind = HintKindSpotlight;
  args.targetView = moduleButton_;
  args.cutsHole = false;
  args.alignment = kHintAlignment;
  args.text = "切换学习方式";
  hintView_ = HintView::makeWithHintArgs({args});
  if (hintView_) hintView_->show();
  ZelvoUserDefaults::insertBool(false, kFirstEnterKey);
}

void StudyController::viewDidDisappear(bool animated) {
  BaseThemableController::viewDidDisappear(animated);
  if (auto cell = bannerCell()) {
    if (auto carousel = cell->cycleScrollView()) carousel->pauseAutoScroll();
  }
}

void StudyController::viewDidLayoutSubviews() {
  BaseThemableController::viewDidLayoutSubviews();
  // Until a mode is set, the inset from makeTreeView stays in force.
  if (currentExerMode_ == StudyExerModeNone) return;
  // The status bar's height cut to whole points, as the bar is laid out.
  applyTreeInsets(std::floor(statusBarHeight_) + 44 + (textbookStripShown() ? kStripHeight : 0));
}

void StudyController::userDataDidChange(const json& change) {
  switch (platform::intValue(platform::fieldOf(change, "user_data_changed_key"))) {
    case UserDataKeyLogin:
      requestTodayQuestion();
      requestBanners(false);
      break;
    case UserDataKeyTextbook:
      // Only notes the change; viewWillAppear does the work when the screen next comes up. A
      // login, by contrast, fetches the question and banners at once.
      materialDidChanged_ = true;
      break;
    default:
      break;
  }
}

void StudyController::controlContainerDidClick(ControlContainer& container) {
  if (container.sign() == kNavigationSign) {
    if (container.positionForSuperView() == kModuleButtonPosition) showModuleSelector();
    if (container.positionForSuperView() == kBagButtonPosition) openNotebook();
  } else if (container.sign() == "exerIcon") {
    // The pointer form of any_cast gives null instead of throwing when the extra holds another
    // type. The type must match exactly, and an empty course pointer is ignored too.
    if (const auto* group = std::any_cast<std::shared_ptr<CourseEntity>>(&container.extra()); group && *group) {
      launchGroup(**group);
    }
  }
}

void StudyController::navigationTitleClick() {
  // The subject list opens only while the bar's scale is below 0.5 and its status is not 1;
  // otherwise the tap just calls for scale 0.
  if (currentNavigationBarStatus_ != 1 && currentScale_ < 0.5) {
    std::vector<std::string> titles;
    const auto table = Stage::defaultStage().getCoursesAndSubjects();
    std::int32_t highlighted = -1;
    for (std::int64_t course : Stage::defaultStage().getAllCourses().value_or(std::vector<std::int64_t>{})) {
      auto entry = table ? table->find(course) : CurriculumTable::const_iterator{};
      const json title = table && entry != table->end() ? platform::fieldOf(entry->second, "kemu_title") : json();
      // The size before the push is the row this title will get, so a match on the third course
      // gives 2. With no match the highlight stays at -1.
      if (platform::stringValue(title).value_or("") == cachedKemuTitle_) highlighted = static_cast<std::int32_t>(titles.size());
      // A course without a title still gets an empty row, because studyRollDown uses the row
      // number as an index into the same list of courses.
      titles.push_back(platform::stringValue(title).value_or(""));
    }
    studyRollDown_ = StudyRollDown::newStudyRollDownWithItems(titles);
    studyRollDown_->setDelegate(weakAs<StudyRollDownDelegate>());
    studyRollDown_->setHightlightedPosition(highlighted);
    studyRollDown_->showAtY(customizeNavigationBar_->frame().maxY());
    navigationTitleView_->setArrowDirection(0);
  } else {
    scalingNavigationBar(0);
  }
}

void StudyController::studyRollDown(StudyRollDown& rollDown, std::int32_t position) {
  const auto courses = Stage::defaultStage().getAllCourses().value_or(std::vector<std::int64_t>{});
  // The courses are read again here, so a row beyond the present list is ignored and the list
  // stays open.
  if (position < 0 || position >= static_cast<std::int32_t>(courses.size())) return;
  cachedKemuInt_ = static_cast<std::int32_t>(courses[position]);
  cachedKemuString_ = ZelvoKemu::getStringKemu(cachedKemuInt_);
  cachedKemuTitle_ = ZelvoKemu::getChineseKemu(cachedKemuInt_).value_or("");
  // Looked up by the new subject string, so it has to follow that assignment and precede the
  // set-up of the tree.
  cachedMaterial_ = CourseProxy::getInstance().getCurrentMaterialNameByCourse(cachedKemuString_);
  storeSubject();
  reconfigForExerMode(currentExerMode_);
  rollDown.dismiss();
}

// Turns the arrow back to 1 from the 0 that navigationTitleClick set when it opened the list.
void StudyController::studyRollDownDidDismiss(StudyRollDown&) { navigationTitleView_->setArrowDirection(1); }

void StudyController::showModuleSelector() {
  json contents = json::array();
  for (const ModeEntry& mode : kModes) {
    contents.push_back({{ModuleSelectorView::kIconImageNameKey, themeImagePath(mode.icon)},
                        {ModuleSelectorView::kItemTitleKey, mode.title}});
  }
  moduleSelectorView_ = std::make_shared<ModuleSelectorView>("选择学习方式", contents);
  moduleSelectorView_->setDelegate(weakAs<ModuleSelectorDelegate>());
  // The rows are built in the order of kModes, so the mode number serves as the selected row.
  moduleSelectorView_->setSelectedPosition(currentExerMode_);
  auto& table = *treeView_->tableView();
  // Setting the offset to its present value without animation stops a scroll that is still running
  // under the selector.
  table.setContentOffset(table.contentOffset(), false);
  moduleSelectorView_->show();
}

void StudyController::moduleSelector(ModuleSelectorView& selector, std::int32_t position) {
  switchExerMode(position);
  // The icon follows currentExerMode_ after the switch, not the tapped row, and stays as it is
  // when that mode has no icon.
  if (auto icon = getExerIconName(currentExerMode_)) moduleIcon_->setImage(themeImageNamed(*icon));
  selector.dismiss();
}

void StudyController::reloadThemableResource(ThemeRes& res) {
  // The bar's text colour falls back to white when the theme has none. Title, bag icon and strip
  // titles are coloured by hand here, since registerView was given only background colours for the
  // bar and strip.
  const auto color = res.getGlobalColor(ThemeColor::BarText).value_or(platform::UIColor::whiteColor());
  navigationTitleView_->setTintColor(color);
  bagIcon_->setTintColor(color);
  titlePageControl_->setAllTitlesColor(color);
  // Sets the tree up again in the same mode, so that its content is made anew under the new theme.
  reconfigForExerMode(currentExerMode_);
}

}  // namespace zelvo
