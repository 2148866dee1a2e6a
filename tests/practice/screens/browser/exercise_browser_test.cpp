/*
 * Runs the exercise screen with its question page in a real browser and a fake server behind it. A
 * test caches item texts, stores the topic's ids or a server reply, and only then opens the
 * screen, which looks for its items as it starts. From there it waits until the page reports the
 * expected item, acts on it, and checks the database, the requests, the web views or the pixels.
 * The main and the cached web view take turns, so a test has to ask the right one after a swipe.
 */
#include <gtest/gtest.h>

#include "platform/foundation/file_locations.h"
#include "platform/web_view/web_view.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/frame/theme/theme.h"
#include "src/practice/item_detail.h"
#include "src/practice/item_store.h"
#include "src/practice/screens/base_exercise_controller.h"
#include "tests/support/screens/app_screen_test.h"
#include "zelvo/build_paths.h"

namespace zelvo {
namespace {

using nlohmann::json;

constexpr std::int32_t kMath = 1;
constexpr const char* kTopic = "集合";
constexpr const char* kReport = "/api/v1/exer/report_question";

// An unreadable file is recorded as a failure under its name and parsed as {}. cache() then
// throws, because it cannot turn the absent id into a string.
json fixture(const std::string& name) {
  auto text = platform::readFile(std::filesystem::path(ZELVO_WEB_FIXTURES_DIR) / (name + ".json"));
  EXPECT_TRUE(text) << name;
  return json::parse(text.value_or("{}"));
}

// Stores the whole fixture under its own id and returns that id, which tests later compare with
// the one the page reports.
std::string cache(const std::string& name) {
  auto item = fixture(name);
  ItemDetail::putItem(item["id"], item.dump());
  return item["id"];
}

// The exercise screen showing the web bundle's question page in the real browser, with the fake
// server as the app's hosts.
class ExerciseBrowserTest : public testkit::AppScreenTest {
 protected:
  // The routes are in place before any screen opens, so a report or a favourite sent by the page
  // gets a successful reply.
  ExerciseBrowserTest() {
    ZelvoUserDefaults::setStage(1);
    ZelvoUserDefaults::insertBool(false, "first_visit_exercise_page");
    server.on("POST", kReport).json({{"status", 200}});
    server.on("GET", "/api/v1/exer/collection/add").json({{"status", 200}});
  }
  // Drops the navigation controller before the screen it shows, and both while the base fixture is
  // still alive.
  ~ExerciseBrowserTest() override {
    navigation.reset();
    screen.reset();
  }

  // Course, topic and task type 287 must match the arguments given to ItemStore::storeData(). With
  // nothing stored under them the page shows its empty state.
  json practice() const {
    return {{"configParams",
             {{"type", 1}, {"subtype", 4}, {"tasktype", 287}, {"kemu", "gaozhongshuxue"}, {"title", kTopic},
              {"host", server.baseURL()}}},
            {"kemu_id", kMath},
            {"kemu_subject_string", kTopic},
            {"page_id", 0}};
  }
  void open(json launch) {
    screen = BaseExerciseController::initWithParams(std::move(launch));
    navigation = showInNavigation(screen);
  }
  // Waits until the page of the view has drawn the item.
  bool shows(const ZelvoWebView& view, const std::string& qid) {
    auto& page = const_cast<ZelvoWebView&>(view);
    // Until the page has an item, String() still yields text such as "undefined", which does not
    // equal the id, so the loop simply keeps running.
    return loop().runUntil([&] { return page.invokeJSfunction("String(page.qid)") == qid; }, kBrowserWait);
  }
  // Joins four columns per answer into one string, oldest row first, so a single comparison covers
  // both the values and the number of rows. A query without a result set gives an empty list.
  static std::vector<std::string> historyRows() {
    std::vector<std::string> rows;
    ZelvoDB::accessDB([&](DatabaseHandle& db) {
      auto row = db.executeQuery("SELECT qid || ',' || answer || ',' || correct || ',' || sync FROM itemhistoryx ORDER BY id");
      while (row && row->next()) rows.push_back(row->stringForColumnIndex(0).value_or(""));
    });
    return rows;
  }

