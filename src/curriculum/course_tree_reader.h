#pragma once

#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "src/curriculum/tree_item.h"

namespace zelvo {

// The chapter tree of one textbook, read from its shipped tree file "<rootId>.json": a root
// (level 0, no content) whose children are the file's "tree"."children". A missing or
// malformed file, or a root id with anything but letters, digits, "_" and "-", gives the bare
// root.
std::shared_ptr<TreeItem> readCourseTree(std::string_view rootId);

// Reads one "children" list of a tree file under the parent: a node per element, one level
// deeper. An object with an "id" carries a CourseEntity (qid, name, course id); an element that
// is itself a list is a node without content whose children are that list. An empty list
// leaves the parent without a children list.
void parseCourseChildren(const nlohmann::json& list, const std::shared_ptr<TreeItem>& parent);

}  // namespace zelvo
