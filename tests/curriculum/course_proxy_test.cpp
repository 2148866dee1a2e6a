/*
 * Exercises the textbook editions and the user's choice among them, as CourseProxy keeps them in
 * the database. A launch registers the owner and then loads jiaocai.json into course_table;
 * choices go to course_material_table, and the getters combine the two with built-in defaults. The
 * list fixture writes a small list before it launches, while other tests use the shipped list, an
 * unusable one or none. The resource file must therefore be in place before launch() runs, and a
 * second launch in one test needs restartProcess() first.
 */
#include "src/curriculum/course_proxy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "src/core/db/zelvo_db.h"
#include "tests/support/resource_folder.h"
#include "tests/support/app_test.h"

namespace zelvo {
namespace {

using Names = std::vector<std::string>;

// The order matters to the tests: chuzhongshuxue comes last here but sorts first by subject key,
// so stored order and key order can be told apart.
constexpr const char* kSmallList = R"({"results": [
  {"root_id": "gz-a", "kemu": "gaozhongshuxue", "name": "人教A版"},
  {"root_id": "gz-b", "kemu": "gaozhongshuxue", "name": "人教B版"},
  {"root_id": "cz-wl", "kemu": "chuzhongwuli", "name": "沪科版"},
  {"root_id": "cz-sx", "kemu": "chuzhongshuxue", "name": "北师大版"}]})";

// Stays -1 when the database cannot be opened or the query fails, which keeps those cases distinct
// from an empty table's 0. The table name is spliced into the SQL, so pass only fixed names.
std::int64_t countRows(const char* table) {
  std::int64_t count = -1;
  ZelvoDB::accessDB([&](DatabaseHandle& db) {
    auto rows = db.executeQuery(std::string("SELECT COUNT(*) FROM ") + table);
    if (rows && rows->next()) count = rows->longLongIntForColumnIndex(0);
  });
  return count;
}

// A launch as the application delegate makes it: register the owner, load the list.
void launch() {
  ZelvoDB::registerDB({"CourseProxy", nullptr});
  CourseProxy::getInstance().initCourseTree();
}

class CourseProxyTest : public testkit::AppTest {
 protected:
  CourseProxy& store() { return CourseProxy::getInstance(); }
};

// Stores over a list of the test's own.
class CourseProxyListTest : public CourseProxyTest {
 protected:
  CourseProxyListTest() {
    resources.write("jiaocai.json", kSmallList);
    launch();
  }
  testkit::ResourceFolder resources{home() / "resources"};
};

// The second list renames gz-a and adds gz-new. Known root ids keep their stored row and absent
// ones are not removed, so 4 rows become 5 and gz-a is still 人教A版.
TEST_F(CourseProxyListTest, TwoLaunchesLoadTheListOnceAndKeepStoredEditions) {
  EXPECT_EQ(countRows("course_table"), 4);
  resources.write("jiaocai.json", R"({"results": [
    {"root_id": "gz-a", "kemu": "gaozhongshuxue", "name": "改名版"},
    {"root_id": "gz-new", "kemu": "gaozhongshuxue", "name": "苏教版"}]})");
  restartProcess();
  launch();

  EXPECT_EQ(countRows("course_table"), 5);
  EXPECT_EQ(store().getMaterialsForCourse("数学"),
            (Names{"人教A版", "人教B版", "北师大版", "苏教版"}));
}

TEST_F(CourseProxyListTest, ListsEditionsByChineseNameInStoredOrder) {
  // The lookup key is the Chinese subject name; a subject key such as gaozhongshuxue matches
  // nothing and gives an empty list.
  EXPECT_EQ(store().getMaterialsForCourse("物理"), Names{"沪科版"});
  EXPECT_EQ(store().getMaterialsForCourse("化学"), Names{});
  EXPECT_EQ(store().getMaterialsForCourse("gaozhongshuxue"), Names{});
}