  std::shared_ptr<BaseExerciseController> screen;
  std::shared_ptr<platform::UINavigationController> navigation;
};

TEST_F(ExerciseBrowserTest, APracticeItemAnsweredInThePageIsRecordedAndTheNextSlidesIn) {
  const auto first = cache("math_choice");
  const auto second = cache("physics_multiple");
  // Four ids are queued but only the first two have cached texts, which are the two this test
  // shows.
  ItemStore::storeData(kMath, kTopic, 287, json{first, second, "q3", "q4"});
  open(practice());
  ASSERT_TRUE(shows(*screen->webView(), first));

  // The option at index 2 is stored as answer 3, since answers count from 1. The expected row
  // therefore ends in 3 for the answer, 1 for correct and 1 for synced.
  screen->webView()->invokeJSfunction("document.querySelectorAll('.q-option')[2].click()");
  ASSERT_TRUE(loop().runUntil([&] { return !requestsTo(kReport).empty(); }, kBrowserWait));
  // The wait above ends once the request is seen. Settling comes before the row is read, as its
  // last column is expected to be marked synced.
  FakeHost::settle();
  EXPECT_EQ(historyRows(), std::vector<std::string>{first + ",3,1,1"});
  EXPECT_EQ(paramsOf(requestsTo(kReport)[0])["qid"], first);

  // The next item is drawn in the other web view, so after the slide the second id is looked for
  // in cachedWebView().
  screen->handleSwipeLeftGestureRecognizer();
  loop().advance(0.5);
  EXPECT_FALSE(screen->isMainWebViewAsCurrent());
  ASSERT_TRUE(shows(*screen->cachedWebView(), second));
  EXPECT_EQ(screen->currentQid(), second);
}

TEST_F(ExerciseBrowserTest, TheDailyQuestionArrivesAfterTheReload) {
  // The text is cached under the id the server will name; the reply itself brings only that id and
  // a description.
  const auto daily = cache("math_fillin");
  server.on("GET", "/api/v1/exer/daily")
      .json({{"status", 200}, {"results", {{"20260606", {{"id", daily}, {"description", "今日一题"}}}}}});
  open({{"configParams",
         {{"type", 1}, {"subtype", 2}, {"tasktype", 4}, {"kemu", "gaozhongshuxue"}, {"title", "每日一题"},
          {"description", ""}, {"total", 0}, {"current", 0}, {"host", server.baseURL()}}},
        {"kemu_id", kMath},
        {"page_id", 0},
        {"exercise_type", "single"}});
  ASSERT_TRUE(shows(*screen->webView(), daily));
  EXPECT_EQ(screen->params()["next_qid"], daily);
  // Exactly one request: drawing the item must not fetch the daily question again.
  EXPECT_EQ(requestsTo("/api/v1/exer/daily").size(), 1u);
}

// The look of the screen with its page drawn and the icon row, by day and by night.
class ExerciseLookTest : public ExerciseBrowserTest, public ::testing::WithParamInterface<std::int64_t> {};

TEST_P(ExerciseLookTest, ThePageFillsTheScreenUnderTheIconRow) {
  const bool night = GetParam() == ThemeModeNight;
  Theme::defaultThemeManager().changeThemeWithMode(GetParam());
  platform::UIWebView::setDrawsPagesOnScreen(false);
  const auto item = cache("math_choice");
  ItemStore::storeData(kMath, kTopic, 287, json{item, "q2", "q3", "q4"});
  open(practice());
  ASSERT_TRUE(shows(*screen->webView(), item));
  settle();

  const auto shot = screenshot();
  const std::string suffix = night ? "_night" : "_day";
  const platform::CGRect bar{{0, 20}, {375, 44}};
  for (const char* icon : {"navigation_pen_button", "navigation_ask_button", "navigation_fav_button_normal"}) {
    auto drawn = shot.image(icon + suffix);
    ASSERT_TRUE(drawn) << icon;
    // Only the centre has to lie in the bar, which spans 20 to 64 from the top, so an icon's size
    // may change freely.
    EXPECT_TRUE(bar.contains(drawn->frame.center())) << icon;
  }
  // Both lookups can be dereferenced unchecked, as the loop above has asserted that these images
  // were drawn.
  auto pen = shot.image("navigation_pen_button" + suffix);
  auto star = shot.image("navigation_fav_button_normal" + suffix);
  EXPECT_LT(pen->frame.midX(), star->frame.midX());
  // The overflow button is looked up by its day name in the night run too, and must start right of
  // the star's end.
  ASSERT_TRUE(shot.image("navigation_overflow_button_day"));
  EXPECT_GT(shot.image("navigation_overflow_button_day")->frame.minX(), star->frame.maxX());
  // The page's own background under the bar.
  const auto page = shot.pixelAt({187, 600});
  // Loose limits instead of an exact shade: the page only has to be clearly dark or clearly light.
  if (night) {
    EXPECT_LT(page.r, 60);
  } else {
    EXPECT_GT(page.r, 240);
  }
}

// A topic without items: the page's empty state, its picture over its text.
TEST_P(ExerciseLookTest, ATopicWithoutItemsShowsThePictureOverItsText) {
  const bool night = GetParam() == ThemeModeNight;
  Theme::defaultThemeManager().changeThemeWithMode(GetParam());
  platform::UIWebView::setDrawsPagesOnScreen(false);
  // Nothing was stored for the topic, which is what brings up the empty state.
  open(practice());
  auto& page = *screen->webView();
  const auto js = [&](const std::string& script) { return page.invokeJSfunction(script); };
  ASSERT_TRUE(loop().runUntil([&] { return js("String(!!document.querySelector('.q-empty-picture'))") == "true"; },
                              kBrowserWait));
  EXPECT_EQ(js("document.getElementById('question').textContent"), "暂无题目");
  settle();

  const auto shot = screenshot("empty");
  // The page measures from its own top left corner and the screenshot from the window's, so this
  // origin is added before a pixel is read.
  const auto origin = page.convertRectToView(page.bounds(), nullptr).origin;
  const auto number = [&](const std::string& script) { return std::stod(js(script)); };
  const std::string picture = "document.querySelector('.q-empty-picture').getBoundingClientRect()";
  const std::string text = "document.querySelector('.q-empty-text').getBoundingClientRect()";
  const double pictureBottom = number(picture + ".bottom");
  EXPECT_LE(pictureBottom, number(text + ".top"));
  // Left edge plus half the width is the picture's centre, which may be at most 1 away from 187.5,
  // half of a 375 wide screen.
  EXPECT_NEAR(number(picture + ".left") + number(picture + ".width") / 2, 187.5, 1);
  // The round panel stands out from the page, and the sheet's lines from the panel.
  const double middle = origin.x + 187.5;
  // Six below the picture's top edge lies inside the panel at its middle. The comparison point has
  // the same height but sits 20 from the page's left edge.
  const double panelTop = origin.y + number(picture + ".top") + 6;
  const auto panel = shot.pixelAt({middle, panelTop});
  const auto beside = shot.pixelAt({origin.x + 20, panelTop});
  // Red values of 240 and 236 would fail, being only 4 apart. The casts make the message print the
  // channels as numbers.
  EXPECT_GE(std::abs(panel.r - beside.r), 6) << "panel " << int(panel.r) << " page " << int(beside.r);
  if (night) {
    EXPECT_LT(beside.r, 60);
  } else {
    EXPECT_GT(beside.r, 240);
  }
}

// Two tests in two modes make four runs.
INSTANTIATE_TEST_SUITE_P(DayAndNight, ExerciseLookTest, ::testing::Values(ThemeModeDay, ThemeModeNight));

}  // namespace
}  // namespace zelvo
