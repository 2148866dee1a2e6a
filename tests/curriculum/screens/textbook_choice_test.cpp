/*
 * Follows a textbook pick through two screens: the choice screen, where a subject row opens a
 * picker as a screen of its own, and the textbook page, where it opens a dialog. The tests compare
 * the editions both offer, then check a pick in the store, the announced change, the toast, the
 * row and the request to the server. The stage has to be set before a screen is opened, and toasts
 * have to be read before settle, which lets them end.
 */
#include <gtest/gtest.h>

#include "src/controls/list_selector_dialog.h"
#include "src/core/model/color_tool.h"
#include "src/curriculum/screens/choose_material_controller.h"
#include "src/curriculum/screens/first_config_material_cell.h"
#include "src/curriculum/screens/first_config_material_controller.h"
#include "src/controls/profile_controller_common_cell.h"
#include "src/frame/list_selector_controller.h"
#include "tests/curriculum/screens/study_setup_fixture.h"

namespace zelvo {
namespace {

using nlohmann::json;
using platform::NSIndexPath;
using Names = std::vector<std::string>;

// The textbook choice screen of the study information and the study tab's textbook page offer
// the same editions of a subject: the ones of its own stage, each once.
class TextbookChoiceTest : public testing::StudySetupTest {
 protected:
  // The row of a subject key in a screen's rows.
  static std::int64_t rowOf(const std::vector<json>& rows, const std::string& key) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].value("title_string", "") == key) return static_cast<std::int64_t>(i);
    }
    // tapRow does not check for -1, so a key passed on to it has to be among the rows of that
    // screen.
    return -1;
  }
  // Settling lets transitions end, and the toasts too.
  void tapRow(platform::UITableView& table, std::int64_t row, bool settles = true) {
    // The row is scrolled into view and laid out first, because a table view gives no cell for a
    // row that is off screen. Pass settles as false when the test still has to see the toast.
    const auto path = NSIndexPath::indexPathForRow(row, 0);
    table.scrollToRowAtIndexPath(path, platform::UITableViewScrollPosition::Middle, false);
    testing::updateUI();
    testing::tap(*table.cellForRowAtIndexPath(path));
    if (settles) settle();
  }
  void useStage(std::int32_t stage) {
    // Hides the fixture's useStage and drops the changes recorded so far, so a later take()
    // returns only what the test itself caused.
    StudySetupTest::useStage(stage);
    changes->take();
  }

  std::shared_ptr<ChooseMaterialController> openChoice() {
    choice = std::make_shared<ChooseMaterialController>();
    choice->setTitleString("教材设置");
    navigation = showInNavigation(choice);
    return choice;
  }
  // The picker a subject row opened.
  std::shared_ptr<ListSelectorController> openPicker(const std::string& key) {
    // Needs openChoice first. The result is nullptr when the screen on top after the tap is not a
    // picker.
    tapRow(*choice->tableView(), rowOf(*choice->datas(), key));
    return std::dynamic_pointer_cast<ListSelectorController>(navigation->topViewController());
  }
  static Names titlesOf(ListSelectorController& picker) {
    Names titles;
    for (const auto& row : picker.datas()) {
      // Only rows of style 2 count as editions. Other rows, such as the spacer at the top, take up
      // an index as well, so a row number in the picker is not an index into these titles.
      if (row.value("style", 0) == 2) titles.push_back(row.value("title", ""));
    }
    return titles;
  }

  // Opened as the study tab opens it, from a screen of its own.
  std::shared_ptr<FirstConfigMaterialController> openPage() {
    opener = std::make_shared<BaseThemableController>();
    navigation = showInNavigation(opener);
    page = BaseThemableController::newInstance<FirstConfigMaterialController>();
    page->setTitle("设置教材");
    opener->startViewController(page, true);
    settle();
    return page;
  }
  // The dialog a subject row opened; nullptr when none did.
  std::shared_ptr<ListSelectorDialog> openDialog(const std::string& key) {
    // The page still returns its earlier dialog when a tap opens none, so only a pointer that
    // differs from the one held before the tap counts as newly opened.
    auto before = page->listSelectorDialog();
    tapRow(*page->tableView(), rowOf(page->datas(), key));
    auto dialog = page->listSelectorDialog();
    return dialog != before ? dialog : nullptr;
  }

  std::shared_ptr<ChooseMaterialController> choice;
  std::shared_ptr<FirstConfigMaterialController> page;
  std::shared_ptr<BaseThemableController> opener;
  // Replaced by both openChoice and openPage. openPicker reads its top screen, so it works only
  // while the choice screen is the one opened last.
  std::shared_ptr<platform::UINavigationController> navigation;
};

