// The community home's title: the chosen subject with an arrow, and the subject menu it opens.

#include "platform/foundation/json_values.h"
#include "platform/graphics/font.h"
#include "platform/graphics/image.h"
#include "platform/ui/navigation_controller.h"
#include "src/community/screens/community_controller.h"
#include "src/controls/overlay_support.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/core/ui/screen_tool.h"
#include "src/curriculum/stage.h"
#include "src/curriculum/subject_entity.h"
#include "src/curriculum/zelvo_kemu.h"

namespace zelvo {

using platform::CGRect;

namespace {
constexpr double kTitleWidth = 200;
constexpr double kTitleHeight = 30;
constexpr double kArrowSide = 10;
// kArrowRoom has to stay the sum of this gap and kArrowSide, 4 + 10 = 14, or the text and the
// arrow together sit off centre.
constexpr double kArrowGap = 4;
// Room kept for the arrow when the text is centred.
constexpr double kArrowRoom = 14;
}  // namespace

void CommunityController::makeTitleView() {
  titleView_ = std::make_shared<platform::UIView>(CGRect::make(0, 0, kTitleWidth, kTitleHeight));
  titleViewTitle_ = titleView_->addSubview<platform::UILabel>(CGRect::make(0, 0, kTitleWidth, kTitleHeight));
  titleViewTitle_->setFont(platform::UIFont::systemFontOfSize(18));
  titleViewTitle_->setTextAlignment(platform::NSTextAlignment::Center);
  titleViewTitle_->setTextColor(themeColor(ThemeColor::BarText));
  registerView(titleViewTitle_, ThemeColor::BarText);
  titleViewImage_ = titleView_->addSubview<platform::UIImageView>();
  // Template mode makes the picture take the tint colour set next instead of its own colours.
  titleViewImage_->setImage(
      platform::UIImage::imageNamed("actionbar_down_arrow")->imageWithRenderingMode(platform::UIImageRenderingMode::AlwaysTemplate));
  titleViewImage_->setTintColor(themeColor(ThemeColor::BarText));
  titleViewImage_->setContentMode(platform::UIViewContentMode::ScaleAspectFit);
  registerView(titleViewImage_, ThemeColor::BarText);
  // Lays out both the label and the arrow, so it has to come after both are made.
  showTitle(kAllTitle);
  auto weak = weakAs<CommunityController>();
  // The screen keeps titleView_ and the view keeps this handler, so a strong capture here would
  // hold the screen alive in a cycle.
  UIDataGestureRecognizer::addGestureForView(*titleView_, weak, [weak](UIDataGestureRecognizer& recognizer) {
    if (auto screen = weak.lock()) screen->titleClick(recognizer);
  });
  navigationItem().setTitleView(titleView_);
}

// Centres the text and the arrow as one group. A label of 86 by 22 goes to x = (200 - 14 - 86) / 2
// = 50 and y = 4 and ends at 136; the arrow then spans 140 to 150, which leaves 50 on either side.
void CommunityController::showTitle(const std::string& title) {
  titleViewTitle_->setText(title);
  titleViewTitle_->sizeToFit();
  const CGRect label = titleViewTitle_->frame();
  titleViewTitle_->setFrame(CGRect::make((kTitleWidth - kArrowRoom - label.width()) / 2,
                                         (kTitleHeight - label.height()) / 2, label.width(), label.height())
                                .integral());
  // The frame is read back because integral() may have widened it, and the arrow has to follow the
  // rounded edge.
  const CGRect placed = titleViewTitle_->frame();
  titleViewImage_->setFrame(
      CGRect::make(placed.maxX() + kArrowGap, (kTitleHeight - kArrowSide) / 2, kArrowSide, kArrowSide).integral());
}

std::vector<std::pair<std::int64_t, std::string>> CommunityController::menuSubjects() const {
  // Every subject of the stage, whichever category the user studies.
  const std::int32_t remembered = ZelvoUserDefaults::getSubjectCategory();
  // Both reads of the stage have to happen before the category is put back, and nothing in between
  // may return early, or the user's own choice stays overwritten. The results are held by value,
  // so restoring the category leaves them as they are.
  ZelvoUserDefaults::setSubjectCategory(SubjectCategoryUndivided);
  auto& stage = Stage::defaultStage();
  const auto courses = stage.getAllCourses().value_or(std::vector<std::int64_t>{});
  const auto table = stage.getCoursesAndSubjects();
  ZelvoUserDefaults::setSubjectCategory(remembered);
  std::vector<std::pair<std::int64_t, std::string>> subjects;
  for (std::int64_t course : courses) {
    // A course with no table entry or no title stays in the list with an empty name, which keeps
    // the positions in step with the order of getAllCourses.
    std::string title;
    if (table) {
      if (auto entry = table->find(course); entry != table->end()) title = platform::stringValue(platform::fieldOf(entry->second, "kemu_title")).value_or("");
    }
    subjects.emplace_back(course, title);
  }
  return subjects;
}

void CommunityController::titleClick(UIDataGestureRecognizer&) {
  const auto subjects = menuSubjects();
  std::vector<std::string> items{kAllTitle};
  // Item 0 stands for all subjects, so subject i is item i + 1. The -1 remains when no subject's
  // name equals the cached title.
  std::int32_t highlighted = cachedKemuTitle_ == kAllTitle ? 0 : -1;
  for (std::size_t i = 0; i < subjects.size(); ++i) {
    items.push_back(subjects[i].second);
    if (cachedKemuTitle_ != kAllTitle && subjects[i].second == cachedKemuTitle_) highlighted = static_cast<std::int32_t>(i + 1);
  }
  studyRollDown_ = StudyRollDown::newStudyRollDownWithItems(items);
  studyRollDown_->setDelegate(weakAs<StudyRollDownDelegate>());
  studyRollDown_->setHightlightedPosition(highlighted);
  const double bar = navigationController() ? navigationController()->navigationBar()->frame().height() : 0;
  studyRollDown_->showAtY(bar + ScreenTool::getStatusBarHeight());
}

void CommunityController::studyRollDown(StudyRollDown& rollDown, std::int32_t position) {
  const auto subjects = menuSubjects();
  // The upper bound includes size() because position 0 is taken: with three subjects the positions
  // run from 0 to 3, and 3 reads subjects[2].
  if (position >= 0 && position <= static_cast<std::int32_t>(subjects.size())) {
    const std::string name = position == 0 ? kAllTitle : subjects[static_cast<std::size_t>(position - 1)].second;
    // Choosing the subject already in the title asks for nothing and just closes the menu.
    if (navigationItem().title() != name) {
      navigationItem().setTitle(name);
      if (position == 0) {
        currentKemuInt_ = kAllKemu;
        cachedKemuTitle_ = kAllTitle;
      } else {
        currentKemuInt_ = static_cast<std::int32_t>(subjects[static_cast<std::size_t>(position - 1)].first);
        cachedKemuTitle_ = ZelvoKemu::getChineseKemu(currentKemuInt_).value_or(name);
      }
      // Comes after currentKemuInt_ is set, since reFetchingCommunityListForController takes the
      // subject from that field when it builds a list's routine.
      refetchCurrentFromStart(currentKemuInt_);
    }
  }
  rollDown.dismiss();
}

}  // namespace zelvo
