/*
 * Opens the home screen over stored test data, works it by tapping its real views and checks
 * labels, stored choices and the parameters handed to the screen it opens. Each test stores a
 * student first and opens the screen after that. Statistics, card texts and daily questions travel
 * the same way, through the stored data, so they have to be written before the screen opens. The
 * helpers read and tap whatever controller was opened last, and most tests run through a table of
 * cases with a new controller for each.
 */
#include "src/practice/screens/home_controller.h"

#include <gtest/gtest.h>

#include <numbers>

#include "platform/web/scripted_page_host.h"
#include "src/controls/list_dialog_view.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/date_tool.h"
#include "src/core/model/db_proxy.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/core/net/host_provider.h"
#include "src/practice/daily_question_proxy.h"
#include "src/practice/item_history.h"
#include "src/curriculum/stage.h"
#include "src/practice/screens/base_exercise_controller.h"
#include "src/practice/screens/home_controller_cells.h"
#include "src/web/web_view_controller.h"
#include "tests/practice/screens/practice_screen_test.h"
#include "tests/practice/screens/study_fixture.h"
#include "tests/support/fake_social_app.h"
#include "tests/support/screens/table_cells.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using nlohmann::json;
using platform::CGRect;
using platform::NSIndexPath;
using testkit::kDailyPath;

// The older home screen of a student of the stage and exam year each test gives, over the
// shipped curriculum; its pages load on scripted hosts.
class HomeControllerTest : public testkit::PracticeScreenTest {
 protected:
  HomeControllerTest() {
    platform::setPageHostFactory([] { return platform::ScriptedPageHost::make(); });
    ZelvoUserDefaults::setSubjectCategory(1);
    // The exercise screens opened here show no first-visit hint over the window.
    ZelvoUserDefaults::insertBool(false, "first_visit_exercise_page");
  }
  // The factory was set through a free function, so it outlives this object; without the reset
  // later tests in the same process would still get scripted hosts.
  ~HomeControllerTest() override { platform::setPageHostFactory(nullptr); }

  // The stage goes to two places, the user defaults and the shared Stage object, and the exam year
  // to the user record; a test that set just one would leave them disagreeing. The id is the same
  // on each call, so a loop over cases describes one student who changes, not several.
  static void student(std::int32_t stage, std::int64_t examYear) {
    ZelvoUserDefaults::setStage(stage);
    Stage::defaultStage().setCurrentZelvoStage(stage);
    UserInfoEntity user;
    user.setUniqueId("u1");
    user.setTargetYear(examYear);
    ZelvoDB::defaultDatabase().insertUserInfo(user);
  }
  // Taken from the app's own date tool, so the cases can be written as offsets such as one year
  // ahead and do not age with the calendar.
  static std::int64_t thisExamYear() { return DateTool::getCurrentYearForCEE(); }
  // The server's statistics of a subject, fetched after every local answer.
  static void serverStats(const std::string& kemu, const json& record) {
    // The record is nested under its subject's key, as in {"gaozhongshuxue": {"total_num": 4}}, so
    // the figures count only for a screen that shows that subject.
    DBProxy::update_data_withKey("exe_stats_detail", json{{kemu, record}}.dump());
    DBProxy::update_data_withKey("exe_stats_ts", "2099-01-01 00:00:00");
  }
  // The card's one text, in both lists.
  static void card(const json& entry) {
    // With the same single entry under both keys, a test need not care which list the card draws
    // from.
    for (const char* key : {"mobile_talk_content", "mobile_article_content"}) {
      DBProxy::update_data_withKey(key, json::array({entry}).dump());
    }
  }

