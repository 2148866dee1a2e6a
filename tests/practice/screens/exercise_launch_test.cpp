/*
 * Checks what the exercise screen does with its launch dictionary before the page asks for an
 * item. One table drives the swipes, start position, page file and title; further tests cover the
 * first-visit hint and the offline mode. Time passes only when a test advances the loop, so delays
 * are checked by stepping to either side of them. The hint depends on a stored flag that each test
 * must set before it opens the screen.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/graphics/recording_context.h"
#include "platform/ui/image_view.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/frame/theme/theme.h"
#include "tests/practice/screens/exercise_fixture.h"

namespace zelvo {
namespace {

using nlohmann::json;

constexpr const char* kFirstVisit = "first_visit_exercise_page";

// Compares pointers, so it asks for this very recognizer and not for one of the same kind.
bool holds(const platform::UIView& view, const std::shared_ptr<platform::UIGestureRecognizer>& recognizer) {
  const auto& all = view.gestureRecognizers();
  return std::find(all.begin(), all.end(), recognizer) != all.end();
}

// The texts a hint drew.
std::vector<std::string> hintTexts(const HintView& hint) {
  // Works only while the hint's content is an image view whose image was drawn into a recording
  // context; the static_cast does not check that.
  auto& image = static_cast<platform::UIImageView&>(*hint.contentView());
  std::vector<std::string> texts;
  for (auto* text : image.image()->recording()->texts()) texts.push_back(text->text.string());
  return texts;
}

class ExerciseLaunchTest : public testkit::ExerciseTest {
 protected:
  // The hint is switched off by default; tests about it store true again before they open the
  // screen.
  ExerciseLaunchTest() { ZelvoUserDefaults::insertBool(false, kFirstVisit); }
};

TEST_F(ExerciseLaunchTest, TheLaunchPicksSwipesStartPositionPageAndTitle) {
  struct Case {
    const char* name;
    std::int64_t type, subtype;
    json config;
    std::int64_t pageId;
    bool night;
    bool rightSwipe;
    std::int64_t position;
    const char* page;
    std::optional<std::string> title;
  };
  // Without "current" in the config the position is 1, and otherwise it is the given value, so the
  // daily question starts at 0. Type 1 has no right swipe while types 2 and 3 do. With page_id 0
  // the theme picks the page file and there is no title; with page_id 1 the file is favorite.html
  // by day and by night, and the subtype picks the title.
  const std::vector<Case> cases = {
      {"practice", 1, 4, json::object(), 0, false, false, 1, "test_light.html", std::nullopt},
      {"daily question", 1, 2, {{"current", 0}, {"total", 0}}, 0, false, false, 0, "test_light.html", std::nullopt},
      {"similar items", 2, 0, {{"current", 1}, {"total", 3}}, 0, false, true, 1, "test_light.html", std::nullopt},
      {"review by night", 3, 3, {{"current", 4}, {"total", 5}}, 0, true, true, 4, "test_night.html", std::nullopt},
      {"history list", 3, 1, json::object(), 1, false, true, 1, "favorite.html", "练习历史"},
      {"favourite list by night", 3, 2, json::object(), 1, true, true, 1, "favorite.html", "我的收藏"},
      {"wrong list", 3, 3, json::object(), 1, false, true, 1, "favorite.html", "错题本"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the screen opens, because the page file is chosen when the page loads.
    Theme::defaultThemeManager().changeThemeWithMode(c.night ? ThemeModeNight : ThemeModeDay);
    auto exercise = open(launch(c.type, c.subtype, c.config, {{"page_id", c.pageId}}));
    EXPECT_TRUE(holds(*exercise->view(), exercise->swipeLeftGestureRecognizer()));
    EXPECT_EQ(holds(*exercise->view(), exercise->swipeRightGestureRecognizer()), c.rightSwipe);
    EXPECT_EQ(exercise->currentQuestion(), c.position);
    EXPECT_EQ(loadedPage(*exercise->webView()), c.page);
    // An empty name means no load has happened: opening the screen fills only the visible view.
    EXPECT_EQ(loadedPage(*exercise->cachedWebView()), "");
    EXPECT_EQ(exercise->title(), c.title);
    EXPECT_EQ(exercise->titleIconView() != nullptr, c.pageId == 0);
    EXPECT_EQ(exercise->currentType(), c.type);
    EXPECT_EQ(exercise->currentCourse(), 1);

    // The hidden view waits just right of the visible one; both reach the screen's commands.
    auto main = exercise->webView()->frame();
    auto hidden = exercise->cachedWebView()->frame();
    EXPECT_EQ(hidden.origin.x, main.origin.x + main.width());
    EXPECT_EQ(hidden.size, main.size);
    auto config = send(*exercise->webView(), "getPageConfig");
    ASSERT_EQ(config.size(), 1u);
    // The reply is JSON text, so it is parsed first and then compared as a value with the screen's
    // own config.
    EXPECT_EQ(json::parse(config[0].get<std::string>()), exercise->configParams());
  }
}

TEST_F(ExerciseLaunchTest, TheFirstVisitHintShowsOnceASecondAfterAppearing) {
  ZelvoUserDefaults::insertBool(true, kFirstVisit);
  auto exercise = open(launch(1, 4));
  // The two steps stop at 0.5 and 1.1 seconds, one on each side of the one-second delay.
  loop().advance(0.5);
  EXPECT_EQ(exercise->hintView(), nullptr);
  loop().advance(0.6);
  auto hint = exercise->hintView();
  ASSERT_NE(hint, nullptr);
  EXPECT_NE(hint->contentView()->window(), nullptr);
  EXPECT_EQ(hintTexts(*hint), (std::vector<std::string>{"提问本题", "左划切换下一题"}));
  // The spotlight's hole lies on the ask icon.
  auto& image = static_cast<platform::UIImageView&>(*hint->contentView());
  std::vector<platform::CGRect> holes;
  for (auto* fill : image.image()->recording()->fills()) {
    // A fill in Clear mode erases what lies under it, which makes it a hole in the shade. The path
    // is in local coordinates, so the transform in force at the fill is applied to get its place
    // in the image.
    if (fill->state.blendMode == platform::CGBlendMode::Clear) holes.push_back(fill->state.ctm.apply(fill->path.boundingBox()));
  }
  auto ask = exercise->titleIconView()->getTitleIconByIndex(1);
  // Converting to a nil view gives window coordinates. They can be compared with the hole only
  // because the hint image covers the window from its origin.
  auto icon = ask->superview()->convertRectToView(ask->frame(), nullptr);
  ASSERT_EQ(holes.size(), 1u);
  EXPECT_NEAR(holes[0].midX(), icon.midX(), 1e-6);
  EXPECT_NEAR(holes[0].midY(), icon.midY(), 1e-6);
  // The hole is as wide as the icon's longer side: an icon of 20 by 30 would need a hole 30 wide.
  EXPECT_EQ(holes[0].width(), std::max(icon.width(), icon.height()));
  // The default passed is true, so a flag that was never stored would fail here as well.
  EXPECT_FALSE(ZelvoUserDefaults::getBool(kFirstVisit, true));

  hint->dismiss();
  loop().advance(1);
  // Covering and uncovering the screen makes it appear a second time. The same hint pointer
  // afterwards shows that no new hint was made.
  navigation->pushViewController(std::make_shared<platform::UIViewController>(), false);
  navigation->popViewControllerAnimated(false);
  loop().advance(2);
  EXPECT_EQ(exercise->hintView(), hint);
}

TEST_F(ExerciseLaunchTest, TwoQuickAppearancesShowOneHintAndAClosedScreenNone) {
  ZelvoUserDefaults::insertBool(true, kFirstVisit);
  auto exercise = open(launch(3, 2, {{"current", 1}, {"total", 2}}));
  // The second appearance comes before the first one's delay has run out, while the flag is still
  // true, so both could lead to a hint.
  navigation->pushViewController(std::make_shared<platform::UIViewController>(), false);
  navigation->popViewControllerAnimated(false);
  loop().advance(0.2);
  loop().advance(2);
  auto hint = exercise->hintView();
  ASSERT_NE(hint, nullptr);
  // The one the screen holds is the one on screen, so its tap can close it.
  EXPECT_NE(hint->contentView()->window(), nullptr);
  hint->dismiss();
  loop().advance(1);

  ZelvoUserDefaults::insertBool(true, kFirstVisit);
  // Only a weak pointer is kept. Once the root is replaced and both members are reset, the test
  // owns no reference, so expired() also shows that the waiting hint does not keep the screen
  // alive.
  std::weak_ptr<BaseExerciseController> closed = open(launch(1, 4));
  showRoot(std::make_shared<platform::UIViewController>());
  screen.reset();
  navigation.reset();
  loop().advance(2);
  EXPECT_TRUE(closed.expired());
  // The default here is false, so the stored true must still be there: a hint that was never shown
  // does not use up the first visit.
  EXPECT_TRUE(ZelvoUserDefaults::getBool(kFirstVisit, false));
}

TEST_F(ExerciseLaunchTest, OfflineModeFailsEveryWebRequestAtOnceWhileVisible) {
  auto exercise = BaseExerciseController::initWithParams(launch(1, 4, {{"module_name", "集合"}}));
  // The mode must be set before the screen is shown, which open() leaves no room for. The two
  // members are therefore filled by hand, so that the destructor still releases the screen.
  exercise->setUsingOfflineMode(true);
  screen = exercise;
  navigation = showInNavigation(exercise);
  platform::HttpRequest request;
  request.url = server.baseURL() + "/api/v1/exer/gaopin";
  // A non-null claim means a registered protocol takes the request over before it reaches the
  // network.
  EXPECT_NE(platform::NSURLProtocol::claim(request), nullptr);
  std::optional<platform::HttpResponse> reply;
  platform::HttpClient::shared().send(request, [&](platform::HttpResponse response) { reply = std::move(response); });
  loop().runPending();
  ASSERT_TRUE(reply);
  EXPECT_TRUE(reply->error);
  // The error came from within the app: the fake server never saw the request.
  EXPECT_TRUE(requestsTo("/api/v1/exer/gaopin").empty());

  showRoot(std::make_shared<platform::UIViewController>());
  // Leaving the screen ends the claim, so later screens reach the network again.
  EXPECT_EQ(platform::NSURLProtocol::claim(request), nullptr);
  // Practice never works offline.
  open(launch(1, 4));
  EXPECT_EQ(platform::NSURLProtocol::claim(request), nullptr);
}

}  // namespace
}  // namespace zelvo
