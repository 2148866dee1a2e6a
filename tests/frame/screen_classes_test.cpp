/*
 * Checks the registry that makes screens from class names. A name leads to a factory, with or
 * without values, and make runs it anew for each call; an unknown name gives a plain screen
 * instead of null. The registry is reached through static calls, so each test that registers by
 * hand uses a name of its own.
 */
#include <gtest/gtest.h>

#include "src/frame/screen_classes.h"
#include "tests/support/app_test.h"

namespace zelvo {
namespace {

class RegisteredScreen : public platform::UIViewController {
 public:
  // The title tells a screen of this class from the plain one an unknown name gives.
  RegisteredScreen() { setTitle("registered"); }
};

// Registers the class under its own name, which the tests look up as a string.
ZELVO_SCREEN(RegisteredScreen)

using ScreenClassesTest = testkit::AppTest;

TEST_F(ScreenClassesTest, ARegisteredNameMakesANewScreenOfItsClassEachTime) {
  ASSERT_TRUE(ScreenClasses::isScreenClass("RegisteredScreen"));
  auto first = ScreenClasses::make("RegisteredScreen");
  auto second = ScreenClasses::make("RegisteredScreen");
  ASSERT_TRUE(std::dynamic_pointer_cast<RegisteredScreen>(first));
  EXPECT_EQ(first->title(), "registered");
  EXPECT_NE(first, second);
}

TEST_F(ScreenClassesTest, AnUnknownNameMakesAnEmptyScreen) {
  EXPECT_FALSE(ScreenClasses::isScreenClass("NoSuchController"));
  auto screen = ScreenClasses::make("NoSuchController");
  ASSERT_TRUE(screen);
  EXPECT_FALSE(std::dynamic_pointer_cast<RegisteredScreen>(screen));
  EXPECT_FALSE(screen->title());
  EXPECT_TRUE(screen->view()->subviews().empty());
}

TEST_F(ScreenClassesTest, ALaterRegistrationReplacesTheFactory) {
  ScreenClasses::registerClass("ReplacedScreen", [] { return std::make_shared<platform::UIViewController>(); });
  // The second factory makes another class than the first, so the cast below shows which one ran.
  ScreenClasses::registerClass("ReplacedScreen", [] { return std::make_shared<RegisteredScreen>(); });
  EXPECT_TRUE(std::dynamic_pointer_cast<RegisteredScreen>(ScreenClasses::make("ReplacedScreen")));
}

TEST_F(ScreenClassesTest, AScreenMadeWithValuesGetsThemAndAPlainOneIgnoresThem) {
  ScreenClasses::registerClassWithParams("TitledScreen", [](const nlohmann::json& params) {
    auto screen = std::make_shared<platform::UIViewController>();
    // value throws on json that is not an object, so a make without values has to pass an object
    // too. The missing key then gives an empty title, not an absent one.
    screen->setTitle(params.value("title", ""));
    return screen;
  });
  EXPECT_EQ(ScreenClasses::make("TitledScreen", {{"title", "第一章"}})->title(), "第一章");
  EXPECT_EQ(ScreenClasses::make("TitledScreen")->title(), "");
  EXPECT_EQ(ScreenClasses::make("RegisteredScreen", {{"title", "第一章"}})->title(), "registered");
  EXPECT_FALSE(ScreenClasses::make("NoSuchController", {{"title", "第一章"}})->title());
}

}  // namespace
}  // namespace zelvo