  // Makes a new controller on each call, so a loop over cases sees what was stored just before and
  // carries over no view state from the previous case.
  void openScreen() {
    screen = std::make_shared<HomeController>();
    open(screen);
  }
  // Reads the titles from the controller's data and not from the cells, so it works for rows that
  // are scrolled out of sight.
  std::vector<std::string> entries() const {
    std::vector<std::string> titles;
    for (const auto& entry : screen->datas()) titles.push_back(entry["title"]);
    return titles;
  }
  // A table view holds cells just for its visible rows and gives null for the others, so the row
  // is scrolled to the middle and laid out before it is asked for. The scroll stays in effect
  // after the call.
  std::shared_ptr<platform::UITableViewCell> cellAt(std::int64_t row) {
    auto& table = *screen->tableView();
    table.scrollToRowAtIndexPath({0, row}, platform::UITableViewScrollPosition::Middle, false);
    testkit::updateUI();
    return table.cellForRowAtIndexPath({0, row});
  }
  // Gives null when row 0 has no cell or one of another type, so callers assert the result before
  // reading labels from it.
  std::shared_ptr<HomeControllerHeaderCell> header() {
    return std::dynamic_pointer_cast<HomeControllerHeaderCell>(cellAt(0));
  }
  // A missing cell ends this helper but not the test that called it, because ASSERT_TRUE merely
  // returns from the current function; the row number in the message tells which tap failed.
  void tapRow(std::int64_t row) {
    auto cell = cellAt(row);
    ASSERT_TRUE(cell) << row;
    testkit::tap(*cell);
    settle();
  }
  // Gives a null json when the top screen is no exercise screen, so a comparison with the expected
  // parameters fails with a readable difference and does not crash.
  json launched() const {
    auto exercise = std::dynamic_pointer_cast<BaseExerciseController>(topScreen());
    return exercise ? exercise->params() : json();
  }
  // Pops to the home screen itself, however many screens lie above it, so that the next tap lands
  // on its table again.
  void back() {
    navigation->popToViewController(screen.get(), false);
    settle();
  }
  // Walks the view tree below the window with an explicit stack and returns the first dialog met,
  // or null once the stack is empty. Searching from the window finds a dialog wherever it was
  // attached, and a null result means it is gone from the whole tree.
  std::shared_ptr<ListDialogView> dialogShown() {
    std::vector<platform::UIView*> views{&window()};
    while (!views.empty()) {
      auto* view = views.back();
      views.pop_back();
      for (const auto& child : view->subviews()) {
        if (auto dialog = std::dynamic_pointer_cast<ListDialogView>(child)) return dialog;
        views.push_back(child.get());
      }
    }
    return nullptr;
  }
  // Opens the menu and taps a subject, then one of its groups.
  void chooseInMenu(std::int32_t subject, std::int32_t group) {
    testkit::tap(*screen->titleView());
    settle();
    auto menu = screen->rollDownWidget();
    ASSERT_TRUE(menu);
    testkit::tap(menu->primaryRollDownMenu()->row(static_cast<std::size_t>(subject)));
    settle();
    // The group list is indexed after the subject's tap has settled, so the row tapped here
    // belongs to the subject just chosen.
    testkit::tap(menu->secondaryRollDownMenu()->row(static_cast<std::size_t>(group)));
    settle();
  }
  // Turns the arc's end angle into a share of the full circle, so an angle of pi gives 0.5. A
  // missing header gives -1, which no ring can show, so it cannot pass for an empty ring.
  double ringProgress() const {
    auto cell = testkit::cellAtRow<HomeControllerHeaderCell>(*screen->tableView(), 0);
    return cell ? cell->progressBar()->arcLayer()->endAngle() / (2 * std::numbers::pi) : -1;
  }

  // Null until openScreen has run; the other helpers dereference it, so they need that call first.
  std::shared_ptr<HomeController> screen;
};

// A senior whose exam is still ahead by a year gets no knowledge point entry, while a junior gets
// all three even two years ahead.
TEST_F(HomeControllerTest, TheEntriesFollowTheStageAndTheExamYear) {
  struct Case {
    const char* who;
    std::int32_t stage;
    std::int64_t year;
    std::vector<std::string> entries;
  };
  const std::vector<std::string> all{"高频考题", "大题精选", "知识点练习"};
  const Case cases[] = {
      {"a junior", 0, thisExamYear() + 2, all},
      {"a senior in the exam year", 1, thisExamYear(), all},
      {"a senior before it", 1, thisExamYear() + 1, {"高频考题", "大题精选"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.who);
    student(c.stage, c.year);
    openScreen();
    EXPECT_EQ(entries(), c.entries);
    // Two rows stand before the entries and two after them, so three entries make 7 rows and two
    // make 6.
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), static_cast<std::int64_t>(c.entries.size()) + 4);
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
      auto entry = std::dynamic_pointer_cast<HomeControllerCommonCell>(cellAt(static_cast<std::int64_t>(i) + 2));
      ASSERT_TRUE(entry);
      EXPECT_EQ(entry->title()->text(), c.entries[i]);
    }
    // The junior case leaves course 2 stored and the next case expects 1, so a stored course must
    // not survive the change of stage.
    EXPECT_EQ(ZelvoUserDefaults::getCurrentCourse(), c.stage == 0 ? 2 : 1);
    EXPECT_EQ(ZelvoUserDefaults::getCurrentSubjectId(), 0);
  }
}

