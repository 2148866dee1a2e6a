#pragma once

#include <string>

namespace zelvo::platform {

// Fills a script template: every `from` in the text becomes `to`.
inline void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace zelvo::platform
