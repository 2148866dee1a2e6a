/*
 * Checks a tree view that shows nested items as rows of a table. A small data source supplies a
 * text and some nodes, and as the delegate it logs selection, opening and closing. The tests tap
 * rows, advance the loop past the row animation and compare the visible rows, their frames and the
 * log. Row lists change at once, while the calls that report the end of a change wait for the
 * animation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/tree_view.h"
#include "tests/support/ui/window_test.h"

namespace zelvo::platform {
namespace {

using testkit::WindowTest;

// An item is recognised by its shared object, so tests keep pointers to the nodes they want to
// look up later.
struct Node {
  std::string name;
  std::vector<std::shared_ptr<Node>> children;
};

std::shared_ptr<Node> node(std::string name, std::vector<std::shared_ptr<Node>> children = {}) {
  return std::make_shared<Node>(Node{std::move(name), std::move(children)});
}

// A study-tab-like tree: a banner placeholder (a text) first, then groups of sections. The
// delegate writes what it is told into a log and keeps the banner from being selected.
class Study : public TreeViewDataSource, public TreeViewDelegate {
 public:
  std::shared_ptr<std::string> banner = std::make_shared<std::string>("");
  std::shared_ptr<Node> leaf = node("leaf");
  // Members are initialised in the order they are declared, so leaf must come before s2, s2 before
  // group, and group and empty before top.
  std::shared_ptr<Node> s2 = node("s2", {leaf});
  std::shared_ptr<Node> group = node("group", {node("s1"), s2});
  std::shared_ptr<Node> empty = node("empty");
  std::vector<std::shared_ptr<Node>> top{group, empty};
  std::vector<std::string> log;
  int scrolls = 0;

  // Tells items apart by the type they hold: a node gives its own name, and a string is taken for
  // the banner.
  static std::string nameOf(const TreeViewItem& item) {
    if (auto n = item.as<Node>()) return n->name;
    return item.as<std::string>() ? "banner" : "?";
  }
  std::int64_t treeViewNumberOfChildrenOfItem(TreeView&, const TreeViewItem& item) override {
    // An empty item stands for the invisible root. Its count is one more than top because of the
    // banner, so two nodes give three rows.
    if (!item) return static_cast<std::int64_t>(top.size()) + 1;
    auto n = item.as<Node>();
    return n ? static_cast<std::int64_t>(n->children.size()) : 0;
  }
  TreeViewItem treeViewChildOfItem(TreeView&, std::int64_t i, const TreeViewItem& item) override {
    // The banner takes index 0 and shifts the nodes by one: index 1 is top[0].
    if (!item) return i == 0 ? TreeViewItem(banner) : TreeViewItem(top[i - 1]);
    // The item is a node here, since the banner reports no children and is not asked for one.
    return item.as<Node>()->children[i];
  }
  std::shared_ptr<UITableViewCell> treeViewCellForItem(TreeView& tree, const TreeViewItem& item) override {
    // Relies on the builder that SetUp registers under the same identifier.
    auto cell = tree.dequeueReusableCellWithIdentifier("row");
    cell->textLabel()->setText(nameOf(item));
    return cell;
  }
  double treeViewHeightForRowForItem(TreeView&, const TreeViewItem& item) override {
    // These heights fix the frames the tests expect: the banner covers 0 to 100 and the group 100
    // to 140.
    return item.as<std::string>() ? 100 : 40;
  }
  bool treeViewWillSelectRowForItem(TreeView&, const TreeViewItem& item) override {
    log.push_back("willSelect " + nameOf(item));
    // The log entry is written before the veto, so a refused row leaves willSelect without
    // didSelect.
    return item.as<Node>() != nullptr;
  }
  void treeViewDidSelectRowForItem(TreeView& tree, const TreeViewItem& item) override {
    log.push_back("didSelect " + nameOf(item));
    tree.deselectRowForItem(item, true);
  }
  void treeViewWillExpandRowForItem(TreeView& tree, const TreeViewItem& item) override {
    // The row count is logged to show when the children come in: 3 rows before the group opens, 5
    // after.
    log.push_back("willExpand " + nameOf(item) + " rows " + std::to_string(tree.numberOfRows()));
  }
  void treeViewDidExpandRowForItem(TreeView& tree, const TreeViewItem& item) override {
    log.push_back("didExpand " + nameOf(item) + " rows " + std::to_string(tree.numberOfRows()));
  }
  void treeViewWillCollapseRowForItem(TreeView&, const TreeViewItem& item) override {
    log.push_back("willCollapse " + nameOf(item));
  }
  void treeViewDidCollapseRowForItem(TreeView&, const TreeViewItem& item) override {
    log.push_back("didCollapse " + nameOf(item));
  }
  void scrollViewDidScroll(UIScrollView&) override { ++scrolls; }
};

class TreeViews : public WindowTest {
 protected:
  std::shared_ptr<TreeView> tree = std::make_shared<TreeView>(CGRect::make(0, 0, 320, 480));
  std::shared_ptr<Study> study = std::make_shared<Study>();
  void SetUp() override {
    tree->registerCellBuilder("row", [] { return std::make_shared<UITableViewCell>(); });
    tree->setDataSource(study);
    tree->setDelegate(study);
    show(tree);
  }
  // Writes the visible rows as text with one dash for each level, so leaf, two levels down,
  // becomes "--leaf".
  std::vector<std::string> rows() {
    std::vector<std::string> names;
    for (std::int64_t r = 0; r < tree->numberOfRows(); ++r) {
      auto item = tree->itemForRow(r);
      names.push_back(std::string(static_cast<std::size_t>(tree->levelForItem(item)), '-') + Study::nameOf(item));
    }
    return names;
  }
  // The item must have a cell at the moment, because the result is dereferenced; a row under a
  // closed group cannot be tapped.
  void tapRow(const std::shared_ptr<Node>& n) { testkit::tap(*tree->cellForItem(n)); }
};

TEST_F(TreeViews, ATapOpensAndClosesAGroupTellingTheDelegateBeforeAndAfter) {
  EXPECT_EQ(rows(), (std::vector<std::string>{"banner", "group", "empty"}));
  EXPECT_EQ(tree->tableView()->superviewPointer(), tree.get());

  tapRow(study->group);
  // The selection is reported before the opening, and didExpand is still absent because the
  // animation has not run.
  EXPECT_EQ(study->log, (std::vector<std::string>{"willSelect group", "didSelect group", "willExpand group rows 3"}));
  EXPECT_EQ(rows(), (std::vector<std::string>{"banner", "group", "-s1", "-s2", "empty"}));
  EXPECT_TRUE(tree->isItemExpanded(study->group));
  EXPECT_EQ(tree->parentForItem(study->s2), TreeViewItem(study->group));
  loop().advance(kTableRowAnimationDuration);
  EXPECT_EQ(study->log.back(), "didExpand group rows 5");
  // s2 is row 3, below the banner, the group and s1: 100 + 40 + 40 = 180. The empty node follows
  // at 220.
  EXPECT_EQ(tree->tableView()->rectForRowAtIndexPath({0, 3}), CGRect::make(0, 180, 320, 40));
  EXPECT_EQ(tree->cellForItem(study->s2)->frame(), CGRect::make(0, 180, 320, 40));
  EXPECT_EQ(tree->cellForItem(study->empty)->frame(), CGRect::make(0, 220, 320, 40));

  tapRow(study->s2);
  loop().advance(kTableRowAnimationDuration);
  EXPECT_EQ(rows(), (std::vector<std::string>{"banner", "group", "-s1", "-s2", "--leaf", "empty"}));

  // Closing the group closes what is open under it.
  study->log.clear();
  tapRow(study->group);
  EXPECT_EQ(study->log, (std::vector<std::string>{"willSelect group", "didSelect group", "willCollapse group"}));
  EXPECT_EQ(rows(), (std::vector<std::string>{"banner", "group", "empty"}));
  loop().advance(kTableRowAnimationDuration);
  EXPECT_EQ(study->log.back(), "didCollapse group");
  // With the children gone the row moves back up to 100 + 40 = 140.
  EXPECT_EQ(tree->cellForItem(study->empty)->frame(), CGRect::make(0, 140, 320, 40));
  // s2 loses its own open state too, so opening the group again would not bring leaf back by
  // itself.
  EXPECT_FALSE(tree->isItemExpanded(study->s2));
  EXPECT_EQ(tree->tableView()->visibleCells().size(), 3u);
}

TEST_F(TreeViews, LeavesAndVetoedRowsOnlyTellTheSelection) {
  testkit::tap(*tree->cellForItem(study->banner));
  tapRow(study->empty);
  loop().advance(kTableRowAnimationDuration);
  // The banner is refused after willSelect. The empty node is selected but has no children, so
  // nothing about opening follows.
  EXPECT_EQ(study->log, (std::vector<std::string>{"willSelect banner", "willSelect empty", "didSelect empty"}));
  EXPECT_EQ(rows(), (std::vector<std::string>{"banner", "group", "empty"}));
}

TEST_F(TreeViews, OpenItemsStayOpenAcrossReloadsAndScrollingReachesTheDelegate) {
  tree->expandRowForItem(study->group, false);
  study->top.push_back(node("added"));
  tree->reloadData();
  EXPECT_EQ(rows(), (std::vector<std::string>{"banner", "group", "-s1", "-s2", "empty", "added"}));
  // A group that is gone is forgotten.
  study->top.erase(study->top.begin());
  // This reload, made while the group is absent, is what drops its open state; putting the same
  // object back does not restore it.
  tree->reloadData();
  study->top.insert(study->top.begin(), study->group);
  tree->reloadData();
  EXPECT_EQ(rows(), (std::vector<std::string>{"banner", "group", "empty", "added"}));

  tree->tableView()->setContentOffset({0, 30});
  // The inner table's scrolling reaches the tree's delegate, once for the one offset change.
  EXPECT_EQ(study->scrolls, 1);
}

TEST(TreeViewItems, KnowTheirTypeAndIdentity) {
  auto text = std::make_shared<std::string>("");
  auto n = node("a");
  TreeViewItem a(text), b(n), none;
  EXPECT_EQ(a.as<std::string>(), text);
  EXPECT_EQ(a.as<Node>(), nullptr);
  EXPECT_EQ(b.as<Node>(), n);
  EXPECT_FALSE(none);
  EXPECT_EQ(b, TreeViewItem(n));
  // Equality goes by object, not content: two strings with the same text are different items,
  // while two items made from one node are equal.
  EXPECT_FALSE(a == TreeViewItem(std::make_shared<std::string>("")));
}

}  // namespace
}  // namespace zelvo::platform
