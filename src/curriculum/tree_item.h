#pragma once

#include "src/core/model/basic_tree_item.h"
#include "src/curriculum/course_entity.h"

namespace zelvo {

// One node of a chapter tree, holding a course record.
using TreeItem = BasicTreeItem<CourseEntity>;
using TreeItemList = TreeItem::List;

}  // namespace zelvo
