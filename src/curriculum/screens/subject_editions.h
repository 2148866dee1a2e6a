#pragma once

#include <string>
#include <vector>

namespace zelvo {

// The editions of one subject key among the names the textbook store lists for its Chinese name,
// which a junior and a senior subject share: only names the key has a tree for, each once, at
// its first place.
std::vector<std::string> editionsOfSubject(const std::vector<std::string>& names, const std::string& kemu);

}  // namespace zelvo