TEST_F(CourseProxyListTest, RootIdOfTheFirstOrTheNamedEdition) {
  // Without a name the first stored edition of the subject wins. A named edition must belong to
  // that same subject: 沪科版 exists, but only under chuzhongwuli, so asking for it under
  // gaozhongshuxue gives no id.
  EXPECT_EQ(store().getRootIdForCourse("gaozhongshuxue", std::nullopt), "gz-a");
  EXPECT_EQ(store().getRootIdForCourse("gaozhongshuxue", "人教B版"), "gz-b");
  EXPECT_EQ(store().getRootIdForCourse("gaozhongshuxue", "沪科版"), std::nullopt);
  EXPECT_EQ(store().getRootIdForCourse("gaozhongwuli", std::nullopt), std::nullopt);
}

TEST_F(CourseProxyListTest, DefaultsUntilChosenAndAgainAfterDeleteAll) {
  // The default does not come from the list: chuzhongshuxue lists only 北师大版 and still answers 人教版.
  // The nullable getter reports the missing choice instead, and none of these reads stores a row.
  EXPECT_EQ(store().getCurrentMaterialNameByCourse("gaozhongshuxue"), "人教A版");
  EXPECT_EQ(store().getCurrentMaterialNameByCourse("chuzhongshuxue"), "人教版");
  EXPECT_EQ(store().getCurrentMaterialNameByCourse("gaozhongdili"), "人教版");
  EXPECT_EQ(store().getCurrentMaterialNameByCourseNullable("gaozhongshuxue"), std::nullopt);
  EXPECT_EQ(countRows("course_material_table"), 0);

  EXPECT_TRUE(store().setMaterialName("人教B版", "gaozhongshuxue", false));
  EXPECT_TRUE(store().setMaterialName("北师大版", "gaozhongshuxue", false));
  EXPECT_TRUE(store().setMaterialName("沪科版", "chuzhongwuli", false));
  // Three stores over two subjects leave two rows, because the second choice for gaozhongshuxue
  // replaces the first.
  EXPECT_EQ(countRows("course_material_table"), 2);
  EXPECT_EQ(store().getCurrentMaterialNameByCourse("gaozhongshuxue"), "北师大版");
  EXPECT_EQ(store().getCurrentMaterialNameByCourseNullable("chuzhongwuli"), "沪科版");

  EXPECT_TRUE(store().deleteAll());
  EXPECT_EQ(store().getCurrentMaterialNameByCourse("gaozhongshuxue"), "人教A版");
  EXPECT_EQ(store().getCurrentMaterialNameByCourseNullable("chuzhongwuli"), std::nullopt);
  // Only the choices are deleted; the three 数学 editions of both stages remain.
  EXPECT_EQ(store().getMaterialsForCourse("数学").size(), 3u);
}

// The name closes a quoted SQL string and adds a statement. Reading it back unchanged with
// course_table still at 4 rows shows that it was handled as a value and not as SQL text.
TEST_F(CourseProxyListTest, ValuesWithQuotesAreStoredAsGiven) {
  const std::string odd = R"(x'); DROP TABLE course_table; --)";
  EXPECT_TRUE(store().setMaterialName(odd, "gaozhongshuxue", false));
  EXPECT_EQ(store().getCurrentMaterialNameByCourse("gaozhongshuxue"), odd);
  EXPECT_EQ(store().getRootIdForCourse("gaozhongshuxue", odd), std::nullopt);
  EXPECT_EQ(countRows("course_table"), 4);
}

TEST_F(CourseProxyListTest, RootTreeHasOneRecordPerEditionBySubjectKey) {
  auto editions = store().getRootTree();
  ASSERT_EQ(editions.size(), 4u);
  // Records are sorted by subject key, so chuzhongshuxue leads although it is last in the list;
  // gz-a and gz-b share a key and follow in that order.
  EXPECT_EQ(editions[0].course(), "chuzhongshuxue");
  EXPECT_EQ(editions[1].course(), "chuzhongwuli");
  EXPECT_EQ(editions[1].rootId(), "cz-wl");
  EXPECT_EQ(editions[1].name(), "沪科版");
  EXPECT_EQ(editions[1].courseName(), "物理");
  EXPECT_EQ(editions[2].rootId(), "gz-a");
  EXPECT_EQ(editions[3].rootId(), "gz-b");
}

