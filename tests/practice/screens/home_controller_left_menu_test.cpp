#include "src/practice/screens/home_controller_left_menu_view_controller.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/services/screens/feedback_view_controller.h"
#include "platform/ui/label.h"
#include "platform/ui/side_drawer_controller.h"
#include "src/core/model/color_tool.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/curriculum/stage.h"
#include "src/curriculum/subject_entity.h"
#include "src/frame/screen_classes.h"
#include "src/frame/theme/theme.h"
#include "src/practice/screens/home_controller_menu_subject_cell.h"
#include "tests/support/screens/app_screen_test.h"
#include "tests/support/screens/screen_stand_ins.h"
#include "tests/support/screens/table_cells.h"

namespace zelvo {
namespace {

using platform::CGPoint;
using platform::CGRect;
using platform::NSIndexPath;

constexpr const char* kSync = "/api/v1/exer/collection/sync";

// A screen standing for one the menu opens by class name.
class Opened : public platform::UIViewController {
 public:
  explicit Opened(std::string name) : name(std::move(name)) {}
  std::string name;
};

// The menu in the left pane of an open drawer held by a navigation controller, on the junior stage.
class LeftMenuTest : public testkit::AppScreenTest {
 protected:
  testkit::ScreenStandIns standIns;

  LeftMenuTest() {
    for (const char* name : {"CommunityController", "PersonalCenterController"}) {
      // Captures the pointer by value; the names are string literals, so it stays valid after the
      // loop.
      standIns.replace(name, [name] { return std::make_shared<Opened>(name); });
    }
    Stage::defaultStage().setCurrentZelvoStage(StageJunior);
  }
  void showInDrawer() {
    drawer->setLeftViewController(menu);
    // Keeps a centre page that a test has already set and fills in a blank one otherwise.
    if (!drawer->centreViewController()) drawer->setCentreViewController(std::make_shared<platform::UIViewController>());
    navigation = showInNavigation(drawer);
    drawer->open(false);
    settle();
  }
  // Row 0 is a spacer, so subjects start at row 1 and row n shows menus()[n - 1]. Rows that are
  // off screen may give null.
  std::shared_ptr<HomeControllerMenuSubjectCell> row(std::int64_t n) const {
    return testkit::cellAtRow<HomeControllerMenuSubjectCell>(*menu->menusTableView(), n);
  }
  std::vector<std::int64_t> ids() const {
    std::vector<std::int64_t> out;
    for (const auto& entry : menu->menus()) out.push_back(entry["id"]);
    return out;
  }
  static std::uint32_t argb(const platform::UIColor& color) { return ColorTool::colorToInt(color); }
  // Only the current row shows the sign and the pressed icon (of the rows on screen).
  void expectCurrent(std::int64_t current) const {
    // The loop skips cells that are off screen, so without this line a missing current row would
    // pass unnoticed.
    ASSERT_TRUE(row(current));
    for (std::int64_t n = 1; n <= static_cast<std::int64_t>(menu->menus().size()); ++n) {
      SCOPED_TRACE(n);
      auto cell = row(n);
      if (!cell) continue;
      const std::string icon = menu->menus()[n - 1]["icon"];
      EXPECT_EQ(cell->currentSign()->isHidden(), n != current);
      EXPECT_EQ(cell->icon()->image()->name(), n == current ? icon + "_pr" : icon);
    }
  }
  // Uses at(), so an index without a button throws instead of reading past the end.
  const platform::UIView& column(std::size_t i) const { return *menu->columnViews().at(i)->view(); }

  std::shared_ptr<HomeControllerLeftMenuViewController> menu = std::make_shared<HomeControllerLeftMenuViewController>();
  std::shared_ptr<platform::SideDrawerController> drawer = std::make_shared<platform::SideDrawerController>();
  std::shared_ptr<platform::UINavigationController> navigation;
};

TEST_F(LeftMenuTest, ChoosingTheThirdSubjectMakesItCurrentPullsItsFavouritesAndCloses) {
  showInDrawer();
  EXPECT_EQ(ids(), (std::vector<std::int64_t>{2, 4, 3, 7, 8, 9, 10, 17, 18}));
  auto& table = *menu->menusTableView();
  // Nine subjects and the spacer of height 10 make ten rows.
  EXPECT_EQ(table.numberOfRowsInSection(0), 10);
  EXPECT_EQ(table.rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)).height(), 10);
  EXPECT_EQ(table.rectForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)).height(), 60);
  expectCurrent(1);

  // A tap on the spacer must neither close the drawer nor start a pull.
  testkit::tap(*table.cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
  settle();
  FakeHost::settle();
  EXPECT_TRUE(drawer->isOpen());
  EXPECT_TRUE(requestsTo(kSync).empty());

  // A value other than 0, so that the reset to 0 after the choice can be seen.
  ZelvoUserDefaults::setCurrentSubjectById(5);
  testkit::tap(*row(3));
  settle();
  expectCurrent(3);
  // The third id in the list is 3; the row number and the course id agree here by chance, as row 2
  // holds id 4.
  EXPECT_EQ(ZelvoUserDefaults::getCurrentCourse(), 3);
  EXPECT_EQ(ZelvoUserDefaults::getCurrentSubjectId(), 0);
  EXPECT_EQ(drawer->navigationItem().title(), "力学");
  EXPECT_FALSE(drawer->isOpen());
  // Waits for the favourites request, which may still be under way when the drawer has closed.
  FakeHost::settle();
  const auto pulls = requestsTo(kSync);
  ASSERT_EQ(pulls.size(), 1u);
  EXPECT_EQ(paramsOf(pulls[0])["kemu"], "chuzhongwuli");
}

