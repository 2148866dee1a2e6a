/*
 * Totals the groups and sections of curriculum tables so that tests can compare exact counts.
 */
#pragma once

#include "src/curriculum/i_stage.h"

namespace zelvo {

struct CurriculumCounts {
  int groups = 0;
  int sections = 0;
};

inline CurriculumCounts countGroups(const nlohmann::json& groups) {
  CurriculumCounts counts;
  for (const auto& group : groups) {
    ++counts.groups;
    // at() throws when a group lacks the key, so a malformed table stops the count instead of
    // lowering it.
    counts.sections += static_cast<int>(group.at("subject_sections").size());
  }
  return counts;
}

inline CurriculumCounts countCurriculum(const CurriculumTable& table) {
  CurriculumCounts counts;
  for (const auto& [course, entry] : table) {
    auto subject = countGroups(entry.at("kemu_subject"));
    counts.groups += subject.groups;
    counts.sections += subject.sections;
  }
  return counts;
}

}  // namespace zelvo
