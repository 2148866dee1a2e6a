#include <gtest/gtest.h>

#include "src/curriculum/stage.h"
#include "src/curriculum/zelvo_kemu.h"
#include "src/practice/item_detail.h"
#include "src/practice/screens/base_exercise_controller.h"
#include "src/practice/screens/topic_collection_controller.h"
#include "tests/practice/screens/practice_screen_test.h"

namespace zelvo {
namespace {

using nlohmann::json;

constexpr std::int32_t kCollectionPageBrowserMath = 2;

// The collection page showing the web bundle's list page in the real browser.
class CollectionPageBrowserTest : public testing::PracticeScreenTest {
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
    for (int i = 0; i < count; ++i) {
      const std::string qid = "h" + std::to_string(i);
      const std::string text = i == 0 ? "<b>第0题</b><img src=x onerror=\"zelvoBridge.send('x')\">" : "第" + std::to_string(i) + "题";
      ItemDetail::putItem(qid, json{{"id", qid}, {"content", text}}.dump());
      const std::uint64_t at = (1780700000ULL + static_cast<std::uint64_t>(i) * 60) * 1000;
      ItemHistory::defaultHistory().addItem(qid, 1, 1, true, 10, at, "", false, kCollectionPageBrowserMath);
    }
  }
  std::string js(const std::string& script) { return page->webView()->invokeJSfunction(script); }
  bool waitFor(const std::function<bool()>& condition) { return loop().runUntil(condition, kBrowserWait); }

  std::shared_ptr<TopicCollectionController> page;
};

TEST_F(CollectionPageBrowserTest, PagesOnFromTheLastTimeAndOpensAnEntryOfTheWholeList) {
  answered(25);
  openHistory();
  ASSERT_TRUE(waitFor([&] { return js("list.items.length") == "20"; }));
  EXPECT_EQ(js("document.querySelectorAll('li .text')[1].textContent"), "第23题");
  EXPECT_NE(js("document.querySelectorAll('li .time')[0].textContent"), "");

  page->refresh();
  ASSERT_TRUE(waitFor([&] { return js("list.items.length") == "25"; }));
  EXPECT_FALSE(page->refreshControl()->isAnimating());
  // The last page ends with the oldest answer, whose markup came through the sanitiser.
  EXPECT_EQ(js("document.querySelectorAll('li .text')[24].textContent"), "第0题");
  EXPECT_EQ(js("document.querySelectorAll('li .text')[24].querySelector('img') ? 'img' : 'none'"), "img");
  EXPECT_EQ(js("document.querySelectorAll('li .text')[24].querySelector('img').hasAttribute('onerror') ? 'yes' : 'no'"), "no");
  EXPECT_EQ(page->currentQuestions().size(), 25u);

  js("document.querySelectorAll('li')[2].click()");
  ASSERT_TRUE(waitFor([&] { return std::dynamic_pointer_cast<BaseExerciseController>(topScreen()) != nullptr; }));
  auto exercise = std::dynamic_pointer_cast<BaseExerciseController>(topScreen());
  EXPECT_EQ(exercise->configParams()["current"], 3);
  ASSERT_TRUE(exercise->questions());
  EXPECT_EQ((*exercise->questions())[2], "h22");
}

TEST_F(CollectionPageBrowserTest, LooksLikeAListOfEntries) {
  answered(3);
  openHistory();
  ASSERT_TRUE(waitFor([&] { return js("list.items.length") == "3"; }));
  auto shot = screenshot();
  EXPECT_TRUE(shot.text(ZelvoKemu::getChineseKemu(kCollectionPageBrowserMath).value()));
  const auto first = shot.pixelAt({20, 64 + 70});
  EXPECT_EQ(first.r, first.g);
}

}  // namespace
}  // namespace zelvo
