/*
 * Checks the collection screen with its list page running in a real browser, from stored answers
 * down to pixels. The tests first write item texts to ItemDetail and answers to ItemHistory, then
 * open the controller, since the page builds its list from that stored data. Scripts run inside
 * the page do both the reading and the clicking. The page fills in its own time, so a wait on its
 * state has to come before the checks that depend on it.
 */
#include <gtest/gtest.h>

#include "src/curriculum/stage.h"
#include "src/curriculum/zelvo_kemu.h"
#include "src/frame/theme/theme.h"
#include "src/practice/item_detail.h"
#include "src/practice/screens/base_exercise_controller.h"
#include "src/practice/screens/topic_collection_controller.h"
#include "tests/practice/screens/practice_screen_test.h"

namespace zelvo {
namespace {

using nlohmann::json;

constexpr std::int32_t kCollectionPageBrowserMath = 2;

// The collection page showing the web bundle's list page in the real browser.
class CollectionPageBrowserTest : public testkit::PracticeScreenTest {
 protected:
  CollectionPageBrowserTest() { Stage::defaultStage().setCurrentZelvoStage(StageJunior); }

  void openHistory() {
    page = TopicCollectionController::initWithParams(
        {{"configParams", {{"type", 3}, {"subtype", 1}, {"kemu", "chuzhongshuxue"}, {"current", 1}, {"total", 25}}},
         {"kemu_id", kCollectionPageBrowserMath},
         {"page_id", 0}});
    page->setCurrentCourse(kCollectionPageBrowserMath);
    page->setNoTitleSelection(true);
    open(page);
  }
  // Answers a minute apart, the latest last, with their texts cached.
  static void answered(int count) {
    // Item i becomes "h" plus i, answered i minutes after the first. With count 25, h0 is the
    // oldest and h24 the newest, and h0 alone carries markup with an event handler.
    for (int i = 0; i < count; ++i) {
      const std::string qid = "h" + std::to_string(i);
      const std::string text = i == 0 ? "<b>第0题</b><img src=x onerror=\"zelvoBridge.send('x')\">" : "第" + std::to_string(i) + "题";
      ItemDetail::putItem(qid, json{{"id", qid}, {"content", text}}.dump());
      const std::uint64_t at = (1780700000ULL + static_cast<std::uint64_t>(i) * 60) * 1000;
      ItemHistory::defaultHistory().addItem(qid, 1, 1, true, 10, at, "", false, kCollectionPageBrowserMath);
    }
  }
  // Results come back as text, so a length is compared with "20" and not with 20.
  std::string js(const std::string& script) { return page->webView()->invokeJSfunction(script); }
  bool waitFor(const std::function<bool()>& condition) { return loop().runUntil(condition, kBrowserWait); }

