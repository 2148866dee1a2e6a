#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/view_controller.h"
#include "src/curriculum/course_entity.h"

namespace zelvo::chapter_launch {

// The two screens a chapter of a textbook tree leads to. They stand above the curriculum, so
// they are made by class name.

// Whether the stored user sits the entrance exam this year (no stored user: no). Such a student
// reads a chapter's course page; everyone else practises on it.
bool inExamYear();

// The chapter's course page, "<global host>/course/show/<qid>?mode=light", titled when a title
// is given.
std::shared_ptr<platform::UIViewController> coursePage(const CourseEntity* chapter,
                                                       const std::optional<std::string>& title);

// Practice on the chapter: type 1, subtype 4, task type 287 in the subject of the key. Without a
// key the launch has no "kemu" and its "kemu_id" is -1.
std::shared_ptr<platform::UIViewController> exercise(const CourseEntity* chapter,
                                                     const std::optional<std::string>& kemu);

}  // namespace zelvo::chapter_launch
