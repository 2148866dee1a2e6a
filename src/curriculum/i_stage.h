#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/curriculum/tree_item.h"

namespace zelvo {

// Subject number → {"kemu_title", "kemu_icon", "kemu_subject"}.
using CurriculumTable = std::map<std::int64_t, nlohmann::json>;

// The built-in curriculum of one stage. Every answer is shared and immutable; nullptr or an empty
// optional stands for "no table" (a senior subject category outside 0 to 2).
class IStage {
 public:
  virtual ~IStage() = default;
  virtual std::shared_ptr<const CurriculumTable> getCoursesAndSubjects() = 0;
  // The subject menu, in menu order.
  virtual std::optional<std::vector<std::int64_t>> getAllCourses() = 0;
  // The course groups of one subject, in display order.
  virtual std::shared_ptr<const nlohmann::json> getSubjectsByCourses(std::int64_t course) = 0;
  virtual std::shared_ptr<TreeItem> generateTreeForCourse(std::int64_t course) = 0;
};

}  // namespace zelvo
