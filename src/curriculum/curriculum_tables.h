#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/curriculum/i_stage.h"
#include "src/curriculum/tree_item.h"

namespace zelvo {

// One version of a stage's built-in curriculum: the table and its subjects in menu order.
struct CurriculumVersion {
  std::shared_ptr<const CurriculumTable> table = std::make_shared<CurriculumTable>();
  std::vector<std::int64_t> courses;

  // The "kemu_subject" array of subject n, sharing the table's lifetime; nullptr when the table
  // has no such entry.
  std::shared_ptr<const nlohmann::json> groupsOf(std::int64_t course) const;

  // The same subjects and groups without the given subjects, menu order kept.
  CurriculumVersion without(std::initializer_list<std::int64_t> removed) const;
  // The same, with subject n's groups replaced; n keeps its place.
  CurriculumVersion replacingGroups(std::int64_t course, const nlohmann::json& groups) const;
};

// The curriculum of one member of the shipped "curriculum" resource: an array of subject
// entries in menu order, each {"kemu", "kemu_title", "kemu_icon", "kemu_subject"}. A missing
// resource or member gives an empty version.
CurriculumVersion loadCurriculumVersion(std::string_view member);
// Any other member of the same resource; null when it is missing.
nlohmann::json loadCurriculumMember(std::string_view member);

// The tree of a subject's course groups: the root (level 0), a node per group (level 2, "" as
// qid, the title as name, the slug as course id), and under it a node per section title
// (level 3). No groups give the bare root.
std::shared_ptr<TreeItem> buildCourseTree(const nlohmann::json* groups);

}  // namespace zelvo