// Hiding has to hold in the data and in the table's row count alike, and it is checked along both
// ways in: a choice in the menu and a stored choice met when the screen appears.
TEST_F(HomeControllerTest, AGroupWithHiddenLongItemsHidesThemUntilAPlainGroupIsChosen) {
  student(0, thisExamYear() + 2);
  openScreen();
  // English (the fifth junior subject): its second group hides the selected long items.
  chooseInMenu(4, 1);
  EXPECT_EQ(screen->titleViewTitle()->text(), "英语 | 书面表达");
  EXPECT_EQ(entries(), (std::vector<std::string>{"高频考题", "知识点练习"}));
  EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 6);
  // The same group again keeps them hidden.
  chooseInMenu(4, 1);
  EXPECT_EQ(entries(), (std::vector<std::string>{"高频考题", "知识点练习"}));
  chooseInMenu(4, 0);
  EXPECT_EQ(entries(), (std::vector<std::string>{"高频考题", "大题精选", "知识点练习"}));
  EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 7);
  // Coming back with the hiding group stored hides them at appearance.
  ZelvoUserDefaults::setCurrentSubjectById(1);
  // The choice is written to the defaults without the menu, so the screen has no tap to react to
  // and has to notice it when it appears.
  ZelvoUserDefaults::setCurrentCourse(8);
  // Covering the home screen and popping back makes the same controller appear a second time;
  // opening a new one would not test this path.
  screen->pushViewController(std::make_shared<BaseThemeController>());
  settle();
  back();
  EXPECT_EQ(entries(), (std::vector<std::string>{"高频考题", "知识点练习"}));
}

// The shown total is the larger of the server's total and today's local count: 2 against 3 gives
// 3, and 40 against 1 gives 40. Accuracy is rounded to a whole percent, so 0.755 reads 76%. With
// no answers at all, the line about beating others turns into an invitation.
TEST_F(HomeControllerTest, TheHeaderTellsTheFiguresOfTheSubject) {
  student(1, thisExamYear());
  // The records below are stored under gaozhongshuxue, so the screen has to show the course of
  // that subject.
  ZelvoUserDefaults::setCurrentCourse(1);
  struct Case {
    const char* what;
    json record;
    int answeredToday;
    const char* defeat;
    const char* total;
    const char* today;
    const char* accuracy;
  };
  const Case cases[] = {
      {"no answers yet", {{"total_num", 0}, {"total_ratio", 0}}, 0, "快来与同考区考生PK吧", "0", "0", "0%"},
      {"fewer in all than today", {{"total_num", 2}, {"total_ratio", 0.5}}, 3, "打败同考区考生", "3", "3", "50%"},
      {"more in all", {{"total_num", 40}, {"total_ratio", 0.755}}, 1, "打败同考区考生", "40", "1", "76%"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    serverStats("gaozhongshuxue", c.record);
    for (int i = 0; i < c.answeredToday; ++i) {
      // The case name and the counter together form the item id, so each answer counts as a
      // separate item across the table.
      ItemHistory::defaultHistory().addItem(std::string(c.what) + std::to_string(i), 1, 1, true, 10, "", false, 1);
    }
    openScreen();
    auto cell = header();
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->defeatLabel()->text(), c.defeat);
    EXPECT_EQ(cell->totalAnswerCountLabel()->text(), c.total);
    EXPECT_EQ(cell->todayAnswerCountLabel()->text(), c.today);
    EXPECT_EQ(cell->accuracyPercentageLabel()->text(), c.accuracy);
    // Answers left behind would add to the next case's count for today: the 3 of the second case
    // would make the third show 4 and not 1.
    ItemHistory::defaultHistory().clearAllHistory();
  }
}