TEST_F(TextbookChoiceTest, BothScreensOfferTheSubjectsOwnEditionsOnce) {
  struct Case {
    const char* name;
    std::int32_t stage;
    const char* key;
    std::optional<std::string> stored;
    bool onlySelfNamed;
    Names editions;
    std::string shown;  // the choice screen's current edition
    // Index into editions that the page's dialog marks, -1 for none. With nothing stored the two
    // screens differ: the choice screen shows a default such as 人教A版, while the dialog marks
    // nothing. A stored 苏教版 gives index 3.
    std::int32_t marked;
  };
  const Case cases[] = {
      {"junior, none stored", 0, "chuzhongshuxue", std::nullopt, false, {"人教版", "北师大版", "华师大版"}, "人教版", -1},
      {"junior, stored", 0, "chuzhongshuxue", "北师大版", false, {"人教版", "北师大版", "华师大版"}, "北师大版", 1},
      // The shared name list gives the junior 北师大版 first: the senior one takes that place.
      {"senior, none stored", 1, "gaozhongshuxue", std::nullopt, false, {"北师大版", "人教A版", "人教B版", "苏教版"},
       "人教A版", -1},
      {"senior, stored", 1, "gaozhongshuxue", "苏教版", false, {"北师大版", "人教A版", "人教B版", "苏教版"}, "苏教版", 3},
      {"all skipped", 1, "gaozhongshuxue", std::nullopt, true, {}, "人教A版", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    useStage(c.stage);
    // Clears the choice of the previous case, so that a case with nothing stored really starts
    // without one.
    CourseProxy::getInstance().deleteAll();
    if (c.stored) CourseProxy::getInstance().setMaterialName(*c.stored, c.key, false);
    if (c.onlySelfNamed) {
      // Leaves only those 数学 rows whose course name equals the subject name, and these are not
      // offered as editions. The deleted rows return only after the loop, so this case has to stay
      // the last one.
      ZelvoDB::accessDB([](DatabaseHandle& db) {
        db.executeUpdate("DELETE FROM course_table WHERE course_kemu_name = ? AND course_name != ?",
                         {std::string("数学"), std::string("数学")});
      });
    }

    openChoice();
    auto picker = openPicker(c.key);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(titlesOf(*picker), c.editions);
    if (c.editions.empty()) {
      // Without editions the choice screen still opens a picker, but one with no tag and no
      // previous selection; the page opens no dialog at all.
      EXPECT_EQ(picker->tag(), std::nullopt);
      EXPECT_EQ(picker->previousSelected(), std::nullopt);
    } else {
      EXPECT_EQ(picker->tag(), "数学");
      EXPECT_EQ(picker->title(), "数学");
      EXPECT_EQ(picker->position(), rowOf(*choice->datas(), c.key));
      EXPECT_EQ(picker->previousSelected(), c.shown);
    }

    openPage();
    auto dialog = openDialog(c.key);
    if (c.editions.empty()) {
      EXPECT_EQ(dialog, nullptr);
      continue;
    }
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->items(), c.editions);
    EXPECT_EQ(dialog->selectedIndex(), c.marked);
    dialog->dismiss();
  }
  CourseProxy::getInstance().initCourseTree();
}

TEST_F(TextbookChoiceTest, APickOnTheChoiceScreenIsStoredSentAnnouncedAndShown) {
  useStage(1);
  openChoice();
  const auto row = rowOf(*choice->datas(), "gaozhongshuxue");
  // The current edition changes nothing.
  openPicker("gaozhongshuxue");
  // Row 2 is 人教A版: it has index 1 among the editions, and the spacer moves it down by one.
  tapRow(*std::dynamic_pointer_cast<ListSelectorController>(navigation->topViewController())->tableView(), 2);
  EXPECT_EQ(navigation->topViewController(), choice);
  EXPECT_EQ(toastOnScreen(), std::nullopt);
  EXPECT_TRUE(changes->take().empty());

  auto picker = openPicker("gaozhongshuxue");
  tapRow(*picker->tableView(), 1, false);  // 北师大版, below the spacer
  // Runs what is due without settling, so the toast is still on screen for the next checks.
  loop().runPending();
  ASSERT_TRUE(toastOnScreen());
  EXPECT_EQ(toastOnScreen()->text, "修改成功");
  settle();
  EXPECT_EQ(navigation->topViewController(), choice);
  EXPECT_EQ(CourseProxy::getInstance().getCurrentMaterialNameByCourseNullable("gaozhongshuxue"), "北师大版");
  // The old value is the default edition the row was showing, although no choice had been stored.
  EXPECT_EQ(changes->take(), (std::vector<json>{{{"user_data_changed_key", 4},
                                                 {"user_data_changed_new_value", "北师大版"},
                                                 {"user_data_changed_old_value", "人教A版"}}}));
  EXPECT_EQ((*choice->datas())[static_cast<std::size_t>(row)]["subTitle"], "北师大版");
  auto shown = std::dynamic_pointer_cast<ProfileControllerCommonCell>(
      choice->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->subTitleLabel()->text(), "北师大版");
  auto sent = targetRequests();
  // Two rows were tapped but one request went out, since picking the current edition sends
  // nothing.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["jiaocai"], R"({"gaozhongshuxue":"北师大版"})");
}

