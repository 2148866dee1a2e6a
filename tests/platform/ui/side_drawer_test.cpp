/*
 * Checks a drawer that keeps a menu pane beneath a centre pane and slides the centre aside to
 * uncover it. The fixture builds it from two screens that write their lifecycle calls to one
 * shared log, and a single test takes the same drawer through loading inside a navigation
 * controller, opening, closing and presenting. Flags are read right after a call, while positions
 * on screen are read from presentation values once the loop has been advanced by the slide's
 * duration.
 */
#include "platform/ui/side_drawer_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/navigation_bar.h"
#include "platform/ui/navigation_controller.h"
#include "tests/support/ui/logging_screen.h"
#include "tests/support/ui/window_test.h"

namespace zelvo::platform {
namespace {

class Menu : public testkit::LoggingScreen, public SideDrawerChild {
 public:
  using LoggingScreen::LoggingScreen;
  void setDrawer(std::weak_ptr<SideDrawerController> drawer) override { this->drawer = std::move(drawer); }
  // Weak, so that a child held by its drawer does not keep the drawer alive in return.
  std::weak_ptr<SideDrawerController> drawer;
};

class SideDrawer : public testkit::WindowTest {
 protected:
  // Runs before the fixture's members are destroyed, so the screens leave the window while the log
  // they point to still exists.
  void TearDown() override { window().setRootViewController(nullptr); }
  std::vector<std::string> log;
  std::shared_ptr<Menu> menu = std::make_shared<Menu>("menu", &log);
  std::shared_ptr<testkit::LoggingScreen> centre = std::make_shared<testkit::LoggingScreen>("centre", &log);
  // Members are initialised in declaration order, so this must stay below the menu and the centre,
  // which it reads.
  std::shared_ptr<SideDrawerController> drawer = [this] {
    auto made = std::make_shared<SideDrawerController>();
    made->setLeftViewController(menu);
    made->setCentreViewController(centre);
    return made;
  }();
};

TEST_F(SideDrawer, TheCentreSlidesAsideToUncoverTheMenu) {
  EXPECT_EQ(menu->drawer.lock(), drawer);
  auto navigation = std::make_shared<UINavigationController>(drawer);
  drawer->navigationItem().setTitle("数学");
  showRoot(navigation);
  loop().advance(1);
  // Both views load before either screen appears, and the menu appears too although the centre
  // covers it.
  EXPECT_EQ(log, (std::vector<std::string>{"menu.viewDidLoad", "centre.viewDidLoad", "menu.willAppear",
                                           "centre.willAppear", "menu.didAppear", "centre.didAppear"}));
  EXPECT_EQ(navigation->navigationBar()->topItem()->title(), "数学");
  const CGRect bounds = drawer->view()->bounds();
  EXPECT_EQ(menu->view()->frame(), CGRect::make(0, 0, SideDrawerController::kLeftPaneWidth, bounds.height()));
  EXPECT_EQ(centre->view()->frame(), CGRect::make(0, 0, bounds.width(), bounds.height()));
  // The centre lies over the menu, under its shade, which is clear while the drawer is closed.
  const auto& layers = drawer->view()->subviews();
  ASSERT_EQ(layers.size(), 3u);
  EXPECT_EQ(layers[1], centre->view());
  EXPECT_EQ(layers[2], drawer->centreShade());
  EXPECT_EQ(drawer->centreShade()->alpha(), 0);
  EXPECT_FALSE(drawer->centreShade()->isUserInteractionEnabled());

  drawer->open();
  EXPECT_TRUE(drawer->isOpen());
  loop().advance(SideDrawerController::kSlideDuration);
  EXPECT_EQ(centre->view()->layer().presentationProperties().frame().minX(), SideDrawerController::kLeftPaneWidth);
  EXPECT_EQ(drawer->centreShade()->frame(), centre->view()->frame());
  EXPECT_EQ(drawer->centreShade()->alpha(), SideDrawerController::kShadeAlpha);
  drawer->close();
  EXPECT_FALSE(drawer->isOpen());
  loop().advance(SideDrawerController::kSlideDuration);
  EXPECT_EQ(centre->view()->layer().presentationProperties().frame().minX(), 0);
  EXPECT_EQ(drawer->centreShade()->alpha(), 0);

  // It presents like any screen.
  auto shown = std::make_shared<UIViewController>();
  drawer->presentViewController(shown, true);
  loop().advance(1);
  EXPECT_EQ(drawer->presentedViewController(), shown);
}

}  // namespace
}  // namespace zelvo::platform
