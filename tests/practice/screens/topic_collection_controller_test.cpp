/*
 * Plays the web page of the collection screen: it sends the messages the page would send and
 * checks the replies, the controller's list and the screens that open. openList() builds a
 * controller whose page runs on a scripted host; send() passes a function with its parameters and
 * returns the parsed reply. Stored answers feed the list, which getFavorite fetches in parts and
 * openDetail later uses to start an exercise. Answers therefore have to be stored before the list
 * is asked for.
 */
#include "src/practice/screens/topic_collection_controller.h"

#include <gtest/gtest.h>

#include "platform/web/scripted_page_host.h"
#include "src/curriculum/stage.h"
#include "src/curriculum/zelvo_kemu.h"
#include "src/practice/favorite_proxy.h"
#include "src/practice/item_detail.h"
#include "src/practice/screens/base_exercise_controller.h"
#include "tests/practice/screens/practice_screen_test.h"

namespace zelvo {
namespace {

using nlohmann::json;
using platform::ScriptedPageHost;

// Used both for opening the list and for storing answers, so the stored answers belong to the
// subject shown.
constexpr std::int32_t kTopicCollectionMath = 2;

class CollectionPageTest : public testkit::PracticeScreenTest {
 protected:
  CollectionPageTest() {
    Stage::defaultStage().setCurrentZelvoStage(StageJunior);
    // The factory captures this, so it must not outlive the fixture; the destructor takes it back.
    platform::setPageHostFactory([this] {
      // Hosts are kept in order of creation, so after another openList() host() means the newest
      // page.
      hosts.push_back(ScriptedPageHost::make());
      return hosts.back();
    });
  }
  ~CollectionPageTest() override { platform::setPageHostFactory(nullptr); }

  // total is what the opening claims, before any list has been fetched; noTitleSelection leaves
  // the title without its arrow and menu.
  void openList(int subtype, bool noTitleSelection = true, int total = 0) {
    page = TopicCollectionController::initWithParams(
        {{"configParams", {{"type", 3}, {"subtype", subtype}, {"kemu", "math"}, {"current", 1}, {"total", total}}},
         {"kemu_id", kTopicCollectionMath},
         {"page_id", 0}});
    // Course and title choice are set before open(), so they are in place when the view is built.
    page->setCurrentCourse(kTopicCollectionMath);
    page->setNoTitleSelection(noTitleSelection);
    open(page);
  }
  ScriptedPageHost& host() { return *hosts.back(); }
  // The page's message and the reply it got, parsed when it is a JSON text.
  json send(const std::string& function, const json& params) {
    auto message = host().sendMessage(json{{"function", function}, {"params", params}}.dump());
    // A string no test expects, so a missing reply is not mistaken for a null or an empty list.
    if (!message || message->replies.empty()) return json("no reply");
    const auto& reply = message->replies.front();
    // Parsing with exceptions off turns bad text into a discarded value, which fails the
    // comparison instead of throwing.
    return reply.is_string() ? json::parse(reply.get<std::string>(), nullptr, false) : reply;
  }
  // Answers stored a minute apart, the latest last; every item's detail cached.
  static void answered(int count, bool wrong = false) {
    for (int i = 0; i < count; ++i) {
      const std::string qid = "h" + std::to_string(i);
      ItemDetail::putItem(qid, json{{"id", qid}, {"content", "第" + std::to_string(i) + "题"}}.dump());
      // Milliseconds, 60 seconds apart: item 0 is at 1780700000000 and item 1 at 1780700060000.
      // The highest number is the newest, so a list with the newest first starts with it.
      const std::uint64_t at = (1780700000ULL + static_cast<std::uint64_t>(i) * 60) * 1000;
      ItemHistory::defaultHistory().addItem(qid, 1, 1, !wrong, 10, at, "", false, kTopicCollectionMath);
    }
  }
  static std::vector<std::string> toastTexts() {
    std::vector<std::string> texts;
    if (auto shown = toastOnScreen()) texts.push_back(shown->text);
    for (auto& waiting : waitingToasts()) texts.push_back(waiting.text);
    return texts;
  }