TEST_F(TextbookChoiceTest, APickOnTheTextbookPageIsStoredSentAnnouncedAndShown) {
  useStage(0);
  openPage();
  const auto row = rowOf(page->datas(), "chuzhongshuxue");
  // Asks the table for the cell at each use, so the checks after a pick do not rely on a cell
  // fetched before it.
  auto cell = [&] {
    return std::dynamic_pointer_cast<FirstConfigMaterialCell>(
        page->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
  };
  EXPECT_EQ(cell()->subLabel()->text(), "请设置");
  EXPECT_EQ(ColorTool::colorToInt(cell()->subLabel()->textColor()), static_cast<std::int32_t>(0xFF00BFFF));

  auto dialog = openDialog("chuzhongshuxue");
  // The dialog has no spacer, so container 2 is edition 2, 华师大版.
  testing::tap(*dialog->itemContainers()[2]);
  EXPECT_FALSE(dialog->superview());
  EXPECT_EQ(changes->take(), (std::vector<json>{{{"user_data_changed_key", 4},
                                                 {"user_data_changed_new_value", "华师大版"},
                                                 {"user_data_changed_old_value", ""}}}));
  ASSERT_TRUE(toastOnScreen());
  EXPECT_EQ(toastOnScreen()->text, "修改成功");
  settle();
  EXPECT_EQ(cell()->subLabel()->text(), "华师大版");
  EXPECT_EQ(ColorTool::colorToInt(cell()->subLabel()->textColor()), static_cast<std::int32_t>(0xFF5C5C5C));
  EXPECT_EQ(targetRequests().back()["jiaocai"], R"({"chuzhongshuxue":"华师大版"})");

  // The marked textbook keeps the dialog open and tells nobody; another one names the old one.
  loop().advance(3);
  dialog = openDialog("chuzhongshuxue");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->selectedIndex(), 2);
  testing::tap(*dialog->itemContainers()[2]);
  EXPECT_TRUE(dialog->superview());
  EXPECT_TRUE(changes->take().empty());
  testing::tap(*dialog->itemContainers()[0]);
  EXPECT_EQ(changes->take()[0]["user_data_changed_old_value"], "华师大版");
  // Of the three taps on editions, the one on the marked textbook sent nothing.
  EXPECT_EQ(targetRequests().size(), 2u);

  // The note does nothing; "完成设置" closes the page.
  EXPECT_EQ(openDialog(""), nullptr);
  testing::tap(*page->bottomBarButton());
  settle();
  EXPECT_EQ(navigation->topViewController(), opener);
}

TEST_F(TextbookChoiceTest, AFailingStoreShowsAFailureAndSendsNothing) {
  useStage(1);
  openChoice();
  auto picker = openPicker("gaozhongshuxue");
  // Dropped only once the picker is open, so the failure falls on storing the pick and not on
  // opening the screens.
  breakTheChoiceTable();
  tapRow(*picker->tableView(), 1, false);
  loop().runPending();
  ASSERT_TRUE(toastOnScreen());
  EXPECT_EQ(toastOnScreen()->text, "修改失败");
  settle();
  EXPECT_EQ((*choice->datas())[static_cast<std::size_t>(rowOf(*choice->datas(), "gaozhongshuxue"))]["subTitle"],
            "人教A版");

  loop().advance(3);
  openPage();
  auto dialog = openDialog("gaozhongshuxue");
  // Item 1 is 人教A版. The choice screen treats it as current, but the page has nothing stored, so
  // the tap is a real change here and reaches the failing store.
  testing::tap(*dialog->itemContainers()[1]);
  ASSERT_TRUE(toastOnScreen());
  EXPECT_EQ(toastOnScreen()->text, "修改失败");
  // Nothing was taken since useStage, so this covers the failed picks on both screens.
  EXPECT_TRUE(changes->take().empty());
  EXPECT_EQ(page->datas()[static_cast<std::size_t>(rowOf(page->datas(), "gaozhongshuxue"))]["subTitle"], "");
  EXPECT_TRUE(targetRequests().empty());
}

}  // namespace
}  // namespace zelvo