  std::shared_ptr<TopicCollectionController> page;
};

TEST_F(CollectionPageBrowserTest, PagesOnFromTheLastTimeAndOpensAnEntryOfTheWholeList) {
  answered(25);
  openHistory();
  // The first load stops at 20 of the 25 answers. The newest comes first, so index 0 is h24 and
  // index 1 is h23.
  ASSERT_TRUE(waitFor([&] { return js("list.items.length") == "20"; }));
  EXPECT_EQ(js("document.querySelectorAll('li .text')[1].textContent"), "第23题");
  EXPECT_NE(js("document.querySelectorAll('li .time')[0].textContent"), "");

  // Asks for the next batch: the remaining five are appended to the 20 already listed, which gives
  // 25.
  page->refresh();
  ASSERT_TRUE(waitFor([&] { return js("list.items.length") == "25"; }));
  EXPECT_FALSE(page->refreshControl()->isAnimating());
  // The last page ends with the oldest answer, whose markup came through the sanitiser.
  EXPECT_EQ(js("document.querySelectorAll('li .text')[24].textContent"), "第0题");
  // The image must survive while its onerror attribute goes. Checking both tells cleaned markup
  // from markup that was dropped whole or shown as plain text.
  EXPECT_EQ(js("document.querySelectorAll('li .text')[24].querySelector('img') ? 'img' : 'none'"), "img");
  EXPECT_EQ(js("document.querySelectorAll('li .text')[24].querySelector('img').hasAttribute('onerror') ? 'yes' : 'no'"), "no");
  EXPECT_EQ(page->currentQuestions().size(), 25u);

  js("document.querySelectorAll('li')[2].click()");
  ASSERT_TRUE(waitFor([&] { return std::dynamic_pointer_cast<BaseExerciseController>(topScreen()) != nullptr; }));
  auto exercise = std::dynamic_pointer_cast<BaseExerciseController>(topScreen());
  // The position counts from 1, so the entry clicked at index 2 opens as number 3. In the question
  // list it is index 2 again, and 24 - 2 gives h22.
  EXPECT_EQ(exercise->configParams()["current"], 3);
  ASSERT_TRUE(exercise->questions());
  EXPECT_EQ((*exercise->questions())[2], "h22");
}

// The wrong items' list by day and by night: the page takes the theme's colours and a fill-in
// blank stays whole at the end of a line.
class CollectionPageLookTest : public CollectionPageBrowserTest, public ::testing::WithParamInterface<std::int64_t> {};

TEST_P(CollectionPageLookTest, TheWrongItemsListInTheThemesColours) {
  const bool night = GetParam() == ThemeModeNight;
  Theme::defaultThemeManager().changeThemeWithMode(GetParam());
  // The texts write the blank in three ways: a run of full-width low lines, an underlined run of
  // wide spaces, and a run followed by a unit. The page has to turn each into one .item-blank
  // element.
  const std::vector<std::string> texts = {
      "<p>已知集合 <i>A</i> = {1, 3, <i>a</i>}，<i>B</i> = {1, <i>a</i><sup>2</sup>}，且 <i>B</i> ⊆ <i>A</i>，则实数 <i>a</i> 的所有可能取值为＿＿＿＿＿＿。</p>",
      "<p>函数 <i>f</i>(<i>x</i>) = log<sub>2</sub>(<i>x</i> − 1) 的定义域是<u>　　　　　　</u>。</p>",
      "<p>一辆汽车以 20 m/s 的速度匀速行驶，刹车后加速度大小为 5 m/s²，则刹车后 6 s 内的位移是＿＿＿＿ m。</p>"};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string qid = "w" + std::to_string(i);
    ItemDetail::putItem(qid, json{{"id", qid}, {"type", 2}, {"content", texts[i]}}.dump());
    ItemHistory::defaultHistory().addItem(qid, 2, 2, false, 10, (1780700000ULL + i * 60) * 1000, "", false,
                                          kCollectionPageBrowserMath);
  }
  page = TopicCollectionController::initWithParams(
      {{"configParams", {{"type", 3}, {"subtype", 3}, {"kemu", "chuzhongshuxue"}, {"current", 1}, {"total", 3}}},
       {"kemu_id", kCollectionPageBrowserMath},
       {"page_id", 0}});
  page->setCurrentCourse(kCollectionPageBrowserMath);
  page->setNoTitleSelection(true);
  open(page);
  ASSERT_TRUE(waitFor([&] { return js("list.items.length") == "3"; }));
  // The list can be complete before the theme has reached the body, so the screenshot waits for
  // both.
  ASSERT_TRUE(waitFor([&] { return js("document.body.className") == (night ? "night" : "day"); }));
  auto shot = screenshot();

  EXPECT_TRUE(shot.text(ZelvoKemu::getChineseKemu(kCollectionPageBrowserMath).value()));
  EXPECT_EQ(js("document.querySelectorAll('.item-blank').length"), "3");
  // An inline element broken across lines has one client rectangle per line. The filter keeps
  // blanks with any other number than one, so "0" means that none was split.
  EXPECT_EQ(js("Array.from(document.querySelectorAll('.item-blank')).filter(b => b.getClientRects().length !== 1).length"),
            "0");
  // The page's own background, grey at night, white by day, under the entries.
  const auto under = shot.pixelAt({4, 64 + 4});
  // Equal red and green rule out a tint between those two channels; the red value alone then tells
  // the two themes apart.
  EXPECT_EQ(under.r, under.g);
  if (night) {
    EXPECT_EQ(under.r, 0x2b);
  } else {
    EXPECT_EQ(under.r, 0xff);
  }
}

// Runs the look test once per mode. The paging test belongs to the base fixture's own suite and is
// not repeated.
INSTANTIATE_TEST_SUITE_P(DayAndNight, CollectionPageLookTest, ::testing::Values(ThemeModeDay, ThemeModeNight));

}  // namespace
}  // namespace zelvo