  std::vector<std::shared_ptr<ScriptedPageHost>> hosts;
  std::shared_ptr<TopicCollectionController> page;
};

TEST_F(CollectionPageTest, LoadsTheListPageAndAnswersItsConfig) {
  openList(1, true, 4);
  ASSERT_FALSE(hosts.empty());
  ASSERT_FALSE(host().loads().empty());
  EXPECT_NE(host().loads().back().request.url.find("favorite.html"), std::string::npos);
  // The page must get back exactly the configuration the controller was opened with.
  EXPECT_EQ(send("getPageConfig", json::array()), page->params()["configParams"]);
  EXPECT_EQ(page->total(), 4);
  EXPECT_EQ(page->currentSubtype(), 1);
  // The common commands stay the page's too.
  EXPECT_FALSE(page->processMessage({{"function", "isNightMode"}, {"params", json::array()}}, nullptr));
}

TEST_F(CollectionPageTest, LaterPagesAddToTheListSoAnEntryOfTheFirstOpensItsOwnItem) {
  // More than one part of 20, so the second request returns the remaining 5.
  answered(25);
  openList(1);
  // The parameters are the time of the last entry held, the number wanted and the offset; a first
  // request has no time yet.
  const json first = send("getFavorite", {nullptr, 20, 0});
  ASSERT_EQ(first.size(), 20u);
  EXPECT_EQ(first[0]["qid"], "h24");
  EXPECT_TRUE(first[0].contains("qTime"));
  EXPECT_EQ(first[0]["qTxt"], "第24题");
  EXPECT_EQ(page->currentQuestions().size(), 20u);

  // The first part runs from h24 down to h5, so continuing after its last time starts at h4.
  const json second = send("getFavorite", {first.back()["timestamp"], 20, 20});
  ASSERT_EQ(second.size(), 5u);
  EXPECT_EQ(second[0]["qid"], "h4");
  EXPECT_EQ(page->total(), 25);
  ASSERT_EQ(page->currentQuestions().size(), 25u);

  // A first page again starts the list anew.
  send("getFavorite", {nullptr, 20, 0});
  // 20 shows that the list was replaced; adding to it would give more than 25.
  EXPECT_EQ(page->currentQuestions().size(), 20u);
  // Fetched again so that the exercise opened below receives all 25 items.
  send("getFavorite", {first.back()["timestamp"], 20, 20});

  // Counting from 0 the list runs h24, h23, h22, h21, so h21 is at 3. The exercise counts from 1
  // and gets 4.
  send("openDetail", {"h21", 3});
  settle();
  auto exercise = std::dynamic_pointer_cast<BaseExerciseController>(topScreen());
  ASSERT_TRUE(exercise);
  const auto& config = exercise->configParams();
  EXPECT_EQ(config["current"], 4);
  EXPECT_EQ(config["total"], 25);
  EXPECT_EQ(config["subtype"], 1);
  EXPECT_EQ(config["type"], 3);
  EXPECT_EQ(config["title"], ZelvoKemu::getChineseKemu(kTopicCollectionMath).value());
  EXPECT_EQ(exercise->params()["kemu_id"], kTopicCollectionMath);
  ASSERT_TRUE(exercise->questions());
  ASSERT_EQ(exercise->questions()->size(), 25u);
  EXPECT_EQ((*exercise->questions())[3], "h21");
}

TEST_F(CollectionPageTest, AnEmptyListSaysSoOnlyAtItsStart) {
  struct Case {
    int subtype;
    json params;
    int total;
    const char* toast;
  };
  const std::string math = ZelvoKemu::getChineseKemu(kTopicCollectionMath).value();
  // The last case asks from offset 20: the list has merely ended, so no message may appear. Opened
  // with a total of 0, it ends with 20, the offset it asked from.
  const Case cases[] = {
      {2, {nullptr, 20, 0}, 0, "你还木有收藏过数学练习"},
      {1, {nullptr, 20, 0}, 0, "你还木有做过数学练习,赶紧去充实自己吧"},
      {3, {nullptr, 20, 0}, 0, "你还木有做过数学练习,赶紧去充实自己吧"},
      {2, {nullptr, 20, 20}, 20, nullptr},
  };
  for (const Case& c : cases) {
    openList(c.subtype);
    EXPECT_EQ(send("getFavorite", c.params), json::array()) << c.subtype;
    EXPECT_EQ(page->total(), c.total);
    const auto toasts = toastTexts();
    if (c.toast) {
      EXPECT_NE(std::find(toasts.begin(), toasts.end(), c.toast), toasts.end()) << c.toast;
    } else {
      EXPECT_TRUE(toasts.empty());
    }
    // Lets the messages run out before the next case, which would otherwise see them. The limit of
    // 20 steps keeps a message that never leaves from hanging the test.
    for (int i = 0; i < 20 && !toastTexts().empty(); ++i) loop().advance(1);
  }
  // A list of no kind gives no items at all.
  openList(7);
  // Null here, unlike the empty array that a known kind of list returns when it has nothing.
  EXPECT_TRUE(send("getFavorite", {nullptr, 20, 0}).is_null());
}

TEST_F(CollectionPageTest, AnEntryWithoutQidOpensNothing) {
  openList(1);
  // Once with a null qid and once with no parameters at all; neither may open a screen.
  send("openDetail", {nullptr, 0});
  send("openDetail", json::array());
  settle();
  EXPECT_EQ(topScreen(), page);
}

TEST_F(CollectionPageTest, APullAtTheBottomAsksThePageOnceAndItsAnswerStopsTheSpinner) {
  answered(3, true);
  openList(3);
  send("getFavorite", {nullptr, 20, 0});
  // Counts again at each call, so it can be compared before and after a pull.
  auto loads = [&] {
    const auto& scripts = host().evaluatedScripts();
    return std::count(scripts.begin(), scripts.end(), "config.loadItem()");
  };
  // A pull of 30 is too short to ask for more, one of 120 is enough.
  host().pullPastBottom(30);
  loop().runPending();
  EXPECT_EQ(loads(), 0);
  host().pullPastBottom(120);
  loop().runPending();
  EXPECT_EQ(loads(), 1);
  EXPECT_TRUE(page->refreshControl()->isAnimating());
  // Answering the page's request is what stops the spinner, and a later pull can then ask again,
  // bringing the count to 2.
  send("getFavorite", {"2026-06-06 00:00:00", 20, 3});
  EXPECT_FALSE(page->refreshControl()->isAnimating());
  host().pullPastBottom(120);
  loop().runPending();
  EXPECT_EQ(loads(), 2);
}

TEST_F(CollectionPageTest, FromTheNotebookTheTitleHasNoArrowAndFollowsTheNavigationItem) {
  openList(1);
  EXPECT_EQ(page->navigationItem().titleView(), page->titleView());
  EXPECT_EQ(textOf(page->titleViewTitle()), ZelvoKemu::getChineseKemu(kTopicCollectionMath).value());
  EXPECT_FALSE(page->titleViewImage());
  EXPECT_TRUE(page->titleView()->gestureRecognizers().empty());
  page->navigationItem().setTitle("物理");
  EXPECT_EQ(textOf(page->titleViewTitle()), "物理");
  const auto label = page->titleViewTitle()->frame();
  // Without an arrow the label still leaves the 14 points for one, so it stands where it would
  // with the switch.
  EXPECT_NEAR(label.minX(), (200 - 14 - label.width()) / 2, 0.5);
}

TEST_F(CollectionPageTest, WithTheSwitchTheTitleRollsDownTheSubjectsAndAChoiceReloads) {
  answered(2);
  openList(1, false);
  ASSERT_TRUE(page->titleViewImage());
  const auto label = page->titleViewTitle()->frame();
  EXPECT_NEAR(page->titleViewImage()->frame().minX(), label.maxX() + 4, 0.5);
  testkit::tap(*page->titleView());
  settle();
  ASSERT_TRUE(page->rollDownWidget());
  const auto courses = Stage::defaultStage().getAllCourses().value_or(std::vector<std::int64_t>{});
  auto mathAt = std::find(courses.begin(), courses.end(), kTopicCollectionMath);
  auto otherAt = std::find_if(courses.begin(), courses.end(), [](std::int64_t c) { return c != kTopicCollectionMath; });
  // Both positions are used as menu indexes below, so each subject must be among the stage's
  // courses.
  ASSERT_NE(mathAt, courses.end());
  ASSERT_NE(otherAt, courses.end());

  const auto loadsBefore = host().loads().size();
  // Maths is already the current course, yet this first choice reloads the page and brings the
  // total from 0 to the 2 stored answers. Repeating it below loads nothing.
  page->onRollDown(*page->rollDownWidget(), mathAt - courses.begin());
  settle();
  EXPECT_EQ(page->total(), 2);
  EXPECT_EQ(page->navigationItem().title(), ZelvoKemu::getChineseKemu(kTopicCollectionMath));
  EXPECT_EQ(host().loads().size(), loadsBefore + 1);

  // Choosing the subject shown only closes the menu.
  testkit::tap(*page->titleView());
  settle();
  page->onRollDown(*page->rollDownWidget(), mathAt - courses.begin());
  settle();
  EXPECT_EQ(host().loads().size(), loadsBefore + 1);

  testkit::tap(*page->titleView());
  settle();
  const auto other = static_cast<std::int32_t>(*otherAt);
  page->onRollDown(*page->rollDownWidget(), otherAt - courses.begin());
  settle();
  EXPECT_EQ(page->currentCourse(), other);
  // The answers were stored for maths only, so the other subject has none.
  EXPECT_EQ(page->total(), 0);
  EXPECT_EQ(textOf(page->titleViewTitle()), ZelvoKemu::getChineseKemu(other).value());
  EXPECT_EQ(host().loads().size(), loadsBefore + 2);
  // The configuration stays that of the opening.
  EXPECT_EQ(send("getPageConfig", json::array())["subtype"], 1);
}

}  // namespace
}  // namespace zelvo