TEST_F(CourseProxyListTest, UpgradeReloadsEditionsAndKeepsChoices) {
  store().setMaterialName("人教B版", "gaozhongshuxue", false);
  bool upgraded = false;
  // The upgrade empties course_table but leaves the choices alone, so the editions are back only
  // after the next initCourseTree().
  ZelvoDB::accessDB([&](DatabaseHandle& db) { upgraded = store().upgradeDB(db, 2, 1); });
  EXPECT_TRUE(upgraded);
  EXPECT_EQ(countRows("course_table"), 0);
  EXPECT_EQ(store().getCurrentMaterialNameByCourseNullable("gaozhongshuxue"), "人教B版");

  store().initCourseTree();
  EXPECT_EQ(countRows("course_table"), 4);
}

// Does not launch in its constructor, since each parameter has to be written as the list first.
class CourseProxyBadListTest : public CourseProxyTest,
                               public ::testing::WithParamInterface<const char*> {
 protected:
  testkit::ResourceFolder resources{home() / "resources"};
};

TEST_P(CourseProxyBadListTest, InsertsNothingFromAnUnusableList) {
  resources.write("jiaocai.json", GetParam());
  launch();
  EXPECT_EQ(countRows("course_table"), 0);
}

// In turn: text that is not JSON, a wrong key, results of the wrong type, a top-level array, and a
// proper list whose entries have a numeric root_id, no root_id, or are no object at all.
INSTANTIATE_TEST_SUITE_P(Lists, CourseProxyBadListTest,
                         ::testing::Values("not json", R"({"result": []})", R"({"results": {}})",
                                           R"([1, 2])",
                                           R"({"results": [{"root_id": 5, "kemu": "gaozhongshuxue",
                                             "name": "x"}, {"kemu": "gaozhongshuxue",
                                             "name": "y"}, 3]})"));

TEST_F(CourseProxyTest, MissingListInsertsNothing) {
  testkit::ResourceFolder empty(home() / "empty");
  launch();
  EXPECT_EQ(countRows("course_table"), 0);
}

TEST_F(CourseProxyTest, ShippedListMixesBothStagesUnderOneChineseName) {
  launch();
  // Editions of both stages share the name 数学, and 北师大版 appears twice because equal names are not
  // merged.
  EXPECT_EQ(store().getMaterialsForCourse("数学"),
            (Names{"人教版", "北师大版", "华师大版", "人教A版", "人教B版", "北师大版", "苏教版",
                   "数学"}));
  EXPECT_EQ(store().getRootIdForCourse("gaozhongshuxue", "数学"), "gaozhongshuxue-zonghe");

  auto rootId = store().getRootIdForCourse("chuzhongwuli", std::nullopt);
  ASSERT_TRUE(rootId);
  auto tree = store().getTreeByRootId(*rootId);
  ASSERT_NE(tree->children(), nullptr);
  EXPECT_EQ(tree->children()->at(0)->content()->name(), "八年级上册");
  EXPECT_EQ(tree->children()->at(0)->children()->at(0)->content()->name(), "第一章 机械运动");
}

TEST_F(CourseProxyTest, UnopenableDatabaseGivesTheUnopenedValues) {
  // Blocks the database file with a directory. Reads then give empty values and writes give false;
  // even getCurrentMaterialNameByCourse returns nothing here instead of its usual default.
  std::filesystem::create_directories(ZelvoDB::databasePath());
  launch();
  EXPECT_EQ(store().getRootIdForCourse("gaozhongshuxue", std::nullopt), std::nullopt);
  EXPECT_EQ(store().getMaterialsForCourse("数学"), Names{});
  EXPECT_EQ(store().getCurrentMaterialNameByCourse("gaozhongshuxue"), std::nullopt);
  EXPECT_EQ(store().getCurrentMaterialNameByCourseNullable("gaozhongshuxue"), std::nullopt);
  EXPECT_TRUE(store().getRootTree().empty());
  EXPECT_FALSE(store().setMaterialName("人教A版", "gaozhongshuxue", false));
  EXPECT_FALSE(store().deleteAll());
}

}  // namespace
}  // namespace zelvo
