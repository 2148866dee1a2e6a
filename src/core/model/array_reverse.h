#pragma once

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

namespace zelvo {

// A new array with the elements in reverse order.
template <class T>
std::vector<T> reversedArray(const std::vector<T>& array) {
  return std::vector<T>(array.rbegin(), array.rend());
}

// Reverses the elements in place; fewer than two elements are left alone.
template <class T>
void reverse(std::vector<T>& array) {
  std::reverse(array.begin(), array.end());
}

// The same for JSON arrays; any other JSON value is given back, or left, unchanged.
nlohmann::json reversedArray(const nlohmann::json& array);
void reverse(nlohmann::json& array);

}  // namespace zelvo
