// What the study tab opens: practice from a leaf or a group, knowledge pages, the notebook and
// the textbook list.
#include "src/core/net/host_provider.h"
#include "src/curriculum/screens/first_config_material_controller.h"
#include "src/curriculum/zelvo_kemu.h"
#include "src/frame/screen_classes.h"
#include "src/practice/screens/base_exercise_controller.h"
#include "src/practice/screens/my_bag_controller.h"
#include "src/practice/screens/study_controller.h"
#include "src/web/progress_web_view_controller.h"

namespace zelvo {

using nlohmann::json;

namespace {
constexpr std::int64_t kTextbookTasktype = 287;
constexpr std::int64_t kGroupLeafTasktype = 260;
constexpr std::int64_t kSectionTasktype = 27;

// Language subjects practise sections as whole papers.
std::int64_t sectionTasktype(std::int32_t kemu) {
  // Senior and junior Chinese and English get 287, the same task type as textbook practice; for
  // example KemuGaozhongYuwen gives 287, while a subject not listed here falls to 27.
  switch (kemu) {
    case KemuChuzhongYuwen:
    case KemuChuzhongYingyu:
    case KemuGaozhongYuwen:
    case KemuGaozhongYingyu:
      return kTextbookTasktype;
    default:
      return kSectionTasktype;
  }
}

// A null course and a course without a name both give "", so the parameters built from it hold a
// string in either case.
std::string nameOf(const CourseEntity* content) { return content ? content->name().value_or("") : ""; }
}  // namespace

// The subject goes in twice, as a string under configParams and as an integer under kemu_id, both
// read from the cached fields at the moment of the call. The title fills three fields, so a change
// to one use of it has to consider the others.
json StudyController::practiceParams(std::int64_t subtype, const std::string& title, std::int64_t tasktype) const {
  return {{"configParams",
           {{"type", 1},
            {"subtype", subtype},
            {"kemu", cachedKemuString_},
            {"title", title},
            {"module_name", title},
            {"tasktype", tasktype},
            {"host", HostProvider::globalHost()}}},
          {"kemu_id", cachedKemuInt_},
          {"kemu_subject_string", title},
          {"page_id", 0}};
}

void StudyController::launchLeaf(const TreeItem& leaf) {
  const std::string name = nameOf(leaf.content().get());
  switch (currentExerMode_) {
    case StudyExerModeTextbook:
      openExercise(practiceParams(4, name, kTextbookTasktype));
      break;
    case StudyExerModeComprehensive:
      // This text has to equal kComprehensiveLeaf, the name the tree builder gives its added leaf.
      // If the two drift apart, that leaf is launched as an ordinary section with subtype 3.
      if (name == "大题精选") {
        // The added leaf stands for its whole group, so the title sent is the group's name; a leaf
        // whose parent is gone sends an empty title.
        const auto group = leaf.parent();
        openExercise(practiceParams(2, nameOf(group ? group->content().get() : nullptr), kGroupLeafTasktype));
      } else {
        openExercise(practiceParams(3, name, sectionTasktype(cachedKemuInt_)));
      }
      break;
    case StudyExerModeKnowledge: {
      const auto qid = leaf.content() ? leaf.content()->qid().value_or("") : "";
      // A node without an id has no page to show.
      if (!qid.empty()) openWebPage(HostProvider::globalHost() + "/course/show/" + qid + "?mode=light", name);
      break;
    }
    default:
      break;
  }
}

// Knowledge mode falls through without opening anything, which matches drawRow disabling the
// group's exercise mark in that mode.
void StudyController::launchGroup(const CourseEntity& group) {
  if (currentExerMode_ == StudyExerModeTextbook) {
    openExercise(practiceParams(4, nameOf(&group), kTextbookTasktype));
  } else if (currentExerMode_ == StudyExerModeComprehensive) {
    openExercise(practiceParams(1, nameOf(&group), kTextbookTasktype));
  }
}

void StudyController::openExercise(const json& params) {
  startViewController(BaseExerciseController::initWithParams(params), true);
}

void StudyController::openWebPage(const std::string& url, const std::optional<std::string>& title) {
  auto page = ProgressWebViewController::newInstance();
  // Without a title the page keeps whatever title it already has.
  if (title) page->setTitle(*title);
  page->setUrl(url);
  startViewController(page, true);
}

void StudyController::openNotebook() {
  auto notebook = MyBagController::newInstance();
  notebook->setTitle(cachedKemuTitle_ + "本子");
  notebook->setCachedCourseTitle(cachedKemuTitle_);
  notebook->setCachedCourseInt(cachedKemuInt_);
  startViewController(notebook, true);
}

void StudyController::openTextbookList() {
  auto list = BaseThemableController::newInstance<FirstConfigMaterialController>();
  list->setTitle("设置教材");
  startViewController(list, true);
}

}  // namespace zelvo
