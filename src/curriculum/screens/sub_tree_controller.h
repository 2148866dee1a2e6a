#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/tree_view.h"
#include "src/curriculum/screens/zv_tree_view.h"
#include "src/curriculum/tree_item.h"
#include "src/frame/base/base_theme_controller.h"

namespace zelvo {

// The whole subtree of one chapter as an expandable tree on a dotted guide line: its children
// as rounded rows with a ring, their descendants as plain rows. A tap on a node without children
// opens its course page for a student in the exam year (decided once, at load) and otherwise
// starts practice on it in the page's subject.
class SubTreeController : public BaseThemeController,
                          public platform::TreeViewDataSource,
                          public platform::TreeViewDelegate {
 public:
  bool inStageThree() const { return inStageThree_; }
  const std::shared_ptr<ZVTreeView>& treeView() const { return treeView_; }
  // The opener's node itself; the page changes none of it.
  const std::shared_ptr<TreeItem>& treeItem() const { return treeItem_; }
  void setTreeItem(std::shared_ptr<TreeItem> item) { treeItem_ = std::move(item); }
  // The subject key of the practice started here; unset, the practice has none.
  const std::optional<std::string>& kemu() const { return kemu_; }
  void setKemu(std::optional<std::string> kemu) { kemu_ = std::move(kemu); }
  // Kept for the opener; the page does not read it.
  const std::optional<std::string>& subjectTitle() const { return subjectTitle_; }
  void setSubjectTitle(std::optional<std::string> title) { subjectTitle_ = std::move(title); }

  void viewDidLoad() override;

  std::int64_t treeViewNumberOfChildrenOfItem(platform::TreeView& treeView, const platform::TreeViewItem& item) override;
  platform::TreeViewItem treeViewChildOfItem(platform::TreeView& treeView, std::int64_t index,
                                             const platform::TreeViewItem& item) override;
  std::shared_ptr<platform::UITableViewCell> treeViewCellForItem(platform::TreeView& treeView,
                                                                 const platform::TreeViewItem& item) override;
  bool treeViewCanEditRowForItem(platform::TreeView& treeView, const platform::TreeViewItem& item) override {
    return false;
  }
  double treeViewHeightForRowForItem(platform::TreeView& treeView, const platform::TreeViewItem& item) override;
  void treeViewDidSelectRowForItem(platform::TreeView& treeView, const platform::TreeViewItem& item) override;

 private:
  bool inStageThree_ = false;
  std::shared_ptr<ZVTreeView> treeView_;
  std::shared_ptr<TreeItem> treeItem_;
  std::optional<std::string> kemu_;
  std::optional<std::string> subjectTitle_;
};

}  // namespace zelvo
