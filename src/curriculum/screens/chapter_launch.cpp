/*
 * Builds the launch values for the two screens a chapter can open, and tests the stored user's
 * exam year. Both screens are created through ScreenClasses from a class name and a dictionary of
 * properties, so their headers are not needed here. A null chapter is accepted by both builders
 * and is read as empty text. No state is kept between calls.
 */
#include "src/curriculum/screens/chapter_launch.h"

#include <nlohmann/json.hpp>

#include "src/core/db/zelvo_db.h"
#include "src/core/model/date_tool.h"
#include "src/core/net/host_provider.h"
#include "src/curriculum/zelvo_kemu.h"
#include "src/frame/screen_classes.h"

namespace zelvo::chapter_launch {

using nlohmann::json;

namespace {
constexpr std::int64_t kPracticeType = 1;
constexpr std::int64_t kChapterSubtype = 4;
constexpr std::int64_t kChapterTasktype = 287;

std::string nameOf(const CourseEntity* chapter) { return chapter ? chapter->name().value_or("") : ""; }
}  // namespace

bool inExamYear() {
  const auto user = ZelvoDB::defaultDatabase().getUserInfo();
  // A missing user counts as target year 0, which no calendar year equals.
  return (user ? user->targetYear() : 0) == DateTool::getCurrentYearForCEE();
}

std::shared_ptr<platform::UIViewController> coursePage(const CourseEntity* chapter,
                                                       const std::optional<std::string>& title) {
  // A chapter without a qid still gets a page, at "/course/show/?mode=light".
  const std::string qid = chapter ? chapter->qid().value_or("") : "";
  auto page = ScreenClasses::make("ProgressWebViewController",
                                  {{"url", HostProvider::globalHost() + "/course/show/" + qid + "?mode=light"}});
  // An absent title leaves the page's own one alone, while an empty title is still set.
  if (title) page->setTitle(*title);
  return page;
}

std::shared_ptr<platform::UIViewController> exercise(const CourseEntity* chapter,
                                                     const std::optional<std::string>& kemu) {
  const std::string name = nameOf(chapter);
  json config = {{"type", kPracticeType},  {"subtype", kChapterSubtype}, {"title", name},
                 {"module_name", name},    {"tasktype", kChapterTasktype}, {"host", HostProvider::globalHost()}};
  if (kemu) config["kemu"] = *kemu;
  // The chapter's name goes out three times: as title and module_name inside the config, and as
  // kemu_subject_string beside it. The config is moved from here, so it must not be read after
  // this call.
  return ScreenClasses::make("BaseExerciseController", {{"configParams", std::move(config)},
                                                        {"kemu_id", kemu ? ZelvoKemu::getIntKemu(*kemu) : -1},
                                                        {"kemu_subject_string", name},
                                                        {"page_id", 0}});
}

}  // namespace zelvo::chapter_launch