// The rank wins when it is above zero; otherwise the accuracy fills the ring. The rank may come as
// text, and "0.00" counts as no rank, so the first case shows the accuracy of 0.5, while 0.8 in
// the second case replaces it.
TEST_F(HomeControllerTest, TheRingShowsTheRankOrElseTheAccuracy) {
  student(1, thisExamYear());
  struct Case {
    json record;
    double filled;
  };
  const Case cases[] = {
      {{{"total_num", 4}, {"total_ratio", 0.5}, {"percentage_rank", "0.00"}}, 0.5},
      {{{"total_num", 4}, {"total_ratio", 0.5}, {"percentage_rank", 0.8}}, 0.8},
      {{{"total_num", 0}, {"total_ratio", 0}, {"percentage_rank", 0}}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filled);
    serverStats("gaozhongshuxue", c.record);
    openScreen();
    ASSERT_TRUE(header());
    // The ring must stand at its final angle at once, whereas the label is compared after a second
    // of loop time.
    EXPECT_NEAR(ringProgress(), c.filled, 1e-9);
    loop().advance(1);
    char shown[16];
    // Two decimals and a percent sign: 0.5 becomes "50.00%". Even "100.00%" with its terminator
    // takes 8 bytes, well inside the buffer.
    std::snprintf(shown, sizeof shown, "%.2f%%", c.filled * 100);
    EXPECT_EQ(header()->percentageLabel()->text(), shown);
  }
}

// Before any scrolling the picture is 277 high, but scrolling works from 302. Pulled down by 40,
// the top stays at 0 and the height becomes 302 + 40 = 342, so no gap opens above the list;
// scrolled up by 40, the height stays 302 and the top moves to -40.
TEST_F(HomeControllerTest, ThePictureStretchesWhenPulledAndScrollsAwayWithTheList) {
  student(1, thisExamYear());
  openScreen();
  EXPECT_EQ(screen->headerBackground()->frame(), CGRect::make(0, 0, 375, 277));
  auto& table = *screen->tableView();
  table.setContentOffset({0, -40});
  EXPECT_EQ(screen->headerBackground()->frame(), CGRect::make(0, 0, 375, 342));
  table.setContentOffset({0, 40});
  EXPECT_EQ(screen->headerBackground()->frame(), CGRect::make(0, -40, 375, 302));
}

TEST_F(HomeControllerTest, EntriesStartPracticeOfTheCourseGroup) {
  student(1, thisExamYear());
  openScreen();
  // The two direct entries differ in subtype and tasktype alone; the name of the current group
  // serves both as the title and as the subject string.
  auto expected = [](std::int64_t subtype, std::int64_t tasktype) {
    return json{{"configParams",
                 {{"type", 1},
                  {"subtype", subtype},
                  {"tasktype", tasktype},
                  {"kemu", "gaozhongshuxue"},
                  {"title", "集合与逻辑用语"},
                  {"host", HostProvider::globalHost()}}},
                {"kemu_id", 1},
                {"kemu_subject_string", "集合与逻辑用语"},
                {"page_id", 0}};
  };
  tapRow(2);
  EXPECT_EQ(launched(), expected(1, 31));
  back();
  tapRow(3);
  EXPECT_EQ(launched(), expected(2, 4));
  back();
  // With 7 rows the entries take rows 2 to 4, so these are the header, the row below it and the
  // two closing rows; tapping them must not leave the home screen.
  for (std::int64_t row : {0, 1, 5, 6}) {
    tapRow(row);
    EXPECT_EQ(topScreen(), screen) << row;
  }
  // The knowledge points open the dialog of the group's sections; a section starts its practice.
  tapRow(4);
  auto dialog = dialogShown();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->titleLabel()->text(), "请选择知识点");
  ASSERT_GE(dialog->items().size(), 1u);
  // Copied before the tap, because the practice that the tap starts is expected to carry this
  // name.
  const std::string section = dialog->items().front();
  testkit::tap(*dialog->rows().front());
  settle();
  // Here the section's name replaces the group's in both places, while the course stays that of
  // the group.
  EXPECT_EQ(launched(), (json{{"configParams",
                               {{"type", 1},
                                {"subtype", 3},
                                {"tasktype", 287},
                                {"kemu", "gaozhongshuxue"},
                                {"title", section},
                                {"host", HostProvider::globalHost()}}},
                              {"kemu_id", 1},
                              {"kemu_subject_string", section},
                              {"page_id", 0}}));
  EXPECT_FALSE(dialogShown());
}

