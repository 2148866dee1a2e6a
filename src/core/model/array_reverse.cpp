/*
 * Reverses JSON arrays in place, or in a copy that leaves the argument untouched.
 */
#include "src/core/model/array_reverse.h"

namespace zelvo {

nlohmann::json reversedArray(const nlohmann::json& array) {
  auto copy = array;
  reverse(copy);
  return copy;
}

void reverse(nlohmann::json& array) {
  if (array.is_array()) std::reverse(array.begin(), array.end());
}

}  // namespace zelvo