TEST_F(LeftMenuTest, ACategoryOrStageChangeRebuildsTheListOnTheNextAppearance) {
  ZelvoUserDefaults::setSubjectCategory(SubjectCategoryScience);
  showInDrawer();
  testkit::tap(*row(3));
  settle();
  // Changes the course without going through the menu, so the title still names the subject chosen
  // before. The first case expects exactly that pair, course 4 with the old title, as proof that
  // nothing was rebuilt.
  ZelvoUserDefaults::setCurrentCourse(4);
  // The cases run in order on one menu, each against the state the case before it left. A rebuild
  // makes the first subject current: id 2 for the junior stage, 1 for the senior.
  struct Case {
    const char* name;
    std::int32_t stage, category;
    std::vector<std::int64_t> ids;
    std::int64_t course;
    const char* title;
  } cases[] = {
      // Nothing changed: the list and the current course stay.
      {"same", StageJunior, SubjectCategoryScience, {2, 4, 3, 7, 8, 9, 10, 17, 18}, 4, "力学"},
      // The junior table does not follow the category, yet the list is built again.
      {"category", StageJunior, SubjectCategoryArts, {2, 4, 3, 7, 8, 9, 10, 17, 18}, 2, "代数"},
      {"stage", StageSenior, SubjectCategoryArts, {1, 11, 12, 13, 14, 15}, 1, "集合与逻辑用语"},
      {"stage back", StageJunior, SubjectCategoryArts, {2, 4, 3, 7, 8, 9, 10, 17, 18}, 2, "代数"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cover hides the menu while stage and category change, so only its next appearance can
    // pick them up.
    auto cover = std::make_shared<platform::UIViewController>();
    navigation->pushViewController(cover, false);
    settle();
    Stage::defaultStage().setCurrentZelvoStage(c.stage);
    ZelvoUserDefaults::setSubjectCategory(c.category);
    navigation->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(ids(), c.ids);
    EXPECT_EQ(menu->currentCategory(), c.category);
    EXPECT_EQ(ZelvoUserDefaults::getCurrentCourse(), c.course);
    EXPECT_EQ(drawer->navigationItem().title(), c.title);
    // In the first case course 4 belongs to row 2 while row 3 was the one tapped, so the sign is
    // checked only after a rebuild.
    if (std::string(c.name) != "same") expectCurrent(1);
  }
}

TEST_F(LeftMenuTest, TheBottomButtonsActAFifthOfASecondAfterATapThenClose) {
  showInDrawer();
  const auto& strip = *menu->bottomLayout();
  // The strip starts at 667 - 44 - 20 - 120 = 483 and holds three rows of 40; the table ends where
  // it begins.
  EXPECT_EQ(strip.frame(), CGRect::make(0, 667 - 44 - 20 - 120, 375, 120));
  // The half-point line is the last subview, so the columns cannot cover it.
  EXPECT_EQ(strip.subviews().back()->frame(), CGRect::make(0, 0, 375, 0.5));
  EXPECT_EQ(menu->menusTableView()->frame(), CGRect::make(0, 0, 240, strip.frame().minY()));
  const auto& first = *menu->columnViews()[0];
  EXPECT_EQ(first.subIcon()->frame(), CGRect::make(10, 10, 20, 20));
  EXPECT_EQ(first.subTitle()->frame().minX(), 40);
  EXPECT_EQ(first.subTitle()->text(), "社区");
  EXPECT_EQ(menu->columnViews()[2]->view()->frame(), CGRect::make(0, 80, 375, 40));

  // Pressed, then slid off: the rest look comes back and nothing is sent.
  {
    testkit::Finger finger(column(0));
    EXPECT_EQ(argb(first.subTitle()->textColor()), 0xFF157AD1u);
    EXPECT_EQ(first.subIcon()->image()->name(), "xuebaqiujiao_pr");
    // A height of 200 is far outside the column, which is 40 high, so lifting there is no tap.
    finger.moveTo(CGPoint{100, 200});
    finger.lift();
  }
  EXPECT_EQ(argb(first.subTitle()->textColor()), 0xFF00B1F3u);
  EXPECT_EQ(first.subIcon()->image()->name(), "xuebaqiujiao");
  settle();
  EXPECT_EQ(navigation->viewControllers().size(), 1u);
  EXPECT_TRUE(drawer->isOpen());

  struct Case {
    std::size_t button;
    const char* pushed;  // nullptr: nothing pushed
  } cases[] = {{0, "CommunityController"}, {1, "PersonalCenterController"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    // The drawer has to be opened again for each case, since the button before it closed it.
    drawer->open(false);
    testkit::tap(column(c.button));
    // The steps stop at 0.19 and 0.21 seconds, just before and just after the delay of 0.2.
    loop().advance(0.19);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_TRUE(drawer->isOpen());
    loop().advance(0.02);
    EXPECT_FALSE(drawer->isOpen());
    settle();
    auto top = std::dynamic_pointer_cast<Opened>(navigation->topViewController());
    ASSERT_TRUE(top);
    EXPECT_EQ(top->name, c.pushed);
    navigation->popViewControllerAnimated(false);
    settle();
  }

  drawer->open(false);
  testkit::tap(column(2));
  settle();
  // Feedback is presented over the drawer and not pushed, so the navigation stack does not show
  // it.
  EXPECT_TRUE(std::dynamic_pointer_cast<platform::FeedbackViewController>(drawer->presentedViewController()));
  EXPECT_FALSE(drawer->isOpen());
  drawer->dismissViewControllerAnimated(false);
  settle();

  // An index without a button only closes.
  drawer->open(false);
  // Called directly, because there is no fourth column to tap.
  menu->onBottomColumnClick({{"index", 3}});
  settle();
  EXPECT_FALSE(drawer->isOpen());
  EXPECT_EQ(navigation->viewControllers().size(), 1u);
  EXPECT_EQ(drawer->presentedViewController(), nullptr);
}

TEST_F(LeftMenuTest, WithoutADrawerChoosingAndTheButtonsOnlyDoTheirOwnPart) {
  navigation = showInNavigation(menu);
  // A course other than the one expected, so that the change to 4, the id in row 2, can be seen.
  ZelvoUserDefaults::setCurrentCourse(7);
  testkit::tap(*row(2));
  settle();
  expectCurrent(2);
  EXPECT_EQ(ZelvoUserDefaults::getCurrentCourse(), 4);
  FakeHost::settle();
  // The pull does not depend on the drawer: choosing a subject still makes one request.
  EXPECT_EQ(requestsTo(kSync).size(), 1u);
  menu->onBottomColumnClick({{"index", 2}});
  settle();
  // The feedback screen is presented by the drawer, so without one the button opens nothing.
  EXPECT_EQ(menu->presentedViewController(), nullptr);
}

// A page standing for the home screen beside the menu.
class LeftMenuLookPage : public platform::UIViewController {
 public:
  void viewDidLoad() override {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(platform::UIColor::whiteColor());
    auto line = std::make_shared<platform::UILabel>(CGRect::make(20, 80, 200, 30));
    line->setText("今日练习");
    view()->addSubview(line);
  }
};

// The parameter is the theme mode, so the picture is checked once by day and once by night.
class LeftMenuLook : public LeftMenuTest, public ::testing::WithParamInterface<int> {};

TEST_P(LeftMenuLook, SubjectsOverTheThreeButtonsBesideTheDimmedPage) {
  Theme::defaultThemeManager().changeThemeWithMode(GetParam());
  // Has to come before showInDrawer(), which would otherwise put a blank page in the centre.
  drawer->setCentreViewController(std::make_shared<LeftMenuLookPage>());
  showInDrawer();
  auto shot = screenshot(GetParam() == ThemeModeNight ? "night" : "day");
  const double top = 64;  // below the bar
  const auto math = shot.text("数学");
  ASSERT_TRUE(math);
  // The first subject row spans 74 to 134: the bar's 64, the spacer's 10 and a row of 60.
  EXPECT_GT(math->frame.minY(), top + 10);
  EXPECT_LT(math->frame.maxY(), top + 10 + 60);
  EXPECT_TRUE(shot.textInside("政治", CGRect::make(0, top, 240, 667 - 64 - 120)));
  // The first subject is current and shows its pressed icon; another row keeps the plain one.
  EXPECT_TRUE(shot.image("shuxue_pr"));
  EXPECT_TRUE(shot.image("huaxue"));
  // The strip ends at the bottom of the screen.
  EXPECT_TRUE(shot.textInside("社区", CGRect::make(0, 667 - 120, 240, 40)));
  EXPECT_TRUE(shot.textInside("个人中心", CGRect::make(0, 667 - 80, 240, 40)));
  EXPECT_TRUE(shot.textInside("意见反馈", CGRect::make(0, 667 - 40, 240, 40)));
  // This point lies within the menu's 240 width, and the same colour is expected in both themes.
  EXPECT_EQ(shot.pixelAt({230, 300}), (platform::RGBA8{0x33, 0x33, 0x33, 0xFF}));
  // The page beside the menu shows through its shade: neither black nor its full white.
  const auto page = shot.pixelAt({300, 300});
  EXPECT_GT(page.r, 0x99);
  EXPECT_LT(page.r, 0xFF);
  EXPECT_TRUE(shot.text("今日练习"));
}

INSTANTIATE_TEST_SUITE_P(DayAndNight, LeftMenuLook, ::testing::Values(ThemeModeDay, ThemeModeNight));

}  // namespace
}  // namespace zelvo
