#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zelvo {

enum SubjectCategory : std::int32_t {
  SubjectCategoryArts = 0,
  SubjectCategoryScience = 1,
  SubjectCategoryUndivided = 2,
};

// The names of the subject categories (arts, science, undivided).
class SubjectEntity {
 public:
  // "文科", "理科" or "文理不分科"; nothing for any other number.
  static std::optional<std::string> getStringFromCategory(std::int32_t category);
  // The number of one of the three names; 0 (arts) for any other text.
  static std::int32_t getCategoryFromString(const std::optional<std::string>& name);
};

}  // namespace zelvo