// Row 3 starts the long items when the list is full, but here the knowledge points have moved up
// into it. A tap therefore has to be resolved by the entry shown in the row and not by a fixed row
// number.
TEST_F(HomeControllerTest, WithTheLongItemsHiddenTheThirdRowOpensTheKnowledgeDialog) {
  student(0, thisExamYear() + 2);
  openScreen();
  chooseInMenu(4, 1);
  ASSERT_EQ(entries(), (std::vector<std::string>{"高频考题", "知识点练习"}));
  tapRow(3);
  // The dialog lies over the home screen and is not pushed, so the top screen stays the same while
  // it is open.
  EXPECT_EQ(topScreen(), screen);
  auto dialog = dialogShown();
  ASSERT_TRUE(dialog);
  EXPECT_FALSE(dialog->items().empty());
  testkit::tap(*dialog->closeButton());
  settle();
  EXPECT_FALSE(dialogShown());
}

TEST_F(HomeControllerTest, TheDailyQuestionOpensTodaysItemAlone) {
  student(1, thisExamYear());
  struct Case {
    const char* name;
    json entry;
    // Null when the entry brings no description; the key is still expected among the parameters,
    // with a null value.
    json description;
    // Empty when the entry has no usable id. A number is usable and becomes text, 4021 giving
    // "4021", but an array is not.
    std::optional<std::string> nextQid;
  };
  // An entry that is no record opens the screen without an id, which then fetches its own.
  const Case cases[] = {
      {"record", {{"id", "q-today"}, {"description", "今日"}}, "今日", "q-today"},
      {"numeric id", {{"id", 4021}}, nullptr, "4021"},
      {"id of a wrong type", {{"id", {"q"}}, {"description", "今日"}}, "今日", std::nullopt},
      {"text", "q-today", nullptr, std::nullopt},
      {"number", 17, nullptr, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.on("GET", kDailyPath).json({{"status", 200}, {"results", {{"20260606", c.entry}}}});
    // Empties the stored daily questions, so that the entry of an earlier case cannot stand in for
    // the one served now.
    DBProxy::update_data_withKey(DailyQuestionProxy::formedKey("dailyquestions_key"), "{}");
    openScreen();
    // The host settles first so that the answer arrives, then the screen settles so that it can
    // take the answer in; the same pair follows the tap.
    FakeHost::settle();
    settle();
    ASSERT_TRUE(header());
    EXPECT_EQ(header()->dailyQuestionLabel()->text(), "每日一题");
    testkit::tap(*header()->dailyQuestionLayout());
    FakeHost::settle();
    settle();
    json expected = {{"configParams",
                      {{"type", 1},
                       {"subtype", 2},
                       {"tasktype", 4},
                       {"kemu", "gaozhongshuxue"},
                       {"description", c.description},
                       {"title", "每日一题"},
                       {"total", 0},
                       {"current", 0},
                       {"host", HostProvider::globalHost()}}},
                     {"kemu_id", 1},
                     {"page_id", 0},
                     {"exercise_type", "single"}};
    // The whole objects are compared, so a next_qid that was null or empty would fail the cases
    // without an id; the key has to be absent there.
    if (c.nextQid) expected["next_qid"] = *c.nextQid;
    EXPECT_EQ(launched(), expected);
  }
}

TEST_F(HomeControllerTest, TheCardOpensItsArticleAndAnEmptyTalkTellsTheAnecdote) {
  student(1, thisExamYear());
  struct Case {
    json entry;
    const char* kind;
    bool opens;
  };
  const Case cases[] = {
      {{{"url", "http://127.0.0.1:1/article"}, {"title", "如何复习"}, {"desc", "先做错题"}}, "学习方法", true},
      {{{"content", "数学老师的笑话"}}, "轻松一刻", false},
      {{{"content", ""}}, "轻松一刻", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    card(c.entry);
    // The card is stored before the restart and read after it, so each case starts from stored
    // data and not from a text kept in memory; the student is given again afterwards.
    restartProcess();
    student(1, thisExamYear());
    openScreen();
    // The card is the last row, whose index depends on the number of entries, so it is worked out
    // from the row count: 7 rows put it at row 6.
    const std::int64_t last = screen->tableView()->numberOfRowsInSection(0) - 1;
    auto footer = std::dynamic_pointer_cast<HomeControllerFooterCell>(cellAt(last));
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->titleLabel()->text(), c.kind);
    const std::string content = footer->textContent()->text().value_or("");
    // An entry with a url has no content key, and looking up a missing key in a const json object
    // is undefined, so this branch has to come before the one that reads it.
    if (c.opens) {
      EXPECT_EQ(content, "先做错题");
      EXPECT_EQ(footer->textTitle()->text(), "如何复习");
    } else if (c.entry["content"] == "") {
      // An empty talk is replaced by a built-in anecdote, recognised by one phrase so that the
      // rest of its wording can change.
      EXPECT_NE(content.find("爱丽斯漫游仙境"), std::string::npos);
    } else {
      EXPECT_EQ(content, "数学老师的笑话");
    }
    testkit::tap(*footer->textContent());
    settle();
    auto page = std::dynamic_pointer_cast<WebViewController>(topScreen());
    EXPECT_EQ(static_cast<bool>(page), c.opens);
    if (page) {
      EXPECT_EQ(page->type(), 1);
      EXPECT_EQ(page->url(), "http://127.0.0.1:1/article");
      EXPECT_EQ(page->urlTitle(), "如何复习");
      EXPECT_TRUE(page->shouldEnableShareButton());
    }
  }
}

TEST_F(HomeControllerTest, TheCardSharesItsArticleAsAPageAndATalkAsText) {
  struct Case {
    json entry;
    const char* title;
    const char* description;
    // An empty kind means that the message carries no media part at all, as for a plain talk.
    const char* kind;
  };
  const Case cases[] = {
      {{{"url", "http://127.0.0.1:1/article"}, {"title", "如何复习"}, {"desc", "先做错题"}}, "如何复习", "先做错题", "webpage"},
      {{{"content", "数学老师的笑话"}}, "分享", "数学老师的笑话", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    card(c.entry);
    testkit::giveServiceKeys({{"weixin_app_id", "wx-test"}});
    restartProcess();
    student(1, thisExamYear());
    // The restart forgot the key window, where the grid shows, and the installed apps.
    window().makeKeyAndVisible();
    auto weChat = testkit::FakeSocialApp::installOn(platform::SocialClient::weChat());
    openScreen();
    screen->shareButtonClick();
    settle();
    ASSERT_TRUE(screen->sharePanel());
    testkit::tap(*screen->sharePanel()->itemViews().at(0));
    settle();
    // Asserted before the first message is read, and exactly one, so a choice that sent twice
    // would fail as well.
    ASSERT_EQ(weChat->received.size(), 1u);
    const auto& sent = weChat->received[0];
    EXPECT_EQ(sent["title"], c.title);
    EXPECT_EQ(sent["description"], c.description);
    EXPECT_EQ(sent.contains("media") ? sent["media"].value("kind", "") : "", c.kind);
    // Tests the first character, so the block is skipped for the empty kind, where there is no
    // media to look into.
    if (*c.kind) {
      EXPECT_EQ(sent["media"]["url"], "http://127.0.0.1:1/article");
    }
    EXPECT_FALSE(screen->sharePanel()->superview()) << "the panel closes after the choice";
  }
}

TEST_F(HomeControllerTest, TheMenuMarksTheCurrentChoiceAndAGroupTapStoresIt) {
  student(1, thisExamYear());
  openScreen();
  testkit::tap(*screen->titleView());
  settle();
  auto menu = screen->rollDownWidget();
  ASSERT_TRUE(menu);
  EXPECT_TRUE(menu->primaryRollDownMenu()->row(0).isSelected());
  EXPECT_TRUE(menu->secondaryRollDownMenu()->row(0).isSelected());
  EXPECT_EQ(menu->primaryRollDownMenu()->row(1).label()->text(), "化学");
  // Physics, its second group.
  testkit::tap(menu->primaryRollDownMenu()->row(2));
  settle();
  // The subject's tap changes just the selection inside the menu; the stored course is checked
  // after a group has been tapped too.
  EXPECT_EQ(screen->currentSelecteKemu(), 2);
  testkit::tap(menu->secondaryRollDownMenu()->row(1));
  settle();
  // The menu position and the stored course are different numbers: physics is row 2 of the menu
  // but course 5, whereas the group is stored by its row.
  EXPECT_EQ(ZelvoUserDefaults::getCurrentCourse(), 5);
  EXPECT_EQ(ZelvoUserDefaults::getCurrentSubjectId(), 1);
  EXPECT_EQ(screen->currentKemuInt(), 2);
  EXPECT_EQ(screen->currentsubjectId(), 1);
  EXPECT_EQ(screen->navigationItem().title(), "物理 | 热学");
  EXPECT_EQ(screen->titleViewTitle()->text(), "物理 | 热学");
  // A group tapped at once, without a subject, belongs to the subject shown.
  testkit::tap(*screen->titleView());
  settle();
  testkit::tap(screen->rollDownWidget()->secondaryRollDownMenu()->row(0));
  settle();
  // The course stays at 5 although no subject was tapped this time; only the group moves, from the
  // second to the first.
  EXPECT_EQ(ZelvoUserDefaults::getCurrentCourse(), 5);
  EXPECT_EQ(screen->navigationItem().title(), "物理 | 力学");
}

// The arrow runs one animation at a time, so each check compares the whole list of keys: a bob
// left running under the turn would show up as a second key.
TEST_F(HomeControllerTest, TheArrowBobsTurnsWithTheMenuAndBobsAgainAfterIt) {
  student(1, thisExamYear());
  openScreen();
  auto& arrow = screen->titleViewImage()->layer();
  EXPECT_EQ(arrow.animationKeys(), std::vector<std::string>{"position.y"});
  testkit::tap(*screen->titleView());
  settle();
  EXPECT_EQ(arrow.animationKeys(), std::vector<std::string>{"rotate"});
  screen->rollDownWidget()->coverClick();
  // Closing turns the arrow back first. At 0.1 s the turn is still running and at 0.25 s the bob
  // has replaced it, so the turn has to end between the two.
  loop().advance(0.1);
  EXPECT_EQ(arrow.animationKeys(), std::vector<std::string>{"rotate"});
  loop().advance(0.15);
  EXPECT_EQ(arrow.animationKeys(), std::vector<std::string>{"position.y"});
  settle();
  EXPECT_FALSE(screen->rollDownWidget());
}

TEST_F(HomeControllerTest, TheTitleIsWatchedOnceWhileShown) {
  student(1, thisExamYear());
  openScreen();
  // A second appearance with no disappearance between. If it added a second watch, the single
  // removal below would leave one behind and the label would still follow the title.
  screen->viewWillAppear(false);
  screen->setTitle(std::string("化学 | 物质结构"));
  EXPECT_EQ(screen->titleViewTitle()->text(), "化学 | 物质结构");
  screen->viewDidDisappear(false);
  screen->setTitle(std::string("物理 | 力学"));
  EXPECT_EQ(screen->titleViewTitle()->text(), "化学 | 物质结构");
  EXPECT_TRUE(screen->titleViewImage()->layer().animationKeys().empty());
}

using HomeControllerLookTest = HomeControllerTest;

// Compares positions in one screenshot taken without scrolling, so the ring, the entries and the
// card all have to fit on the screen together.
TEST_F(HomeControllerLookTest, TheRingAndTheEntriesSitOverThePictureAboveTheCard) {
  student(1, thisExamYear());
  serverStats("gaozhongshuxue", {{"total_num", 12}, {"total_ratio", 0.75}, {"percentage_rank", 0.6}});
  card({{"content", "数学老师的笑话"}});
  openScreen();
  // Lets a second pass so that the rank label has reached its final text before the picture is
  // taken.
  loop().advance(1);
  auto shot = screenshot();
  auto title = shot.text("数学 | 集合与逻辑用语");
  ASSERT_TRUE(title);
  // Half of the 375 point width is 187.5; the tolerance of 2 allows for the rounding of text
  // widths.
  EXPECT_NEAR(title->frame.midX(), 187.5, 2);
  auto rank = shot.text("60.00%");
  ASSERT_TRUE(rank);
  EXPECT_NEAR(rank->frame.midX(), 187.5, 2);
  ASSERT_TRUE(shot.text("75%"));
  ASSERT_TRUE(shot.text("12"));
  ASSERT_TRUE(shot.text("打败同考区考生"));
  auto frequent = shot.text("高频考题");
  auto knowledge = shot.text("知识点练习");
  ASSERT_TRUE(frequent);
  ASSERT_TRUE(knowledge);
  // Top edge against bottom edge, so the texts must follow one another without overlapping, which
  // comparing centres would not prove.
  EXPECT_GT(frequent->frame.minY(), rank->frame.maxY());
  EXPECT_GT(knowledge->frame.minY(), frequent->frame.maxY());
  EXPECT_TRUE(shot.image("home_icon_frequent_problems.png"));
  auto kind = shot.text("轻松一刻");
  ASSERT_TRUE(kind);
  EXPECT_GT(kind->frame.minY(), knowledge->frame.maxY());
}

}  // namespace
}  // namespace zelvo
