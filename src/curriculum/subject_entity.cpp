/*
 * Converts subject categories between number and Chinese name by position in one small table.
 */
#include "src/curriculum/subject_entity.h"

#include <array>
#include <string_view>

namespace zelvo {

namespace {
// The order must match the SubjectCategory values, because the index is the number.
constexpr std::array<std::string_view, 3> kCategoryNames{"文科", "理科", "文理不分科"};
}

std::optional<std::string> SubjectEntity::getStringFromCategory(std::int32_t category) {
  if (category < 0 || category >= static_cast<std::int32_t>(kCategoryNames.size())) {
    return std::nullopt;
  }
  return std::string(kCategoryNames[category]);
}

std::int32_t SubjectEntity::getCategoryFromString(const std::optional<std::string>& name) {
  if (!name) return SubjectCategoryArts;
  for (std::size_t i = 0; i < kCategoryNames.size(); ++i) {
    if (kCategoryNames[i] == *name) return static_cast<std::int32_t>(i);
  }
  // A result of 0 can therefore mean arts, a missing name or an unknown one.
  return SubjectCategoryArts;
}

}  // namespace zelvo
