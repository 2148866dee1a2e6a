/*
 * Turns a textbook's JSON file into a tree of TreeItem nodes. readCourseTree checks the root id
 * before building a path from it, then hands the top list to parseCourseChildren, which calls
 * itself for each nested list. Failures on the way give the same bare root, so a caller can't tell
 * a refused id from a broken file.
 */
#include "src/curriculum/course_tree_reader.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/foundation/json_values.h"
#include "src/curriculum/resource_json.h"

namespace zelvo {

namespace {

using nlohmann::json;

// Root ids name files, so nothing but a plain file name gets through.
bool isPlainRootId(std::string_view rootId) {
  // all_of holds for an empty range, so an empty id needs its own test; "../x" fails on its first
  // dot.
  return !rootId.empty() && std::all_of(rootId.begin(), rootId.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
}

std::shared_ptr<CourseEntity> entityOf(const json& object) {
  auto entity = std::make_shared<CourseEntity>();
  entity->setQid(stringMember(object, "id"));
  entity->setName(stringMember(object, "name"));
  entity->setCourseId(stringMember(object, "course_id"));
  return entity;
}

}  // namespace

void parseCourseChildren(const json& list, const std::shared_ptr<TreeItem>& parent) {
  if (!list.is_array() || list.empty()) {
    return;
  }
  // A filled list replaces children the parent already had, while an empty or malformed one leaves
  // them alone.
  parent->setChildren(std::make_shared<TreeItemList>());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& element = platform::elementOf(list, i);
    auto node = std::make_shared<TreeItem>();
    node->setParent(parent);
    node->setLevel(parent->level() + 1);
    node->setLastItemMark(i + 1 == list.size());
    // An element that is neither object nor list still gets an empty node, so siblings keep their
    // places and the last mark stays right.
    if (element.is_object()) {
      if (element.contains("id")) {
        node->setContent(entityOf(element));
      }
      if (auto children = element.find("children"); children != element.end()) {
        parseCourseChildren(*children, node);
      }
    } else if (element.is_array()) {
      parseCourseChildren(element, node);
    }
    parent->children()->push_back(std::move(node));
  }
}

std::shared_ptr<TreeItem> readCourseTree(std::string_view rootId) {
  auto root = std::make_shared<TreeItem>();
  if (!isPlainRootId(rootId)) {
    return root;
  }
  // One tree file per textbook, named after its root id.
  auto file = readJsonResource("textbooks/" + std::string(rootId));
  if (!file || !file->is_object()) {
    return root;
  }
  auto tree = file->find("tree");
  if (tree == file->end() || !tree->is_object()) {
    return root;
  }
  if (auto children = tree->find("children"); children != tree->end()) {
    parseCourseChildren(*children, root);
  }
  return root;
}

}  // namespace zelvo
