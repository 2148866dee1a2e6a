/*
 * Keeps a name only if the course store finds a root id for it under the subject key, checking for
 * duplicates first to spare a repeated lookup.
 */
#include "src/curriculum/screens/subject_editions.h"

#include <algorithm>

#include "src/curriculum/course_proxy.h"

namespace zelvo {

std::vector<std::string> editionsOfSubject(const std::vector<std::string>& names, const std::string& kemu) {
  std::vector<std::string> editions;
  for (const auto& name : names) {
    if (std::find(editions.begin(), editions.end(), name) != editions.end()) continue;
    if (CourseProxy::getInstance().getRootIdForCourse(kemu, name)) editions.push_back(name);
  }
  return editions;
}

}  // namespace zelvo
