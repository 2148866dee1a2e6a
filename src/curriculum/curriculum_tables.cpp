/*
 * Loads curriculum versions from the shipped "curriculum" resource, derives changed versions from
 * them and builds trees of course groups. A version pairs a table keyed by subject number with a
 * list of those numbers, since the map sorts its keys and can't hold the menu order. Deriving a
 * version copies the table first, so holders of the old one see no change. The array from groupsOf
 * can be passed on to buildCourseTree.
 */
#include "src/curriculum/curriculum_tables.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

#include "platform/foundation/json_values.h"
#include "src/curriculum/resource_json.h"

namespace zelvo {

namespace {

using nlohmann::json;

constexpr std::string_view kCurriculumResource = "curriculum";

std::shared_ptr<TreeItem> makeNode(const std::shared_ptr<TreeItem>& parent, std::int32_t level,
                                   bool last, std::shared_ptr<CourseEntity> content) {
  auto node = std::make_shared<TreeItem>();
  node->setParent(parent);
  node->setLevel(level);
  node->setLastItemMark(last);
  node->setContent(std::move(content));
  return node;
}

}  // namespace

std::shared_ptr<const json> CurriculumVersion::groupsOf(std::int64_t course) const {
  auto entry = table->find(course);
  if (entry == table->end()) {
    return nullptr;
  }
  auto groups = entry->second.find("kemu_subject");
  if (groups == entry->second.end()) {
    return nullptr;
  }
  // The aliasing constructor points at the inner array but owns the whole table, so the array
  // stays valid after the version itself is gone.
  return std::shared_ptr<const json>(table, &*groups);
}

CurriculumVersion CurriculumVersion::without(std::initializer_list<std::int64_t> removed) const {
  CurriculumVersion version;
  auto kept = std::make_shared<CurriculumTable>(*table);
  for (auto course : removed) {
    kept->erase(course);
  }
  version.table = std::move(kept);
  // The list is filtered by the same numbers as the table to keep the two in step: {1, 2, 3}
  // without {2} leaves {1, 3} in both.
  std::copy_if(courses.begin(), courses.end(), std::back_inserter(version.courses),
               [&](std::int64_t course) {
                 return std::find(removed.begin(), removed.end(), course) == removed.end();
               });
  return version;
}

CurriculumVersion CurriculumVersion::replacingGroups(std::int64_t course,
                                                     const json& groups) const {
  CurriculumVersion version;
  auto changed = std::make_shared<CurriculumTable>(*table);
  // Looked up with find because operator[] would add an unknown subject to the table without a
  // place in courses; such a subject leaves the copy unchanged.
  if (auto entry = changed->find(course); entry != changed->end()) {
    entry->second["kemu_subject"] = groups;
  }
  version.table = std::move(changed);
  version.courses = courses;
  return version;
}

json loadCurriculumMember(std::string_view member) {
  auto resource = keptJsonResource(kCurriculumResource);
  if (!resource || !resource->is_object()) {
    return nullptr;
  }
  auto it = resource->find(member);
  // A member that is missing and one that is null in the resource both come back as JSON null.
  return it == resource->end() ? json() : *it;
}

CurriculumVersion loadCurriculumVersion(std::string_view member) {
  CurriculumVersion version;
  // Read where the kept resource holds it: the table copies only the members it keeps.
  const auto resource = keptJsonResource(kCurriculumResource);
  if (!resource || !resource->is_object()) {
    return version;
  }
  const auto found = resource->find(member);
  if (found == resource->end() || !found->is_array()) {
    return version;
  }
  const json& subjects = *found;
  auto table = std::make_shared<CurriculumTable>();
  for (const auto& subject : subjects) {
    // On an entry that is no object, find returns end, so it is skipped like one without an
    // integer number.
    auto kemu = subject.find("kemu");
    if (kemu == subject.end() || !kemu->is_number_integer()) {
      continue;
    }
    auto course = platform::integerValue(*kemu);
    json entry = json::object();
    for (const char* key : {"kemu_title", "kemu_icon", "kemu_subject"}) {
      if (auto it = subject.find(key); it != subject.end()) {
        entry[key] = *it;
      }
    }
    // The first entry for a number wins: 3, 1, 3 gives courses {3, 1}, and the second 3 is
    // dropped.
    if (table->emplace(course, std::move(entry)).second) {
      version.courses.push_back(course);
    }
  }
  version.table = std::move(table);
  return version;
}

std::shared_ptr<TreeItem> buildCourseTree(const json* groups) {
  auto root = std::make_shared<TreeItem>();
  if (!groups || !groups->is_array() || groups->empty()) {
    return root;
  }
  root->setChildren(std::make_shared<TreeItemList>());
  for (std::size_t i = 0; i < groups->size(); ++i) {
    const json& group = platform::elementOf(*groups, i);
    auto content = std::make_shared<CourseEntity>();
    content->setQid(std::string());
    content->setName(stringMember(group, "subject_title"));
    content->setCourseId(stringMember(group, "subject_id"));
    // Groups sit at level 2 directly under the level 0 root, so a level here isn't the depth in
    // the tree.
    auto groupItem = makeNode(root, 2, i + 1 == groups->size(), std::move(content));

    auto sections = group.find("subject_sections");
    if (sections != group.end() && sections->is_array() && !sections->empty()) {
      groupItem->setChildren(std::make_shared<TreeItemList>());
      for (std::size_t j = 0; j < sections->size(); ++j) {
        auto section = std::make_shared<CourseEntity>();
        // A title that isn't a string leaves a node without a name.
        if (const json& name = platform::elementOf(*sections, j); name.is_string()) {
          section->setName(platform::stringValue(name).value_or(""));
        }
        groupItem->children()->push_back(
            makeNode(groupItem, 3, j + 1 == sections->size(), std::move(section)));
      }
    }
    root->children()->push_back(std::move(groupItem));
  }
  return root;
}

}  // namespace zelvo
