/*
 * Checks how a table changes its rows: batches of insertions, deletions and reloads, the
 * animations they start, and deletion by swipe or in editing mode. One object serves as data
 * source and delegate over plain vectors, and tests change those vectors before telling the table,
 * which compares the two. Model frames and index paths are final when a batch ends, while
 * positions on screen come from presentation layers as the loop advances. A confirmed deletion
 * runs from the button to the delegate, which removes the row from its data and then from the
 * table.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/table_view.h"
#include "tests/support/ui/window_test.h"

namespace zelvo::platform {
namespace {

using testkit::WindowTest;

struct Row {
  std::string name;
  double height = 44;
};

// Sections of named rows; each cell shows its row's name. Deletions the user confirms are
// carried out like an app would: the row leaves the data, then the table.
class Sections : public UITableViewDataSource, public UITableViewDelegate {
 public:
  std::vector<std::vector<Row>> sections{{{"a"}, {"b"}, {"c"}, {"d"}}};
  std::set<std::string> locked;  // rows that may not be edited
  // Stands for whether the delegate has the commit method at all; a C++ override cannot be absent,
  // so the answer is a flag that a test can turn off.
  bool commits = true;
  std::vector<NSIndexPath> committed;
  std::vector<NSIndexPath> selected;

  std::int64_t numberOfSectionsInTableView(UITableView&) override { return static_cast<std::int64_t>(sections.size()); }
  std::int64_t tableViewNumberOfRowsInSection(UITableView&, std::int64_t s) override {
    return static_cast<std::int64_t>(sections[s].size());
  }
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& t, const NSIndexPath& ip) override {
    // Works only with a builder registered under "row", which the fixture does before it shows the
    // table. A reused cell may carry another row's name, so the text is set every time.
    auto cell = t.dequeueReusableCellWithIdentifier("row", ip);
    cell->textLabel()->setText(sections[ip.section][ip.row].name);
    return cell;
  }
  double tableViewHeightForRowAtIndexPath(UITableView&, const NSIndexPath& ip) override {
    return sections[ip.section][ip.row].height;
  }
  bool tableViewCanEditRowAtIndexPath(UITableView&, const NSIndexPath& ip) override {
    // Locks go by name rather than by index, so they stay with a row when others come or go.
    return !locked.count(sections[ip.section][ip.row].name);
  }
  bool implementsCommitEditingStyle() const override { return commits; }
  void tableViewCommitEditingStyle(UITableView& t, UITableViewCellEditingStyle style, const NSIndexPath& ip) override {
    // Noted before the style is looked at, so the record holds each commit the table asks for,
    // deletion or not.
    committed.push_back(ip);
    if (style != UITableViewCellEditingStyle::Delete) return;
    // The data has to shrink first: the table checks its new row count against the data source and
    // throws when they disagree.
    sections[ip.section].erase(sections[ip.section].begin() + ip.row);
    t.deleteRowsAtIndexPaths({ip}, UITableViewRowAnimation::Fade);
  }
  void tableViewDidSelectRowAtIndexPath(UITableView&, const NSIndexPath& ip) override { selected.push_back(ip); }
};

class TableUpdates : public WindowTest {
 protected:
  std::shared_ptr<UITableView> table = std::make_shared<UITableView>(CGRect::make(0, 0, 320, 480));
  std::shared_ptr<Sections> data = std::make_shared<Sections>();
  void SetUp() override {
    // Comes before the table is shown, since laying out the first rows already dequeues cells
    // under this identifier.
    table->registerCellBuilder("row", [] { return std::make_shared<UITableViewCell>(); });
    table->setDataSource(data);
    table->setDelegate(data);
    show(table);
  }
  // The names on the rows in view, top to bottom, once the rows have settled.
  std::vector<std::string> shownNames() {
    std::vector<std::string> names;
    for (auto& ip : table->indexPathsForVisibleRows()) {
      names.push_back(*table->cellForRowAtIndexPath(ip)->textLabel()->text());
    }
    return names;
  }
  // Searches the subviews by the text they show, so no index path is needed. Gives null when no
  // cell carries the name.
  std::shared_ptr<UITableViewCell> cellNamed(const std::string& name) {
    for (auto& view : table->subviews()) {
      auto cell = std::dynamic_pointer_cast<UITableViewCell>(view);
      if (cell && cell->textLabel()->text() == name) return cell;
    }
    return nullptr;
  }
  // Where the view is on screen at this moment; its own frame already holds the final place during
  // an animation.
  double shownY(const UIView& view) { return view.layer().presentationLayer()->frame().minY(); }
};

TEST_F(TableUpdates, InsertAndDeleteInOneBatchAnimateRowsToTheirNewPlaces) {
  auto b = cellNamed("b"), c = cellNamed("c"), d = cellNamed("d");
  table->beginUpdates();
  data->sections[0].erase(data->sections[0].begin() + 1);
  // Deletions use the numbering from before the batch and insertions the one after it. From a, b,
  // c, d, index 1 is b; with b gone, x at index 2 lands between c and d.
  table->deleteRowsAtIndexPaths({{0, 1}}, UITableViewRowAnimation::Fade);
  data->sections[0].insert(data->sections[0].begin() + 2, Row{"x", 80});
  table->insertRowsAtIndexPaths({{0, 2}}, UITableViewRowAnimation::Left);
  table->endUpdates();

  // Now: a, c, x, d. The rows kept keep their cells and slide; x comes in from the left.
  EXPECT_EQ(table->numberOfRowsInSection(0), 4);
  // Two rows of 44 lie above x, so it starts at 88.
  EXPECT_EQ(table->rectForRowAtIndexPath({0, 2}), CGRect::make(0, 88, 320, 80));
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 1}), c);
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 3}), d);
  auto x = table->cellForRowAtIndexPath({0, 2});
  loop().advance(kTableRowAnimationDuration / 2);
  // Halfway through, c is between its old place at 88 and its new one at 44.
  EXPECT_GT(shownY(*c), 44);
  EXPECT_LT(shownY(*c), 88);
  // The row comes in from one table width to the left, so its x runs from -320 to 0.
  EXPECT_LT(x->layer().presentationLayer()->frame().minX(), 0);
  EXPECT_GT(x->layer().presentationLayer()->frame().minX(), -320);
  EXPECT_LT(b->layer().presentationLayer()->opacity(), 1);
  // A deleted row's cell stays in the table while it fades and is taken out when the animation
  // ends.
  EXPECT_EQ(b->superviewPointer(), table.get());

  loop().advance(kTableRowAnimationDuration / 2);
  EXPECT_EQ(shownNames(), (std::vector<std::string>{"a", "c", "x", "d"}));
  EXPECT_EQ(shownY(*d), 168);
  EXPECT_EQ(shownY(*x), 88);
  // Three rows of 44 and one of 80.
  EXPECT_EQ(table->contentSize().height, 212);
  EXPECT_EQ(b->superviewPointer(), nullptr);
  EXPECT_EQ(b->alpha(), 1);  // ready for reuse
}

TEST_F(TableUpdates, AnEmptyBatchMeasuresTheRowsAgainAndSlidesThem) {
  auto b = cellNamed("b");
  // The table does not learn of the new height from the data; the empty batch is what makes it ask
  // again.
  data->sections[0][0].height = 100;
  table->beginUpdates();
  table->endUpdates();
  EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}), CGRect::make(0, 100, 320, 44));
  // The model has b at 100 already, but on screen it still has to start from its old place.
  EXPECT_EQ(shownY(*b), 44);
  loop().advance(kTableRowAnimationDuration);
  EXPECT_EQ(shownY(*b), 100);
  EXPECT_EQ(table->contentSize().height, 100 + 3 * 44);
}

TEST_F(TableUpdates, SectionsComeAndGoAndReloadedRowsGetNewCells) {
  data->sections.push_back({{"e"}, {"f"}});
  table->reloadData();
  table->selectRowAtIndexPath(NSIndexPath{1, 1}, false, UITableViewScrollPosition::None);
  auto oldA = cellNamed("a");
  table->beginUpdates();
  data->sections.erase(data->sections.begin());
  table->deleteSections({0}, UITableViewRowAnimation::Top);
  data->sections.push_back({{"g", 60}});
  table->insertSections({1}, UITableViewRowAnimation::Bottom);
  data->sections[0][0].name = "e2";
  // Reloads use the old numbering, like deletions: {1, 0} was "e" before the batch. In the new
  // numbering it would be "g", and "e2" would not show up.
  table->reloadRowsAtIndexPaths({{1, 0}}, UITableViewRowAnimation::Fade);
  table->endUpdates();
  loop().advance(kTableRowAnimationDuration);
  EXPECT_EQ(shownNames(), (std::vector<std::string>{"e2", "f", "g"}));
  EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}), CGRect::make(0, 88, 320, 60));
  // The selection follows its row.
  EXPECT_EQ(table->indexPathForSelectedRow(), (NSIndexPath{0, 1}));
  EXPECT_TRUE(table->cellForRowAtIndexPath({0, 1})->isSelected());
  EXPECT_EQ(oldA->superviewPointer(), nullptr);
}

TEST_F(TableUpdates, ChangesThatDisagreeWithTheDataSourceAreRefused) {
  struct Case {
    const char* what;
    std::function<void(UITableView&, Sections&)> change;
  };
  std::vector<Case> cases{
      {"a deletion the data source did not make",
       [](UITableView& t, Sections&) { t.deleteRowsAtIndexPaths({{0, 1}}, UITableViewRowAnimation::Fade); }},
      {"an insertion past the end",
       [](UITableView& t, Sections& d) {
         // The data gains a row, so the counts agree and the index alone is at fault: five rows
         // have no index 7.
         d.sections[0].push_back({"z"});
         t.insertRowsAtIndexPaths({{0, 7}}, UITableViewRowAnimation::Fade);
       }},
      {"a row that does not exist",
       [](UITableView& t, Sections&) { t.reloadRowsAtIndexPaths({{3, 0}}, UITableViewRowAnimation::Fade); }},
      {"a section the data source kept",
       [](UITableView& t, Sections&) { t.deleteSections({0}, UITableViewRowAnimation::Fade); }},
  };
  for (auto& c : cases) {
    // A case may change the data before it is refused. Putting the copy back gives the next case
    // the same start and lets the check below show that the table itself kept its four rows.
    auto saved = data->sections;
    EXPECT_THROW(c.change(*table, *data), std::logic_error) << c.what;
    data->sections = saved;
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"a", "b", "c", "d"})) << c.what;
  }
}

TEST_F(TableUpdates, BatchCompletionRunsOnceTheRowsHaveMoved) {
  bool done = false;
  // The first function runs within the call, and the second waits for the animation to end, so it
  // is still pending after nine tenths of the duration.
  table->performBatchUpdates(
      [&] {
        data->sections[0].push_back({"e"});
        table->insertRowsAtIndexPaths({{0, 4}}, UITableViewRowAnimation::Bottom);
      },
      [&](bool finished) { done = finished; });
  loop().advance(kTableRowAnimationDuration * 0.9);
  EXPECT_FALSE(done);
  loop().advance(kTableRowAnimationDuration * 0.1);
  EXPECT_TRUE(done);
}

TEST_F(TableUpdates, SwipingARowLeftShowsItsDeleteButtonWhichDeletesIt) {
  testkit::swipe(*cellNamed("b"), UISwipeGestureRecognizerDirectionLeft);
  // The row counts as confirming at once; the button and the content need the 0.3 seconds below to
  // reach their places.
  ASSERT_EQ(table->indexPathForDeleteConfirmation(), (NSIndexPath{0, 1}));
  auto b = cellNamed("b");
  EXPECT_TRUE(b->showingDeleteConfirmation());
  loop().advance(0.3);
  auto button = b->deleteConfirmationButton();
  EXPECT_EQ(button->currentTitle(), "删除");
  EXPECT_EQ(button->frame().maxX(), 320);
  // The content moves left by exactly the button's width, so the two lie side by side.
  EXPECT_EQ(b->contentView()->frame().minX(), -button->frame().width());

  // A tap on another row only puts the button away.
  testkit::tap(*cellNamed("d"));
  EXPECT_FALSE(table->indexPathForDeleteConfirmation());
  EXPECT_TRUE(data->selected.empty());
  loop().advance(0.3);
  EXPECT_EQ(b->contentView()->frame().minX(), 0);

  testkit::swipe(*b, UISwipeGestureRecognizerDirectionLeft);
  loop().advance(0.3);
  // The button leads to the delegate's commit call, which removes b from the data and then from
  // the table.
  testkit::tap(*b->deleteConfirmationButton());
  EXPECT_EQ(data->committed, (std::vector<NSIndexPath>{{0, 1}}));
  loop().advance(kTableRowAnimationDuration);
  EXPECT_EQ(shownNames(), (std::vector<std::string>{"a", "c", "d"}));
  EXPECT_FALSE(table->indexPathForDeleteConfirmation());
}

TEST_F(TableUpdates, RowsThatCannotBeDeletedIgnoreTheSwipe) {
  data->locked = {"b"};
  testkit::swipe(*cellNamed("b"), UISwipeGestureRecognizerDirectionLeft);
  EXPECT_FALSE(table->indexPathForDeleteConfirmation());
  data->commits = false;  // nothing commits deletions: no row can be swiped
  testkit::swipe(*cellNamed("c"), UISwipeGestureRecognizerDirectionLeft);
  EXPECT_FALSE(table->indexPathForDeleteConfirmation());
  // Turned on again so that editing mode is the one thing left that can hold back the next swipe.
  data->commits = true;
  table->setEditing(true);  // editing rows delete through their controls, not by swiping
  testkit::swipe(*cellNamed("c"), UISwipeGestureRecognizerDirectionLeft);
  EXPECT_FALSE(table->indexPathForDeleteConfirmation());
}

TEST_F(TableUpdates, EditingShowsControlsOnEditableRowsThatLeadToTheDeleteButton) {
  data->locked = {"a"};
  table->setEditing(true, true);
  loop().advance(0.3);
  auto a = cellNamed("a"), c = cellNamed("c");
  EXPECT_TRUE(c->isEditing());
  EXPECT_FALSE(a->isEditing());
  // The content of an editable row makes 38 points of room for its control; the locked row stays
  // where it was.
  EXPECT_EQ(c->contentView()->frame().minX(), 38);
  EXPECT_EQ(a->contentView()->frame().minX(), 0);
  // A tap on a row while editing selects nothing.
  testkit::tap(*c, CGPoint{200, 22});
  EXPECT_TRUE(data->selected.empty());

  // The control deletes nothing itself: it brings up the same button as a swipe, and the commit
  // follows from that.
  testkit::tap(*c->editingControl());
  EXPECT_EQ(table->indexPathForDeleteConfirmation(), (NSIndexPath{0, 2}));
  loop().advance(0.3);
  testkit::tap(*c->deleteConfirmationButton());
  EXPECT_EQ(data->committed, (std::vector<NSIndexPath>{{0, 2}}));
  loop().advance(kTableRowAnimationDuration);
  EXPECT_EQ(shownNames(), (std::vector<std::string>{"a", "b", "d"}));

  table->setEditing(false);
  EXPECT_FALSE(cellNamed("b")->isEditing());
  // Without animation the content is back in place at once, so the loop need not be advanced.
  EXPECT_EQ(cellNamed("b")->contentView()->frame().minX(), 0);
}

// Measures each row on a cell it dequeues, as the app's cells that size themselves do.
class MeasuringRows : public UITableViewDataSource, public UITableViewDelegate {
 public:
  std::vector<double> widths;
  std::int64_t tableViewNumberOfRowsInSection(UITableView&, std::int64_t) override { return 2; }
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& t, const NSIndexPath& ip) override {
    return t.dequeueReusableCellWithIdentifier("row", ip);
  }
  double tableViewHeightForRowAtIndexPath(UITableView& t, const NSIndexPath& ip) override {
    // Uses both ways to dequeue, with and without an index path, since either must give a cell of
    // the right width.
    auto cell = ip.row == 0 ? t.dequeueReusableCellWithIdentifier("row") : t.dequeueReusableCellWithIdentifier("row", ip);
    widths.push_back(cell->frame().width());
    widths.push_back(cell->contentView()->frame().width());
    return 44;
  }
};

TEST_F(TableUpdates, DequeuedCellsHaveTheTablesWidthWhenTheyAreMeasured) {
  // A width other than the fixture table's 320, so a cell sized for that one would be noticed.
  auto narrow = std::make_shared<UITableView>(CGRect::make(0, 0, 300, 400));
  auto rows = std::make_shared<MeasuringRows>();
  narrow->registerCellBuilder("row", [] { return std::make_shared<UITableViewCell>(); });
  narrow->setDataSource(rows);
  narrow->setDelegate(rows);
  show(narrow);
  // With no measurements the loop below would pass without checking anything.
  ASSERT_FALSE(rows->widths.empty());
  for (double w : rows->widths) EXPECT_EQ(w, 300);
}

}  // namespace
}  // namespace zelvo::platform
